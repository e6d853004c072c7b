// Runs an action a number of times in a row.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// The duration is times × the inner action's; each repetition restarts the
/// inner action, so a CallFunc inside runs once per repetition.
class Repeat : public ActionInterval {
public:
    /// `inner` is retained; `times` 0 does nothing.
    static Repeat* create(FiniteTimeAction* inner, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    const char* className() const override { return "Repeat"; }

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

protected:
    Repeat() = default;
    ~Repeat() override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;  // repetitions finished since the start
    bool innerRunning_ = false;
};

}  // namespace engine
