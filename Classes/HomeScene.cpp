#include "Classes/HomeScene.h"

HomeScene* HomeScene::create() {
    auto* scene = new HomeScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool HomeScene::init() { return Scene::init(); }
