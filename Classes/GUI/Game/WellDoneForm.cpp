#include "Classes/GUI/Game/WellDoneForm.h"

WellDoneForm::WellDoneForm() : Form(WND_WELLDONE) {}

bool WellDoneForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_WellDone.json");
}
