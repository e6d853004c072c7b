#include "Classes/GUI/Game/VideoForm.h"

VideoForm::VideoForm() : Form(WND_VIDEO) {}

bool VideoForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Video.json");
}
