/*
 * Builds the selection scene: create allocates it and hands it to the autorelease pool, while init
 * asks for the sprite sheets before it makes the form.
 */
#include "Classes/SelectScene.h"

#include "Classes/GUI/SelectForm.h"
#include "Classes/UIFactory.h"
#include "engine/nodes/SpriteFrameCache.h"

SelectScene* SelectScene::create() {
    auto* scene = new SelectScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::vector<std::string> SelectScene::sheets() {
    // The grown-ups' sheet: the resting screen of the play-time reminder may come here.
    return {"Picture/room.plist", "Picture/ui.plist", "Picture/cards.plist", "Picture/grownups.plist"};
}

bool SelectScene::init() {
    if (!Scene::init()) return false;
    engine::SpriteFrameCache::getInstance()->useSheetsFor(this, sheets());
    // Without a form the scene is still valid but empty, and init succeeds.
    if (SelectForm* form = UIFactory::getInstance()->showSelectForm()) addChild(form);
    return true;
}
