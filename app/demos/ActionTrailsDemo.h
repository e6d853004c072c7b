// Timed actions leaving trails: every 0.1 s each moving square is drawn
// into a render texture under the live scene, so the picture shows the
// path, the turns, the scaling and the fading each action made.
#pragma once

#include <vector>

#include "app/demos/DemoScene.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace demos {

class ActionTrailsDemo : public DemoScene {
public:
    static ActionTrailsDemo* create();

    bool init() override;
    const char* demoName() const override { return "action-trails"; }
    float duration() const override { return 2.05f; }

private:
    void stamp();

    engine::RenderTexture* trails_ = nullptr;  // not owned: a child of the scene
    std::vector<engine::Node*> actors_;        // not owned: children of the scene
};

}  // namespace demos
