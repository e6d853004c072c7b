#include "Classes/GUI/Game/BacteriaForm.h"

BacteriaForm::BacteriaForm(int scene) : Form(WND_BACTERIA), scene_(scene) {}

bool BacteriaForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Bacteria.json");
}
