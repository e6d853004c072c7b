#include "Classes/GUI/Dialog_Yes.h"

#include "Classes/Entity/Player.h"
#include "engine/base/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using engine::ui::Widget;

namespace {

// What each notice tells, as a picture, and how much it is enlarged.
struct NoticePicture {
    const char* message;
    const char* picture;
    engine::ui::TextureResType type;
    float scale;
};
constexpr NoticePicture kNoticePictures[] = {
    {"Item1", "notice_album.png", engine::ui::TextureResType::PLIST, 1.0f},  // the photo is in the album
    {"Item4", "video_icon.png", engine::ui::TextureResType::LOCAL, 2.0f},    // about a video
};

}  // namespace

Dialog_Yes::Dialog_Yes(const std::string& text_, const AlertHandler& handler_, const std::string& messageId)
    : DialogBase(text_, handler_), messageId_(messageId) {}

bool Dialog_Yes::init() {
    if (!DialogBase::init()) return false;
    Widget* yes = widget("Button_yes");
    if (!yes) return false;
    yes->setPositionX(panel->getContentSize().width / 2);
    yes->addTouchEventListener(touchHandler(&Dialog_Yes::onYesButtonClicked));
    // One button is all this dialog needs: a layout without the second one is fine.
    if (Widget* no = engine::ui::Helper::seekWidgetByName(layout, "Button_no")) no->setVisible(false);
    for (const NoticePicture& notice : kNoticePictures) {
        if (messageId_ != notice.message) continue;
        auto* picture = dynamic_cast<engine::ui::ImageView*>(
            engine::ui::Helper::seekWidgetByName(layout, "Image_picture"));
        if (!picture) {
            engine::log(
                "UI_MessageBox.json: no image \"Image_picture\"; the notice \"%s\" goes without its picture",
                notice.message);
            break;
        }
        picture->loadTexture(notice.picture, notice.type);
        picture->setScale(notice.scale);
        picture->setVisible(true);
    }
    Player* owner = player();
    if (owner && owner->popAdPending) showPlayPopAD(1.0f, false);
    BulgeNode(panel, 0, 1, nullptr);
    return true;
}

void Dialog_Yes::onYesButtonClicked(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    // The handler may close this dialog; it lives to the end of this call.
    engine::RefPtr<Dialog_Yes> self(this);
    handler.call(MBCLICK_YES);
    playSound(SOUND_BUTTON);
    BulgeNodeReverse(panel, 0, 1, FORM_CALLBACK(Dialog_Yes::HideMsgComplete));
}

void Dialog_Yes::HideMsgComplete() { close(); }
