#include "Classes/GUI/Game/PerfectForm.h"

PerfectForm::PerfectForm() : Form(WND_PERFECT) {}

bool PerfectForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Perfect.json");
}
