#include "Classes/GUI/Game/BrushForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Notifications.h"

namespace {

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
};

}  // namespace

BrushForm::BrushForm() : ChooserForm(WND_BRUSH, kStyle) {}

void BrushForm::onBrushsClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback BrushForm::choiceHandler() {
    return touchHandler(&BrushForm::onBrushsClicked);
}

bool BrushForm::isTileLocked(int k) const {
    Player* player = EntityMgr::getInstance()->getPlayer();
    return player && player->getIsVideoBrush(k);
}

void BrushForm::unlockTile(int k) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player) return;
    player->brushIndex = k;
    player->setIsVideoBrush(k, false);
}

void BrushForm::choose(int k) {
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->brushIndex = k;
}
