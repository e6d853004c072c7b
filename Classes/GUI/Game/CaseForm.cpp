#include "Classes/GUI/Game/CaseForm.h"

CaseForm::CaseForm() : Form(WND_CASE) {}

bool CaseForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Case.json");
}
