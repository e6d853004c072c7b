/*
 * Gives a test a Director of its own and moves its time by hand. Both ends destroy the singleton
 * and then drain the autorelease pool; between them frames run when `step` calls the main loop.
 */
#include "support/HeadlessDirector.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scene.h"

namespace engine::test {

HeadlessDirector::HeadlessDirector(float designWidth, float designHeight, bool withScene) {
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    Director* d = Director::getInstance();
    d->setFrameSize(designWidth, designHeight);
    d->setDesignResolutionSize(designWidth, designHeight, ResolutionPolicy::SHOW_ALL);
    d->setAnimationInterval(kFrame);
    if (withScene) d->runWithScene(Scene::create());
}

HeadlessDirector::~HeadlessDirector() {
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

Scene* HeadlessDirector::scene() const { return Director::getInstance()->getRunningScene(); }

void HeadlessDirector::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrame);
}

// Truncating would lose frames: 0.1 s divided by the float 1/60 gives about 5.9999997, which
// rounds to 6 but would cut to 5.
void HeadlessDirector::stepSeconds(double seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }

}  // namespace engine::test
