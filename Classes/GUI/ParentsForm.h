// The parents' page, behind the grown-ups' gate: music and sound effects
// switched one by one, every patient and tile opened on this device, and
// the progress started again (after a second question), the photo album and
// the daily play-time reminder.
#pragma once

#include <vector>

#include "Classes/GUI/Form.h"

namespace engine::ui {
class Button;
}

class ParentsForm : public Form {
public:
    static constexpr const char* kLayoutFile = "UI_Parents.json";
    /// Above the screen it opens on, below the dialogs (200) and the gate.
    static constexpr int kZOrder = 150;
    /// The frame on "Button_open_all" once everything is open.
    static constexpr int kOpenMarkTag = 35;

    /// Opens the page over the running scene; null when it is open already or cannot be shown.
    static ParentsForm* show();

    ParentsForm();
    bool init() override;
    /// The back key closes the page and goes no further.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

    void onMusicButtonClicked(engine::Ref* sender, TouchType type);
    void onEffectsButtonClicked(engine::Ref* sender, TouchType type);
    void onOpenAllButtonClicked(engine::Ref* sender, TouchType type);
    void onStartAgainButtonClicked(engine::Ref* sender, TouchType type);
    void onAlbumButtonClicked(engine::Ref* sender, TouchType type);
    /// A play-time allowance: its tag is the minutes (0 is off).
    void onTimerButtonClicked(engine::Ref* sender, TouchType type);
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
    /// The answer to "start again?": yes locks the patients again.
    void onStartAgainAnswer(MBCLICK_TYPE type, void* userData);

private:
    /// The switches' pictures and the open mark as the settings are now.
    void refresh();

    // Not owned: buttons of this form's layout.
    engine::ui::Button* musicButton_ = nullptr;
    engine::ui::Button* effectsButton_ = nullptr;
    engine::ui::Button* openAllButton_ = nullptr;
    std::vector<engine::ui::Button*> timerButtons_;
};
