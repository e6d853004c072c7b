#include "Classes/GUI/Game/ZoomForm.h"

ZoomForm::ZoomForm(int scene, int itemType) : Form(WND_ZOOM), scene_(scene), itemType_(itemType) {}

bool ZoomForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_Zoom.json");
}
