/*
 * Creates the home scene, released again if init fails and autoreleased otherwise; without a form
 * the scene stays empty but still counts as created.
 */
#include "Classes/HomeScene.h"

#include "Classes/GUI/HomeForm.h"
#include "Classes/UIFactory.h"

HomeScene* HomeScene::create() {
    auto* scene = new HomeScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool HomeScene::init() {
    if (!Scene::init()) return false;
    if (HomeForm* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}
