#include "Classes/SelectScene.h"

SelectScene* SelectScene::create() {
    auto* scene = new SelectScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SelectScene::init() { return Scene::init(); }
