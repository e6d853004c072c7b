/*
 * Configures the shared chooser for gauze: kStyle gives the layout, the notices and the Player
 * members for locks and choice, and onShaBuClicked() passes each touch to the base class's
 * onChoiceClicked().
 */
#include "Classes/GUI/Game/ShaBuForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Notifications.h"

namespace {

// The member pointers let the base read and write gauze state without knowing which Player fields
// are meant.
const ChooserForm::Style kStyle{
    .layoutFile = "UI_ShaBu.json",
    .tilePrefix = "Button_0",
    .tagsFromLayout = true,
    .bannerStrip = true,
    .iconPlace = ChooserForm::IconPlace::Centre,
    .tapSound = true,
    .chooseOnTap = true,
    .pickNotice = notify::kSetShaBuImg,
    .afterPickNotice = nullptr,
    .closeNotice = notify::kItemMoveUP,
    .isLocked = &Player::getIsVideoShabu,
    .setLocked = &Player::setIsVideoShabu,
    .choice = &Player::shaBuIndex,
    .chooseOnUnlock = false,
};

}  // namespace

ShaBuForm::ShaBuForm() : ChooserForm(WND_SHABU, kStyle) {}

void ShaBuForm::onShaBuClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback ShaBuForm::choiceHandler() {
    return touchHandler(&ShaBuForm::onShaBuClicked);
}
