#include "Classes/GUI/Game/PictureForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Notifications.h"

namespace {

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
};

}  // namespace

PictureForm::PictureForm() : ChooserForm(WND_PICTURE, kStyle) {}

void PictureForm::onPicturesClicked(engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); }

engine::ui::Widget::TouchCallback PictureForm::choiceHandler() {
    return touchHandler(&PictureForm::onPicturesClicked);
}

bool PictureForm::isTileLocked(int k) const {
    Player* player = EntityMgr::getInstance()->getPlayer();
    return player && player->getIsVideoPicture(k);
}

void PictureForm::unlockTile(int k) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player) return;
    player->pictureIndex = k;
    player->setIsVideoPicture(k, false);
}

void PictureForm::choose(int k) {
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->pictureIndex = k;
}
