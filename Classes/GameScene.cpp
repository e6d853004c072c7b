#include "Classes/GameScene.h"

#include "Classes/Entity/EntityMgr.h"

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
    return true;
}

GameScene::~GameScene() {
    if (Player* player = EntityMgr::peekInstance() ? EntityMgr::getInstance()->getPlayer() : nullptr)
        player->releaseMonsterList();
}
