// The home scene: shows its first form.
#pragma once

#include "engine/core/Scene.h"

class HomeScene : public engine::Scene {
public:
    /// A new autoreleased scene with its form, or null.
    static HomeScene* create();
    bool init() override;
    const char* className() const override { return "HomeScene"; }
};
