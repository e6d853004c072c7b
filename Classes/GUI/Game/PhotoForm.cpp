#include "Classes/GUI/Game/PhotoForm.h"

PhotoForm::PhotoForm(Form* source) : Form(WND_PHOTO), source_(source) {}

bool PhotoForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Camera.json");
}
