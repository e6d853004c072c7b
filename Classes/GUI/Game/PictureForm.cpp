/*
 * Configures the shared chooser for stamp pictures: kStyle gives the layout, the notices and the
 * Player members that hold locks and choice, and a touch goes through onPicturesClicked() to the
 * base class's onChoiceClicked().
 */
#include "Classes/GUI/Game/PictureForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Notifications.h"

namespace {

// Designated initialisers have to follow the order in which Style declares its fields.
const ChooserForm::Style kStyle{
    .layoutFile = "UI_Picture.json",
    .tilePrefix = "Button_",
    .tagsFromLayout = false,
    .bannerStrip = true,
    .iconPlace = ChooserForm::IconPlace::Centre,
    .tapSound = true,
    .chooseOnTap = true,
    .pickNotice = notify::kSetPictureImg,
    .afterPickNotice = nullptr,
    .closeNotice = notify::kSetDrawFormBtnVisible,
    .isLocked = &Player::getIsVideoPicture,
    .setLocked = &Player::setIsVideoPicture,
    .choice = &Player::pictureIndex,
    .chooseOnUnlock = true,
};

}  // namespace

PictureForm::PictureForm() : ChooserForm(WND_PICTURE, kStyle) {}

void PictureForm::onPicturesClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback PictureForm::choiceHandler() {
    return touchHandler(&PictureForm::onPicturesClicked);
}
