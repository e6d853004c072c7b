#include "Classes/GUI/Game/GameForm.h"

GameForm::GameForm() : Form(WND_GAME) {}

bool GameForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Game.json");
}
