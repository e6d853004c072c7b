#include "engine/core/Director.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Trace.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DirectorHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {

Director* gInstance = nullptr;

// Hooks belong to the program, not to one Director: modules register once
// and tests recreate the Director freely. The list is never destroyed, so a
// hook with static storage may still leave it when the program exits.
std::vector<DirectorHooks*>& hookList() {
    static auto* hooks = new std::vector<DirectorHooks*>();
    return *hooks;
}
int gHookPasses = 0;  // > 0 while hooks are being called

template <class F>
void forEachHook(F&& call) {
    ++gHookPasses;
    auto& hooks = hookList();
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i]) call(*hooks[i]);
    if (--gHookPasses == 0) std::erase(hooks, nullptr);
}

}  // namespace

Director* Director::getInstance() {
    if (!gInstance) gInstance = new Director();
    return gInstance;
}

Director* Director::peekInstance() { return gInstance; }

void Director::destroyInstance() {
    if (!gInstance) return;
    gInstance->purge();
    delete gInstance;
    gInstance = nullptr;
}

Director::Director()
    : scheduler_(RefPtr<Scheduler>::adopt(new Scheduler())),
      actionManager_(RefPtr<ActionManager>::adopt(new ActionManager())) {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::kPrioritySystem, false);
    updateViewport();
}

Director::~Director() {
    // Nodes still alive (held by the test or game) must not find a Director
    // whose services are half gone.
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    gInstance = nullptr;
}

// --- Scenes ---

void Director::runWithScene(Scene* scene) {
    if (!ENGINE_CHECK(scene != nullptr, "runWithScene with a null scene")) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    ended_ = false;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    forEachHook([scene](DirectorHooks& h) { h.runningSceneChanged(scene); });
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_CHECK(scene != nullptr, "replaceScene with a null scene")) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::switchToNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    if (next == runningScene_) return;
    // The old scene stays the running one until it has left, so a scene asked
    // for from its onExit or cleanup waits for the next frame.
    RefPtr<Scene> old = runningScene_;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    forEachHook([&next](DirectorHooks& h) { h.runningSceneChanged(next.get()); });
    // `old` goes last: its destructor runs here, after the new scene is on stage.
}

// --- Frame loop ---

void Director::setAnimationInterval(double seconds) {
    if (!ENGINE_CHECK(seconds > 0, "setAnimationInterval needs a positive interval")) return;
    animationInterval_ = seconds;
}

void Director::mainLoop() { mainLoop(static_cast<float>(animationInterval_)); }

void Director::mainLoop(float dt) {
    if (endRequested_) {
        endRequested_ = false;
        purge();
        return;
    }
    if (!animating_) return;

    deltaTime_ = std::max(0.0f, dt);
    totalTime_ += deltaTime_;
    ++totalFrames_;
    Trace::setTime(totalTime_);

    forEachHook([](DirectorHooks& h) { h.dispatchQueuedInput(); });
    scheduler_->update(deltaTime_);
    if (nextScene_) switchToNextScene();
    if (Scene* scene = runningScene_.get()) forEachHook([scene](DirectorHooks& h) { h.drawScene(scene); });
    forEachHook([](DirectorHooks& h) { h.frameEnded(); });
    AutoreleasePool::current().drain();
}

void Director::purge() {
    // Still the running scene while it leaves: a scene it asks for then only
    // becomes the next one, which is dropped below.
    RefPtr<Scene> running = runningScene_;
    if (running) {
        running->onExit();
        running->cleanup();
    }
    runningScene_ = nullptr;
    if (running) forEachHook([](DirectorHooks& h) { h.runningSceneChanged(nullptr); });
    running = nullptr;
    nextScene_ = nullptr;
    AutoreleasePool::current().drain();
    animating_ = false;
    ended_ = true;
}

// --- Window and design resolution ---

void Director::setFrameSize(float width, float height) {
    if (!ENGINE_CHECK(width > 0 && height > 0, "setFrameSize needs a positive size")) return;
    frameSize_ = {width, height};
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!ENGINE_CHECK(width > 0 && height > 0, "setDesignResolutionSize needs a positive size")) return;
    requestedDesignSize_ = {width, height};
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport() {
    float sx = frameSize_.width / requestedDesignSize_.width;
    float sy = frameSize_.height / requestedDesignSize_.height;
    designSize_ = requestedDesignSize_;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            designSize_.width = frameSize_.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            designSize_.height = frameSize_.height / sy;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float w = designSize_.width * sx, h = designSize_.height * sy;
    viewport_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
    // What of the design area the window shows: all of it, or less under NO_BORDER.
    visibleSize_ = {std::min(designSize_.width, frameSize_.width / sx),
                    std::min(designSize_.height, frameSize_.height / sy)};
    visibleOrigin_ = {(designSize_.width - visibleSize_.width) / 2,
                      (designSize_.height - visibleSize_.height) / 2};
}

Size Director::getWinSizeInPixels() const {
    return {designSize_.width * scaleX_, designSize_.height * scaleY_};
}

Mat4 Director::getProjectionMatrix() const {
    return Mat4::orthographic(0, designSize_.width, 0, designSize_.height, -1024, 1024);
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    float yUp = frameSize_.height - windowPoint.y;
    return {(windowPoint.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_};
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    float x = designPoint.x * scaleX_ + viewport_.origin.x;
    float yUp = designPoint.y * scaleY_ + viewport_.origin.y;
    return {x, frameSize_.height - yUp};
}

// --- Hooks ---

void Director::addHooks(DirectorHooks* hooks) {
    if (!ENGINE_CHECK(hooks != nullptr, "addHooks with null")) return;
    auto& list = hookList();
    if (std::find(list.begin(), list.end(), hooks) != list.end()) return;
    list.push_back(hooks);
}

void Director::removeHooks(DirectorHooks* hooks) {
    auto& list = hookList();
    auto it = std::find(list.begin(), list.end(), hooks);
    if (it == list.end()) return;
    if (gHookPasses > 0) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

const std::vector<DirectorHooks*>& Director::hooks() { return hookList(); }

void Director::notifyNodeEntered(Node* node) {
    forEachHook([node](DirectorHooks& h) { h.nodeEntered(node); });
}

void Director::notifyNodeExited(Node* node) {
    forEachHook([node](DirectorHooks& h) { h.nodeExited(node); });
}

void Director::notifyNodeCleanedUp(Node* node) {
    forEachHook([node](DirectorHooks& h) { h.nodeCleanedUp(node); });
}

void Director::notifyNodeDestroyed(Node* node) {
    forEachHook([node](DirectorHooks& h) { h.nodeDestroyed(node); });
}

}  // namespace engine
