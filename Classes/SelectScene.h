// The select scene: shows its first form.
#pragma once

#include "engine/core/Scene.h"

class SelectScene : public engine::Scene {
public:
    /// A new autoreleased scene with its form, or null.
    static SelectScene* create();
    bool init() override;
    const char* className() const override { return "SelectScene"; }
};
