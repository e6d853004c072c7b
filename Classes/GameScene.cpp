#include "Classes/GameScene.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Role.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/core/Director.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace {

// The current patient's ID, or -1 without one.
int currentRole() {
    Player* player = EntityMgr::getInstance()->getPlayer();
    const Role* role = player ? player->getCurrRole() : nullptr;
    return role ? role->ID : -1;
}

}  // namespace

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::vector<std::string> GameScene::sheets(int role) { return sheets(Stage::Treatment, role); }

std::vector<std::string> GameScene::sheets(Stage stage, int role) {
    // What every stage shows: the room, buttons and panels, the patient and
    // the grown-ups' gate before a mail or the "more" page.
    std::vector<std::string> sheets{"Picture/room.plist", "Picture/ui.plist", "Picture/grownups.plist"};
    if (stage == Stage::Loading) {
        sheets.push_back("Picture/views.plist");
        return sheets;
    }
    sheets.insert(sheets.end(), {"Picture/panels.plist", "Picture/face.plist", "Picture/decorations.plist"});
    if (role >= 0) sheets.push_back("Picture/Role" + std::to_string(role) + ".plist");
    // The treatment's tools, monsters, close-up views and case pictures;
    // the decoration stage keeps only what of them still shows.
    if (stage == Stage::Treatment)
        sheets.insert(sheets.end(), {"Picture/views.plist", "Picture/cases.plist", "Picture/items.plist",
                                     "Picture/monsters.plist", "Picture/zoom.plist"});
    return sheets;
}

void GameScene::enterStage(Stage stage) {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene) return;
    engine::SpriteFrameCache::getInstance()->useSheetsFor(scene, sheets(stage, currentRole()));
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    // The scene opens on the loading picture; the treatment's sheets come
    // when it hands over, so the selection's are gone by then.
    engine::SpriteFrameCache::getInstance()->useSheetsFor(this, sheets(Stage::Loading, currentRole()));
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->getMonsterList()->initMonsterList();
        player->initUseArr(ITEM_USE_NONE);
        player->setCleanXiJun(false);
    }
    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->playMusic(SOUND_BG);
    // The loading picture stays above everything the treatment adds under it.
    if (Form* loading = UIFactory::getInstance()->showFormByID(WND_NATIVEAD)) addChild(loading, 100);
    return true;
}

GameScene::~GameScene() {
    // The patient belongs to this game: with it go its pictures, which the
    // next scene then releases.
    PlayerControl::destroyInstance();
    // The managers may be gone already when the game ends with the scene still up.
    if (Player* player = EntityMgr::peekInstance() ? EntityMgr::peekInstance()->getPlayer() : nullptr)
        player->releaseMonsterList();
}
