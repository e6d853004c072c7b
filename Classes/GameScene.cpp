#include "Classes/GameScene.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/nodes/SpriteFrameCache.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::vector<std::string> GameScene::sheets(int role) {
    std::vector<std::string> sheets{
        "Picture/room.plist",        "Picture/views.plist",
        "Picture/ui.plist",          "Picture/panels.plist",
        "Picture/cards.plist",       "Picture/cases.plist",
        "Picture/items.plist",       "Picture/monsters.plist",
        "Picture/zoom.plist",        "Picture/face.plist",
        "Picture/decorations.plist", "Picture/grownups.plist"};  // the gate before a mail or the "more" page
    if (role >= 0) sheets.push_back("Picture/Role" + std::to_string(role) + ".plist");
    return sheets;
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    Player* current = EntityMgr::getInstance()->getPlayer();
    const Role* role = current ? current->getCurrRole() : nullptr;
    engine::SpriteFrameCache::getInstance()->useSheetsFor(this, sheets(role ? role->ID : -1));
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->getMonsterList()->initMonsterList();
        player->initUseArr(ITEM_USE_NONE);
        player->setCleanXiJun(false);
    }
    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->playMusic(SOUND_BG);
    // The loading picture stays above everything the treatment adds under it.
    if (NativeAdForm* loading = UIFactory::getInstance()->showNativeAdForm()) addChild(loading, 100);
    return true;
}

GameScene::~GameScene() {
    // The managers may be gone already when the game ends with the scene still up.
    if (Player* player = EntityMgr::peekInstance() ? EntityMgr::peekInstance()->getPlayer() : nullptr)
        player->releaseMonsterList();
}
