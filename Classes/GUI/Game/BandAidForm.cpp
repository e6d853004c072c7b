#include "Classes/GUI/Game/BandAidForm.h"

BandAidForm::BandAidForm() : Form(WND_BANDAID) {}

bool BandAidForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Band_Aid.json");
}
