// Answers the open grown-ups' gate through its number keys, as a grown-up
// would (or with a wrong sum of as many digits).
#pragma once

#include <string>

#include "Classes/GUI/GateForm.h"
#include "Classes/UIManager.h"
#include "engine/ui/Helper.h"

/// False when no gate is open or a key is missing.
inline bool answerGate(bool right = true) {
    auto* gate = dynamic_cast<GateForm*>(UIManager::getInstance()->findForm(WND_GATE));
    if (!gate) return false;
    int answer = gate->getAnswer();
    std::string digits = std::to_string(right ? answer : (answer == 18 ? 17 : answer + 1));
    for (char d : digits) {
        auto* key = engine::ui::Helper::seekWidgetByName(gate, std::string("Button_key_") + d);
        if (!key) return false;
        // The last digit closes the gate: nothing of it is used after.
        gate->onKeyButtonClicked(key, GateForm::TouchType::ENDED);
    }
    return true;
}
