/*
 * Creates the logo scene, released again if init fails and autoreleased otherwise; without a form
 * the scene stays empty but still counts as created.
 */
#include "Classes/LogoScene.h"

#include "Classes/GUI/LogoForm.h"
#include "Classes/UIFactory.h"

LogoScene* LogoScene::create() {
    auto* scene = new LogoScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LogoScene::init() {
    if (!Scene::init()) return false;
    if (LogoForm* form = UIFactory::getInstance()->showLogoForm()) addChild(form);
    return true;
}
