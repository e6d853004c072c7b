#include "Classes/LogoScene.h"

LogoScene* LogoScene::create() {
    auto* scene = new LogoScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LogoScene::init() { return Scene::init(); }
