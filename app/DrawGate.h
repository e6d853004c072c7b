// Stands between the Director and the renderer: passes every hook on, and
// the drawing of each frame only while drawing is on.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/DirectorHooks.h"
#include "engine/core/Scene.h"

namespace app {

class DrawGate : public engine::DirectorHooks {
public:
    /// `target` is not owned and must outlive the gate's registration.
    explicit DrawGate(engine::DirectorHooks* target) : target_(target) {}

    /// Off, frames run (input, timers, actions, scene changes) without being
    /// drawn; whatever draws on demand (screenshots, render textures) still does.
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }

    /// Deferred, a frame is drawn only when it is about to be shown
    /// (drawPending()): frames run and never presented (a start racing to
    /// its first screen) are not drawn at all. The picture is the same, as
    /// nothing changes the scene between the end of a frame and its showing.
    void setDeferred(bool deferred) { deferred_ = deferred; }
    /// Draws the last frame that ran since the last call, if any.
    void drawPending() {
        if (!pending_) return;
        engine::RefPtr<engine::Scene> scene = std::move(pending_);
        target_->drawScene(scene.get());
    }
    /// Forgets the frame waiting to be drawn (the scene it holds goes with it).
    void dropPending() { pending_ = nullptr; }

    void dispatchQueuedInput() override { target_->dispatchQueuedInput(); }
    void drawScene(engine::Scene* scene) override {
        if (!drawing_) return;
        if (deferred_)
            pending_ = scene;
        else
            target_->drawScene(scene);
    }
    void frameEnded() override { target_->frameEnded(); }
    void runningSceneChanged(engine::Scene* scene) override { target_->runningSceneChanged(scene); }
    void nodeEntered(engine::Node* node) override { target_->nodeEntered(node); }
    void nodeExited(engine::Node* node) override { target_->nodeExited(node); }
    void nodeCleanedUp(engine::Node* node) override { target_->nodeCleanedUp(node); }
    void nodeDestroyed(engine::Node* node) override { target_->nodeDestroyed(node); }

private:
    engine::DirectorHooks* target_;  // not owned
    bool drawing_ = true;
    bool deferred_ = false;
    engine::RefPtr<engine::Scene> pending_;
};

}  // namespace app
