/*
 * Photographs the picture of the form that opened it, shows a preview, and saves the photo for the
 * album or a mail. addPictureImg() renders picture and logo into previewTexture, and
 * saveCapturePicture() writes that to disk once. A second later FlushCapturePicture() hands the
 * file to the host, and CapturePictureComplete() sends a mail if one was asked for. photoPath,
 * photoFlushed, emailRequested and albumNoticeWanted carry the state between these steps. A timer
 * closes the form when its source is gone or replaced.
 */
#include "Classes/GUI/Game/PhotoForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/GUI/GateForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Camera.json";
constexpr const char* kLogoFrame = "photos_logo.png";
constexpr const char* kWatchKey = "PhotoForm.watchSource";

Size windowSize() { return Director::getInstance()->getWinSize(); }

// A window-sized 16-bit picture centred on the window, as the photo is kept.
RenderTexture* windowTexture() {
    const Size win = windowSize();
    RenderTexture* texture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), PixelFormat::RGB565);
    if (texture) texture->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    return texture;
}

}  // namespace

// The window id is taken while the source certainly exists. Later isOwnerAlive() uses it to check
// the plain pointer before anything is called through it.
PhotoForm::PhotoForm(Form* source) : Form(WND_PHOTO), ownerForm(source) {
    if (source) ownerId_ = source->getWindowId();
}

bool PhotoForm::init() {
    if (!Form::init()) return false;
    showPlayPopAD(0.5f, false);
    if (!loadRootLayout(kLayoutFile, "the photo screen")) return false;
    reorderChild(rootLayout, 1);
    coverWindow();
    addBannerStrip();

    // The cast gives null both for a missing widget and for one of another type. The frame is
    // required, while the preview panel below may be absent.
    cameraBg = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(rootLayout, "Image_camera_bg"));
    if (!cameraBg) {
        log("%s: no image \"Image_camera_bg\"; the photo screen cannot show its frame", kLayoutFile);
        return false;
    }
    cameraBg->setScale(cameraBg->getScaleX() * SCALE_W, cameraBg->getScaleY() * SCALE_H);
    cameraBg->setPosition(Vec2(cameraBg->getPositionX() * SCALE_W, cameraBg->getPositionY() * SCALE_H));
    photoPanel = dynamic_cast<ui::Layout*>(ui::Helper::seekWidgetByName(cameraBg, "Panel_photo"));
    if (!photoPanel) log("%s: no panel \"Panel_photo\"; the photo screen shows no preview", kLayoutFile);
    struct Handler {
        const char* name;
        void (PhotoForm::*method)(Ref*, TouchType);
    };
    // A button that the layout lacks is skipped, and the others still get their handlers.
    for (const Handler& h : {Handler{"Button_facebook", &PhotoForm::onFaceButtonClicked},
                             Handler{"Button_photos", &PhotoForm::onPhotoButtonClicked},
                             Handler{"Button_close", &PhotoForm::onCloseButtonClicked}}) {
        if (ui::Widget* button = findWidgetIn(cameraBg, h.name))
            button->addTouchEventListener(touchHandler(h.method));
    }

    // The texture and the panel must both be there before addPictureImg(), which renders into the
    // one and fills the other.
    previewTexture = windowTexture();
    addPictureImg();
    // Posted with this form as its object on opening and without one in onCloseButtonClicked().
    NotificationCenter::getInstance()->postNotification(notify::kSetDrawFormBtnVisible, this);
    schedule(
        [this](float) {
            if (isSourceReplaced()) closeNow();
        },
        kWatchKey);
    return true;
}

void PhotoForm::onExit() {
    unschedule(kWatchKey);
    // A photo saved less than a second ago still waits for its delayed hand-over, which may not
    // run once the form has left. It is handed to the host here instead.
    if (!photoPath.empty() && !photoFlushed) FlushCapturePicture();
    Form::onExit();
}

void PhotoForm::initUI() {}

void PhotoForm::addPictureImg() {
    if (!isOwnerAlive()) return;
    RenderTexture* picture = ownerForm->getPictureRender();
    if (!picture || !picture->getTexture()) {
        log("%s has no picture to photograph", ownerForm->className());
        return;
    }
    const Size win = windowSize();
    captureSprite = Sprite::createWithTexture(picture->getTexture());
    captureSprite->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    if (Sprite* logo = Sprite::createWithSpriteFrameName(kLogoFrame)) {
        logo->setPosition(Vec2(0.8f * win.width, 0.1f * win.height));
        captureSprite->addChild(logo);
    } else {
        log("PhotoForm: no sprite frame \"%s\" is loaded; the photo goes without its logo", kLogoFrame);
    }
    addChild(captureSprite, -1);
    // A render texture holds its rows bottom up, so a sprite made from it is flipped to stand
    // upright. previewTexture is a render texture as well, so the preview sprite below needs the
    // same flip.
    captureSprite->setFlippedY(true);

    if (previewTexture) {
        previewTexture->begin();
        previewTexture->render(captureSprite);
        previewTexture->end();
        if (photoPanel) {
            Sprite* preview = Sprite::createWithTexture(previewTexture->getTexture());
            preview->setFlippedY(true);
            const Size panel = photoPanel->getContentSize();
            const Size shown = preview->getContentSize();
            preview->setPosition(Vec2(0.5f * panel.width, 0.5f * panel.height));
            // Width and height are scaled separately to fill the panel exactly: a 960 x 640 photo
            // in a 480 x 480 panel gets 0.5 and 0.75.
            preview->setScale(panel.width / shown.width, panel.height / shown.height);
            photoPanel->addChild(preview);
        }
    }
    // Hidden only after it has been rendered. The sprite is kept, because saveCapturePicture()
    // takes a null captureSprite to mean that there is no photo.
    captureSprite->setVisible(false);
    BulgeNode(this, 0.0f, 1.0f, nullptr);
}

// Returns true when the photo is on disk, whether written now or by an earlier press. The argument
// is not used.
bool PhotoForm::saveCapturePicture(char*) {
    if (!captureSprite) {
        log("PhotoForm: no picture was taken; nothing to save");
        return false;
    }
    if (!photoPath.empty()) {
        // The file is already written, so a mail request is all that can be open. It goes out now
        // if the host has the photo, or else with the pending flush.
        CapturePictureComplete();
        return true;
    }
    // The preview holds the picture with its logo, rendered from the same
    // sprite at the same size: it is what is saved.
    RenderTexture* photo = previewTexture.get();
    if (!photo) {
        log("PhotoForm: the picture has no window-sized texture; nothing to save");
        return false;
    }

    std::string name = LumJni::getInstance()->getCaptureImgPath();
    if (name.empty()) {
        log("PhotoForm: the host gave no name for the photo; nothing is saved");
        return false;
    }
    log("%s", name.c_str());
    if (!photo->saveToFile(name, true)) return false;
    // Only a photo on disk has a path: a refused save is asked for again on the next press.
    photoPath = name;
    // photoPath is already set at this point, so a press during this second does not write a
    // second file, and onExit() can step in if the form closes first.
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { FlushCapturePicture(); })));
    return true;
}

void PhotoForm::FlushCapturePicture() {
    // The delayed action and onExit() can both get here; the flag lets the first of them hand the
    // photo over and stops the other.
    if (photoPath.empty() || photoFlushed) return;
    LumJni::getInstance()->FlushCapturePicture(photoPath.c_str());
    // Set before CapturePictureComplete() is called below, which sends nothing while the flag is
    // false.
    photoFlushed = true;
    if (albumNoticeWanted && LumJni::getInstance()->isPhotoInAlbum(photoPath.c_str()))
        showMessageBoxID("Item1");
    albumNoticeWanted = false;
    CapturePictureComplete();
}

void PhotoForm::CapturePictureComplete() {
    // Needs both the hand-over and a request, in either order. A mail asked for with the first
    // press goes out after the flush a second later; one asked for after the flush goes out at
    // once.
    if (!photoFlushed || !emailRequested) return;
    LumJni::getInstance()->shareToEmail(photoPath.c_str());
    // Cleared so that one request sends one mail, even though later presses come through here
    // again.
    emailRequested = false;
}

void PhotoForm::shareToEmailCallback(char* path) { LumJni::getInstance()->shareToEmail(path); }

void PhotoForm::onPhotoButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED || closing_ || !LumJni::getInstance()->isrequestEmail()) return;
    playSound(SOUND_BUTTON);
    if (!saveCapturePicture(nullptr)) return;
    if (Player* owner = player()) owner->popAdPending = true;
    // "It is in the album" only once the host says the copy is there.
    if (!photoFlushed)
        albumNoticeWanted = true;
    else if (LumJni::getInstance()->isPhotoInAlbum(photoPath.c_str()))
        showMessageBoxID("Item1");
}

void PhotoForm::onFaceButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED || closing_ || !LumJni::getInstance()->isrequestEmail()) return;
    playSound(SOUND_BUTTON);
    // A mail leaves the game: a grown-up answers the gate first.
    GateForm::ask(this, "mail-photo", [this] {
        // The answer can come after the form has begun to close, and then no photo or mail is
        // started.
        if (closing_) return;
        // Must be set before the save: for a photo that is already handed over,
        // saveCapturePicture() sends the mail during the call.
        emailRequested = true;
        // A mail asked for a photo that could not be written is forgotten, so a
        // later gallery press does not send one.
        if (!saveCapturePicture(nullptr)) emailRequested = false;
    });
}

void PhotoForm::onCloseButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED || closing_) return;
    // Set before the half-second shrink starts, so that the buttons ignore further presses and the
    // closing steps run once.
    closing_ = true;
    playSound(SOUND_BUTTON);
    runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.2f)),
                               CallFunc::create([this] { onCloseButtonCallback(); })));
    NotificationCenter::getInstance()->postNotification(notify::kSetDrawFormBtnVisible);
}

void PhotoForm::onCloseButtonCallback() { removeFromParent(true); }

bool PhotoForm::isOwnerAlive() const {
    // A form holds its window slot for as long as it exists; one without a
    // slot cannot be checked and is taken as alive.
    return ownerForm && (ownerId_ == WND_NONE || UIManager::getInstance()->findForm(ownerId_) == ownerForm);
}

// True when the source is gone, when the perfect screen is open, or when a draw form other than
// the source is open. If the photo has no source, any open draw form counts.
bool PhotoForm::isSourceReplaced() const {
    auto* windows = UIManager::getInstance();
    if (ownerForm && !isOwnerAlive()) return true;
    if (windows->findForm(WND_PERFECT)) return true;
    Form* draw = windows->findForm(WND_DRAW);
    return draw && draw != ownerForm;
}

// Leaves at once, without the shrink. closing_ is set first, so an answer still to come from the
// gate has no effect.
void PhotoForm::closeNow() {
    closing_ = true;
    onCloseButtonCallback();
}
