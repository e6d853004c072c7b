/*
 * Builds the scene in two steps, construction then init, and hands it over autoreleased.
 */
#include "Classes/SelectScene.h"

#include "Classes/GUI/SelectForm.h"
#include "Classes/UIFactory.h"

SelectScene* SelectScene::create() {
    auto* scene = new SelectScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool SelectScene::init() {
    if (!Scene::init()) return false;
    // A null form does not fail init; the scene is then created empty.
    if (SelectForm* form = UIFactory::getInstance()->showSelectForm()) addChild(form);
    return true;
}
