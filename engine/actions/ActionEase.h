// The base of easing: runs an inner interval action through a curve.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Same duration as the inner action (owned); update(t) hands it ease(t).
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    const char* className() const override { return "ActionEase"; }

protected:
    ActionEase() = default;
    ~ActionEase() override;

    /// False (after an assertion) when `inner` is null.
    bool initWithAction(ActionInterval* inner);
    /// The curve: 0 maps to 0 and 1 to 1; values between may overshoot.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
