/*
 * Builds the scene behind the home form: it claims the picture sheets first, then makes the form
 * that draws from them.
 */
#include "Classes/HomeScene.h"

#include "Classes/GUI/HomeForm.h"
#include "Classes/UIFactory.h"
#include "engine/nodes/SpriteFrameCache.h"

HomeScene* HomeScene::create() {
    auto* scene = new HomeScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::vector<std::string> HomeScene::sheets() {
    // The grown-ups' gate and page, and the dialog panel of their question, open here too.
    return {"Picture/ui.plist",   "Picture/home.plist",     "Picture/face.plist",
            "Picture/room.plist", "Picture/grownups.plist", "Picture/panels.plist"};
}

bool HomeScene::init() {
    if (!Scene::init()) return false;
    engine::SpriteFrameCache::getInstance()->useSheetsFor(this, sheets());
    // Without a form the scene still counts as initialised and comes up empty, so create() returns
    // null only when the base init fails.
    if (HomeForm* form = UIFactory::getInstance()->showHomeForm()) addChild(form);
    return true;
}
