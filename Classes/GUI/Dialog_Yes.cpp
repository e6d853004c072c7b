#include "Classes/GUI/Dialog_Yes.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"

using engine::ui::Widget;

bool Dialog_Yes::init() {
    if (!DialogBase::init()) return false;
    panel = widget("Image_1");
    if (!panel) return false;
    panel->setPositionX(panel->getPositionX() * SCALE_W);
    if (Widget* yes = widget("Button_yes")) {
        yes->setPositionX(panel->getContentSize().width / 2);
        yes->addTouchEventListener(
            [this](engine::Ref* s, Widget::TouchEventType t) { onYesButtonClicked(s, t); });
    }
    if (Widget* no = widget("Button_no")) no->setVisible(false);
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (player && player->popAdPending) showPlayPopAD(1.0f, false);
    BulgeNode(panel, 0, 1, nullptr);
    return true;
}

void Dialog_Yes::onYesButtonClicked(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    handler.call(MBCLICK_YES);
    SoundManage::getInstance()->playSound(SOUND_BUTTON, false, false);
    BulgeNodeReverse(panel, 0, 1, FORM_CALLBACK(Dialog_Yes::HideMsgComplete));
}

void Dialog_Yes::HideMsgComplete() { close(); }
