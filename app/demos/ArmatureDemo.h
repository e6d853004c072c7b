// Skeletal animation: one patient armature from the content pack playing
// each of its movements side by side.
#pragma once

#include "app/demos/DemoScene.h"

namespace demos {

class ArmatureDemo : public DemoScene {
public:
    static ArmatureDemo* create();

    bool init() override;
    const char* demoName() const override { return "armature"; }
    float duration() const override { return 0.75f; }
};

}  // namespace demos
