// The select scene: shows its first form.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class SelectScene : public engine::Scene {
public:
    /// A new autoreleased scene with its form, or null.
    static SelectScene* create();
    bool init() override;
    /// The role carousel's sheets. Loaded as the scene is made; the others are released once it runs.
    static std::vector<std::string> sheets();
    const char* className() const override { return "SelectScene"; }
};
