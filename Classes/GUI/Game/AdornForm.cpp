/*
 * Sets the shared chooser up for adornments: a constant table of layout, notices and Player
 * members goes to the ChooserForm constructor, and choiceHandler() supplies a touch callback that
 * runs onAdornsClicked(), which hands the event to onChoiceClicked().
 */
#include "Classes/GUI/Game/AdornForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Notifications.h"

namespace {

// The lock and choice entries point to Player members, so the table itself holds no player.
const ChooserForm::Style kStyle{
    .layoutFile = "UI_Adorn.json",
    .tilePrefix = "Button_0",
    .tagsFromLayout = true,
    .bannerStrip = true,
    .iconPlace = ChooserForm::IconPlace::Centre,
    .tapSound = true,
    .chooseOnTap = true,
    .pickNotice = notify::kSetAdornImg,
    .afterPickNotice = notify::kSetDrawFormBtnVisible,
    .closeNotice = notify::kSetDrawFormBtnVisible,
    .isLocked = &Player::getIsVideoAdorn,
    .setLocked = &Player::setIsVideoAdorn,
    .choice = &Player::adornIndex,
    .chooseOnUnlock = false,
};

}  // namespace

AdornForm::AdornForm() : ChooserForm(WND_ADORN, kStyle) {}

void AdornForm::onAdornsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback AdornForm::choiceHandler() {
    return touchHandler(&AdornForm::onAdornsClicked);
}
