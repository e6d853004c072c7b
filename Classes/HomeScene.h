// The home scene: shows its first form.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class HomeScene : public engine::Scene {
public:
    /// A new autoreleased scene with its form, or null.
    static HomeScene* create();
    bool init() override;
    /// The home screen's sheets (its armature brings the same). Loaded as the scene is made; the others are
    /// released once it runs.
    static std::vector<std::string> sheets();
    const char* className() const override { return "HomeScene"; }
};
