// Stands between the Director and the renderer: passes every hook on, and
// the drawing of each frame only while drawing is on.
#pragma once

#include "engine/core/DirectorHooks.h"

namespace app {

class DrawGate : public engine::DirectorHooks {
public:
    /// `target` is not owned and must outlive the gate's registration.
    explicit DrawGate(engine::DirectorHooks* target) : target_(target) {}

    /// Off, frames run (input, timers, actions, scene changes) without being
    /// drawn; whatever draws on demand (screenshots, render textures) still does.
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }

    void dispatchQueuedInput() override { target_->dispatchQueuedInput(); }
    void drawScene(engine::Scene* scene) override {
        if (drawing_) target_->drawScene(scene);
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
};

}  // namespace app
