/*
 * Builds the offer from its layout, then waits for one of two buttons, either of which ends the
 * form. init fails when the form, the layout or the background image cannot be had; a missing
 * button is only logged and the offer still opens. Both handlers click on the press and act on the
 * release. They report to the parent before removeFromParent, because the parent link is how they
 * reach the screen underneath.
 */
#include "Classes/GUI/Game/VideoForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/GUI/Game/VideoOfferOwner.h"
#include "Classes/GUI/MessageBox.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Video.json";
constexpr const char* kButtonImage = "btn_free_1.png";

}  // namespace

VideoForm::VideoForm() : Form(WND_VIDEO) {}

bool VideoForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, "the video offer")) return false;

    coverWindow();
    addBannerStrip();

    ui::Widget* panel = findRequiredWidget("Image_bg");
    bgImage = dynamic_cast<ui::ImageView*>(panel);
    if (!bgImage) {
        if (panel) log("%s: \"Image_bg\" is not an image; the video offer cannot be shown", kLayoutFile);
        return false;
    }
    bgImage->setPositionY(bgImage->getPositionY() * SCALE_H);

    if (ui::Widget* close = ui::Helper::seekWidgetByName(bgImage, "Button_close"))
        close->addTouchEventListener(touchHandler(&VideoForm::onCloseButtonClicked));
    else
        log("%s: no \"Button_close\"; only the video button closes the offer", kLayoutFile);

    ui::Widget* videoPanel = ui::Helper::seekWidgetByName(bgImage, "Panel_video");
    if (videoPanel) videoPanel->setVisible(true);
    if (ui::Widget* ratePanel = ui::Helper::seekWidgetByName(bgImage, "Panel_rate"))
        ratePanel->setVisible(false);

    // A missing panel, a missing button and a widget of another type all end as null here, so the
    // one else branch covers them.
    auto* video = dynamic_cast<ui::Button*>(
        videoPanel ? ui::Helper::seekWidgetByName(videoPanel, "Button_video") : nullptr);
    if (video) {
        video->loadTextureNormal(kButtonImage, ui::TextureResType::LOCAL);
        video->loadTexturePressed(kButtonImage, ui::TextureResType::LOCAL);
        video->addTouchEventListener(touchHandler(&VideoForm::onVidoeButtonClicked));
        PulseNode(video, 1.1f, 0.9f, 1.5f, true, true);
    } else {
        log("%s: no \"Button_video\" in \"Panel_video\"; the offer can only be closed", kLayoutFile);
    }

    BulgeNode(bgImage, 0, 1, nullptr);
    return true;
}

void VideoForm::dismissOffer() {
    // The cast gives null both without a parent and for a parent that is no VideoOfferOwner;
    // nothing is reported then. Call this while the form is still attached.
    if (auto* owner = dynamic_cast<VideoOfferOwner*>(getParent())) owner->onOfferDismissed();
}

void VideoForm::onCloseButtonClicked(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    if (type != TouchType::ENDED) return;
    dismissOffer();
    removeFromParent(true);
}

void VideoForm::onVidoeButtonClicked(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    if (type != TouchType::ENDED) return;
    LumJni* host = LumJni::getInstance();
    if (host->canPlayVideo()) {
        // Before the call: a host may report the video watched inside it.
        if (auto* owner = dynamic_cast<VideoOfferOwner*>(getParent())) owner->onOfferVideoStarting();
        host->playVideo();
    } else {
        // Cleared only on this branch; when a video starts, the flag is left as it is.
        if (Player* owner = player()) owner->popAdPending = false;
        showMessageBoxID("Item4");
        dismissOffer();
    }
    // Last on both branches: the reports above need the parent, and the form may be destroyed
    // here.
    removeFromParent(true);
}
