// The easing curves: each cell plots the eased progress of a one-second move
// against time, sampled frame by frame from a running action.
#pragma once

#include <vector>

#include "app/demos/DemoScene.h"
#include "engine/base/Vec2.h"

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

namespace demos {

class EasingDemo : public DemoScene {
public:
    static EasingDemo* create();

    bool init() override;
    void update(float dt) override;
    const char* demoName() const override { return "easing"; }
    float duration() const override { return 1.25f; }

private:
    struct Curve {
        engine::Node* probe;  // not owned: a child of the scene
        engine::Vec2 origin;
        engine::Vec2 last;
    };

    std::vector<Curve> curves_;
    engine::DrawNode* plot_ = nullptr;  // not owned: a child of the scene
    float elapsed_ = 0;
};

}  // namespace demos
