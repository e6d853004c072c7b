#include "Classes/GameScene.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool GameScene::init() {
    if (!Scene::init()) return false;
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
