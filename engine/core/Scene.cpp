/*
 * Creates scenes in two steps, construction then init, which reads the Director's window size once
 * as the content size.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        // Drops the reference held since `new`, so a failed scene isn't leaked.
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene::~Scene() = default;

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Inside a const method `this` is const, hence the cast.
Scene* Scene::getScene() const { return const_cast<Scene*>(this); }

}  // namespace engine
