/*
 * Feeds ChooserForm the band-aid settings: the constructor passes a constant table, and touches
 * come back through the callback from choiceHandler() to onBandAidsClicked(), which forwards them
 * to onChoiceClicked().
 */
#include "Classes/GUI/Game/BandAidForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Notifications.h"

namespace {

// The null entry leaves this chooser without an after-pick notice; picking and closing name
// different notices.
const ChooserForm::Style kStyle{
    .layoutFile = "UI_Band_Aid.json",
    .tilePrefix = "Button_0",
    .tagsFromLayout = true,
    .bannerStrip = false,
    .iconPlace = ChooserForm::IconPlace::Corner,
    .tapSound = true,
    .chooseOnTap = true,
    .pickNotice = notify::kSetBandAidImg,
    .afterPickNotice = nullptr,
    .closeNotice = notify::kItemMoveUP,
    .isLocked = &Player::getIsVideoBand,
    .setLocked = &Player::setIsVideoBand,
    .choice = &Player::bandAidIndex,
    .chooseOnUnlock = false,
};

}  // namespace

BandAidForm::BandAidForm() : ChooserForm(WND_BANDAID, kStyle) {}

void BandAidForm::onBandAidsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback BandAidForm::choiceHandler() {
    return touchHandler(&BandAidForm::onBandAidsClicked);
}
