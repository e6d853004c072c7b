// The two-button message dialog; it also coordinates the host's ads. A
// question the game knows by its message identifier shows its answers as
// pictures: yes where it leads, no going on with the game.
#pragma once

#include <string>

#include "Classes/GUI/DialogBase.h"

class Dialog_YesNo : public DialogBase {
public:
    /// `messageId` is the identifier of the message shown ("" for a text of the caller's).
    Dialog_YesNo(const std::string& text, const AlertHandler& handler, const std::string& messageId = "");
    bool init() override;

    /// Shrinks the panel, then calls the handler with yes.
    void onYesButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Calls the handler with no at once, then shrinks the panel away.
    void onNoButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void yesButtonCallback();
    void noButtonCallback();

    const std::string& getMessageId() const { return messageId_; }

private:
    std::string messageId_;
};
