#include "Classes/GUI/Game/DrawForm.h"

DrawForm::DrawForm() : Form(WND_DRAW) {}

bool DrawForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Draw.json");
}
