// The base of the message dialogs: the "UI_MessageBox.json" layout with its
// text, the handler, and the panel that pops in and out.
#pragma once

#include <string>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/MessageBox.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

class DialogBase : public Form {
public:
    /// Keeps the handler's target alive until the dialog is gone: the form
    /// that opened the dialog may close while the dialog is still up.
    DialogBase(const std::string& text, const AlertHandler& handler);
    /// Hides the native ad (which brings the banner back except on the role selection).
    ~DialogBase() override;

    /// Loads the layout, shows the text, finds the panel and puts the banner
    /// strip under it. False (logged) when the layout lacks its text or panel.
    bool init() override;

protected:
    /// Removes the dialog from the running scene, with cleanup.
    void close();
    /// A layout widget by name, or null (logged: the layout is a required asset).
    engine::ui::Widget* widget(const char* name) const;

    std::string text;
    engine::ui::Layout* layout = nullptr;  // not owned: rootLayout
    AlertHandler handler;
    engine::ui::Widget* panel = nullptr;  // not owned: "Image_1" inside the layout

private:
    engine::RefPtr<engine::Ref> handlerTarget_;
};
