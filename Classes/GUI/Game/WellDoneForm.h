// The end of a patient's visit: replay the same patient or go on to the
// next one. The back key does nothing while it is open.
#pragma once

#include "Classes/GUI/Form.h"

namespace engine::ui {
class Widget;
}

class WellDoneForm : public Form {
public:
    WellDoneForm();
    /// Hides the native ad and gives the back key back.
    ~WellDoneForm() override;
    bool init() override;

    /// The same patient again, from the loading screen before a treatment.
    void onResetButtonClicked(engine::Ref* sender, TouchType type);
    /// The role selection with the next patient in the middle.
    void onNextButtonClicked(engine::Ref* sender, TouchType type);

    engine::ui::Widget* getPanel() const { return panel; }
    engine::ui::Widget* getGlow() const { return glow; }

private:
    /// Clears the screens of the finished visit, this one too, and starts the
    /// treatment anew.
    void replay();

    engine::ui::Widget* panel = nullptr;        // not owned: widgets of rootLayout
    engine::ui::Widget* glow = nullptr;         // not owned
    engine::ui::Widget* resetButton = nullptr;  // not owned
    engine::ui::Widget* nextButton = nullptr;   // not owned
};
