// An action with a known duration: the base of every interval and instant action.
#pragma once

#include "engine/core/Action.h"

namespace engine {

/// Duration in seconds; 0 for instant actions.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;
    const char* className() const override { return "FiniteTimeAction"; }

protected:
    FiniteTimeAction() = default;
    ~FiniteTimeAction() override;

    float duration_ = 0;
};

}  // namespace engine
