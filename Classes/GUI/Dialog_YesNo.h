// The two-button message dialog; it also coordinates the host's ads.
#pragma once

#include "Classes/GUI/DialogBase.h"

class Dialog_YesNo : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool init() override;

    /// Shrinks the panel, then calls the handler with yes.
    void onYesButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Calls the handler with no at once, then shrinks the panel away.
    void onNoButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void yesButtonCallback();
    void noButtonCallback();
};
