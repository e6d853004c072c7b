#include "Classes/GUI/Game/BandAidForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Notifications.h"

namespace {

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
};

}  // namespace

BandAidForm::BandAidForm() : ChooserForm(WND_BANDAID, kStyle) {}

void BandAidForm::onBandAidsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback BandAidForm::choiceHandler() {
    return touchHandler(&BandAidForm::onBandAidsClicked);
}

bool BandAidForm::isTileLocked(int k) const {
    Player* player = EntityMgr::getInstance()->getPlayer();
    return player && player->getIsVideoBand(k);
}

void BandAidForm::unlockTile(int k) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player) return;
    player->setIsVideoBand(k, false);
}

void BandAidForm::choose(int k) {
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->bandAidIndex = k;
}
