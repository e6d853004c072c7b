// The game scene: treatment and everything after it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class GameScene : public engine::Scene {
public:
    /// A new autoreleased scene with a fresh treatment state, or null.
    static GameScene* create();
    /// Resets the treatment (monsters, tool use, germ flag), switches the music
    /// and shows the native-ad form.
    bool init() override;
    const char* className() const override { return "GameScene"; }
    /// The treatment's sheets and the patient's own (`role`: its ID, whose
    /// sheet is "Picture/Role<ID>.plist"; none when negative). Loaded as the
    /// scene is made; the others are released once it runs.
    static std::vector<std::string> sheets(int role);

protected:
    /// Frees the monsters of the finished game.
    ~GameScene() override;
};
