// The game scene: treatment and everything after it.
#pragma once

#include "engine/core/Scene.h"

class GameScene : public engine::Scene {
public:
    /// A new autoreleased scene with a fresh treatment state, or null.
    static GameScene* create();
    /// Resets the treatment (monsters, tool use, germ flag), switches the music
    /// and shows the native-ad form.
    bool init() override;
    const char* className() const override { return "GameScene"; }

protected:
    /// Frees the monsters of the finished game.
    ~GameScene() override;
};
