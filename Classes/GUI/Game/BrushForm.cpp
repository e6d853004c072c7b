#include "Classes/GUI/Game/BrushForm.h"

BrushForm::BrushForm() : Form(WND_BRUSH) {}

bool BrushForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Brush.json");
}
