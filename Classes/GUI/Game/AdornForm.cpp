#include "Classes/GUI/Game/AdornForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Notifications.h"

namespace {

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
};

}  // namespace

AdornForm::AdornForm() : ChooserForm(WND_ADORN, kStyle) {}

void AdornForm::onAdornsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback AdornForm::choiceHandler() {
    return touchHandler(&AdornForm::onAdornsClicked);
}

bool AdornForm::isTileLocked(int k) const {
    Player* player = EntityMgr::getInstance()->getPlayer();
    return player && player->getIsVideoAdorn(k);
}

void AdornForm::unlockTile(int k) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player) return;
    player->setIsVideoAdorn(k, false);
}

void AdornForm::choose(int k) {
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->adornIndex = k;
}
