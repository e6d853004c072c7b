// An action that happens at once.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// Duration 0. execute() runs exactly once per start, however often the
/// action is stepped or updated (sequences, spawns and repeats rely on that).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return executed_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    const char* className() const override { return "ActionInstant"; }

protected:
    ActionInstant() = default;
    ~ActionInstant() override;

    /// What the action does; target_ is set.
    virtual void execute() = 0;

private:
    bool executed_ = false;
};

}  // namespace engine
