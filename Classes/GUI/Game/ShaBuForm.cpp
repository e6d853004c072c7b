#include "Classes/GUI/Game/ShaBuForm.h"

ShaBuForm::ShaBuForm() : Form(WND_SHABU) {}

bool ShaBuForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_ShaBu.json");
}
