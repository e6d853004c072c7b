/*
 * Sets up the shared nine-tile chooser for brush colours: kStyle names the layout, the Player
 * members and the notice, and each tile tap goes through onBrushsClicked to the base class.
 */
#include "Classes/GUI/Game/BrushForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Notifications.h"

namespace {

// Unlocking a tile already writes brushIndex, but listeners hear of a colour only when a pick
// posts kSetBrushColor.
const ChooserForm::Style kStyle{
    .layoutFile = "UI_Brush.json",
    .tilePrefix = "Button_",
    .tagsFromLayout = false,
    .bannerStrip = true,
    .iconPlace = ChooserForm::IconPlace::Centre,
    .tapSound = false,
    .chooseOnTap = false,
    .pickNotice = notify::kSetBrushColor,
    .afterPickNotice = nullptr,
    .closeNotice = nullptr,
    .isLocked = &Player::getIsVideoBrush,
    .setLocked = &Player::setIsVideoBrush,
    .choice = &Player::brushIndex,
    .chooseOnUnlock = true,
};

}  // namespace

BrushForm::BrushForm() : ChooserForm(WND_BRUSH, kStyle) {}

void BrushForm::onBrushsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback BrushForm::choiceHandler() {
    return touchHandler(&BrushForm::onBrushsClicked);
}
