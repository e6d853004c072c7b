// The game scene: treatment and everything after it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class GameScene : public engine::Scene {
public:
    /// The parts of one game, each showing pictures of its own: the loading
    /// picture, the treatment with its tools and choosers, and the decoration
    /// stage with its choosers, photo and well-done screen.
    enum class Stage { Loading, Treatment, Decoration };

    /// A new autoreleased scene with a fresh treatment state, or null.
    static GameScene* create();
    /// Resets the treatment (monsters, tool use, germ flag), switches the music
    /// and shows the native-ad form.
    bool init() override;
    const char* className() const override { return "GameScene"; }
    /// Every sheet a game may show, with the patient's own (`role`: its ID,
    /// whose sheet is "Picture/Role<ID>.plist"; none when negative).
    static std::vector<std::string> sheets(int role);
    /// The sheets the screens of `stage` show, with the patient's own.
    static std::vector<std::string> sheets(Stage stage, int role);
    /// In a running game scene, before the first screen of `stage` is made:
    /// loads its sheets now, and at the next frame releases the other
    /// stages' sheets that nothing shows any more. Elsewhere (a form shown
    /// on its own) nothing happens.
    static void enterStage(Stage stage);

protected:
    /// Frees the monsters of the finished game and lets its patient go.
    ~GameScene() override;
};
