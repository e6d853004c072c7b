// The one-button message dialog.
#pragma once

#include "Classes/GUI/DialogBase.h"

class Dialog_Yes : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool init() override;

    /// Calls the handler at once, then shrinks the panel away.
    void onYesButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void HideMsgComplete();
};
