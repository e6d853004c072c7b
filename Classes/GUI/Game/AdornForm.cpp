#include "Classes/GUI/Game/AdornForm.h"

AdornForm::AdornForm() : Form(WND_ADORN) {}

bool AdornForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Adorn.json");
}
