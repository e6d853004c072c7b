/*
 * Builds a card from its layout, fits its panel to the window's width, shows the current role's
 * picture on it and slides it down from above the window. init returns false when the layout, the
 * panel or the close button is missing, so a card that did open has a way to close. Letting go of
 * the button takes the form off its parent.
 */
#include "Classes/GUI/Game/CaseForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Mendora.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {
constexpr const char* kLayoutFile = "UI_Case.json";
constexpr float kSlideIn = 0.5f;
}  // namespace

CaseForm::CaseForm() : Form(WND_CASE) {}

bool CaseForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile)) return false;
    reorderChild(rootLayout, 1);
    const Size win = Director::getInstance()->getWinSize();
    coverWindow();
    addBannerStrip();

    ui::Widget* panel = ui::Helper::seekWidgetByName(rootLayout, "Image_bg");
    if (!panel) {
        // A card without its picture or button would have no way to close.
        log("%s: no widget \"Image_bg\"; the case card is left out", kLayoutFile);
        return false;
    }
    panel->setScale(SCALE_W);
    panel->setPositionX(panel->getPositionX() * SCALE_W);

    auto* caseImage = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(panel, "Image_Case"));
    Player* owner = player();
    Role* role = owner ? owner->getCurrRole() : nullptr;
    if (caseImage && role && !role->CaseImg.empty())
        caseImage->loadTexture(role->CaseImg, ui::TextureResType::PLIST);

    // The resting place is read after the scaling and before the panel is moved away, so the slide
    // ends where the scaled layout wants it. On a window 960 high, a panel 400 high starts at y
    // 1360.
    const Vec2 place = panel->getPosition();
    panel->setPosition(Vec2(0.5f * win.width, win.height + panel->getContentSize().height));
    panel->runAction(MoveTo::create(kSlideIn, place));
    playSound(SOUND_BUTTON);

    ui::Widget* close = ui::Helper::seekWidgetByName(panel, "Button_close");
    if (!close) {
        log("%s: no widget \"Button_close\"; the case card can't close and is left out", kLayoutFile);
        return false;
    }
    close->addTouchEventListener(touchHandler(&CaseForm::onCloseButtonClicked));
    return true;
}

void CaseForm::onCloseButtonClicked(Ref* /*sender*/, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    if (type == TouchType::ENDED) removeFromParent(true);
}
