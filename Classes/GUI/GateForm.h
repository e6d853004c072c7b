// The grown-ups' gate: one sum, written out in words, and a keypad of number
// pictures. Whatever would leave the game (a share, a rating, a mail, the
// parents' page) waits behind it. A child who cannot read cannot answer; a
// wrong answer, the back key or the close button just close it. Nothing is
// stored: every gate asks a new sum.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "Classes/GUI/Form.h"
#include "engine/base/RefPtr.h"

namespace engine::ui {
class Text;
}

class GateForm : public Form {
public:
    static constexpr const char* kLayoutFile = "UI_Gate.json";
    /// Above every other form and dialog of the scene.
    static constexpr int kZOrder = 1000;

    /// Opens a gate over the running scene for `action` (a word for the trace:
    /// "share", "rate", "mail-photo" ...). `onPassed` runs once, after the gate
    /// is gone, when the right answer was typed and `owner` is still on the
    /// stage. Null when a gate is open already or this one could not be shown.
    static GateForm* ask(Form* owner, const std::string& action, std::function<void()> onPassed);

    /// A gate asking `first` plus `second` (each 1..9, their sum two digits).
    GateForm(Form* owner, std::string action, std::function<void()> onPassed, int first, int second);
    bool init() override;
    /// The back key closes the gate and goes no further.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

    void onKeyButtonClicked(engine::Ref* sender, TouchType type);
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);

    int getAnswer() const { return first_ + second_; }
    const std::string& getAction() const { return action_; }
    /// The sum as the gate writes it ("four plus nine?").
    std::string getQuestion() const;
    /// The digits typed so far.
    const std::string& getTyped() const { return typed_; }

private:
    /// Removes the gate; when `passed`, then runs the action.
    void finish(bool passed);

    engine::RefPtr<Form> owner_;  // kept alive while its action may still run
    std::string action_;
    std::function<void()> onPassed_;
    int first_;
    int second_;
    std::string typed_;
    bool finished_ = false;
    std::array<engine::ui::Text*, 2> slots_{};  // not owned: the typed digits' labels in the layout
};
