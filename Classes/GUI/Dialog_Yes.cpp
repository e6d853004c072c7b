#include "Classes/GUI/Dialog_Yes.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/SoundManage.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

using engine::ui::Widget;

bool Dialog_Yes::init() {
    if (!DialogBase::init()) return false;
    Widget* yes = widget("Button_yes");
    if (!yes) return false;
    yes->setPositionX(panel->getContentSize().width / 2);
    yes->addTouchEventListener(touchHandler(&Dialog_Yes::onYesButtonClicked));
    // One button is all this dialog needs: a layout without the second one is fine.
    if (Widget* no = engine::ui::Helper::seekWidgetByName(layout, "Button_no")) no->setVisible(false);
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (player && player->popAdPending) showPlayPopAD(1.0f, false);
    BulgeNode(panel, 0, 1, nullptr);
    return true;
}

void Dialog_Yes::onYesButtonClicked(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    // The handler may close this dialog; it lives to the end of this call.
    engine::RefPtr<Dialog_Yes> self(this);
    handler.call(MBCLICK_YES);
    SoundManage::getInstance()->playSound(SOUND_BUTTON, false, false);
    BulgeNodeReverse(panel, 0, 1, FORM_CALLBACK(Dialog_Yes::HideMsgComplete));
}

void Dialog_Yes::HideMsgComplete() { close(); }
