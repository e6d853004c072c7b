// The logo scene: shows its first form.
#pragma once

#include "engine/core/Scene.h"

class LogoScene : public engine::Scene {
public:
    /// A new autoreleased scene with its form, or null.
    static LogoScene* create();
    bool init() override;
    const char* className() const override { return "LogoScene"; }
};
