// The resting screen of the play-time reminder: no words, a patient asleep
// under the stars, breathing slowly. It stays until the next day, or until a
// grown-up holds the corner and passes the gate.
#pragma once

#include "Classes/GUI/Form.h"
#include "Classes/GUI/HoldRing.h"
#include "engine/base/RefPtr.h"

class RestForm : public Form {
public:
    /// Above every screen and dialog, below the gate.
    static constexpr int kZOrder = 900;

    /// Shows the resting screen over the running scene; null when it is up already.
    static RestForm* show();

    RestForm();
    bool init() override;
    /// The back key does nothing here.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

private:
    engine::RefPtr<HoldRing> corner_;
};
