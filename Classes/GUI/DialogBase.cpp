/*
 * Prepares what both message dialogs share: the layout, its text, the panel and the banner strip.
 * A subclass calls this init first and goes on only when it returns true, because its own button
 * lookups and animations use layout and panel. The subclasses call the stored handler; destruction
 * hides the native ad however the dialog was closed.
 */
#include "Classes/GUI/DialogBase.h"

#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

DialogBase::DialogBase(const std::string& text_, const AlertHandler& handler_)
    : Form(WND_MESSAGEBOX), text(text_), handler(handler_), handlerTarget_(handler_.target) {}

DialogBase::~DialogBase() { LumJni::getInstance()->HideNativeAd(); }

bool DialogBase::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout("UI_MessageBox.json")) return false;
    // Must be set before the first call of widget, which searches in it.
    layout = rootLayout;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    coverWindow();
    auto* label = dynamic_cast<engine::ui::Text*>(widget("Label_text"));
    panel = widget("Image_1");
    if (!label || !panel) return false;
    label->setString(text);
    // Only x is adapted to the window's width; the height stays as designed.
    panel->setPositionX(panel->getPositionX() * SCALE_W);
    float bannerHeight = static_cast<float>(LumJni::getInstance()->GetBannerHeight());
    auto* strip = engine::LayerColor::create(engine::Color4B::WHITE, win.width, bannerHeight);
    strip->setPosition(0, 0);
    addChild(strip, 10);
    return true;
}

void DialogBase::close() { removeFromParent(true); }

engine::ui::Widget* DialogBase::widget(const char* name) const {
    engine::ui::Widget* found = engine::ui::Helper::seekWidgetByName(layout, name);
    if (!found) engine::log("UI_MessageBox.json: widget \"%s\" is missing; the dialog is not shown", name);
    return found;
}
