// Every drawable node in one scene: a colour background, sprites from a
// sheet (one frame stored turned, one trimmed), labels, particles, strokes
// painted and erased in a drawing layer, and a lens cut out of a dark
// overlay by an inverted clipping node.
#pragma once

#include "app/demos/DemoScene.h"

namespace demos {

class NodesDemo : public DemoScene {
public:
    /// The scene's own design size, smaller than the other demos'.
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 640;

    static NodesDemo* create();

    bool init() override;
    const char* demoName() const override { return "nodes"; }
    /// A second of particles before the capture.
    float duration() const override { return 1.0f; }

private:
    void addGround();
    void addTitles();
    void addSprites();
    void addPainting();
    void addParticles();
    void addLens();
};

}  // namespace demos
