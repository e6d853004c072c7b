#include "Classes/GUI/Game/NativeAdForm.h"

NativeAdForm::NativeAdForm() : Form(WND_NATIVEAD) {}

bool NativeAdForm::init() {
    if (!Form::init()) return false;
    return loadRootLayout("UI_NativeAd.json");
}
