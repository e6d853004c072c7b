#include "Classes/GUI/Game/PictureForm.h"

PictureForm::PictureForm() : Form(WND_PICTURE) {}

bool PictureForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Picture.json");
}
