// The one-button message dialog: a notice. A notice the game knows by its
// message identifier also shows a picture of what it tells.
#pragma once

#include <string>

#include "Classes/GUI/DialogBase.h"

class Dialog_Yes : public DialogBase {
public:
    /// `messageId` is the identifier of the message shown ("" for a text of the caller's).
    Dialog_Yes(const std::string& text, const AlertHandler& handler, const std::string& messageId = "");
    bool init() override;

    /// Calls the handler at once, then shrinks the panel away.
    void onYesButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void HideMsgComplete();

    const std::string& getMessageId() const { return messageId_; }

private:
    std::string messageId_;
};
