#include "Classes/GUI/Game/ShaBuForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Notifications.h"

namespace {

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
};

}  // namespace

ShaBuForm::ShaBuForm() : ChooserForm(WND_SHABU, kStyle) {}

void ShaBuForm::onShaBuClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback ShaBuForm::choiceHandler() {
    return touchHandler(&ShaBuForm::onShaBuClicked);
}

bool ShaBuForm::isTileLocked(int k) const {
    Player* player = EntityMgr::getInstance()->getPlayer();
    return player && player->getIsVideoShabu(k);
}

void ShaBuForm::unlockTile(int k) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player) return;
    player->setIsVideoShabu(k, false);
}

void ShaBuForm::choose(int k) {
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->shaBuIndex = k;
}
