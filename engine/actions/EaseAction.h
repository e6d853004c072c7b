// Easing by one curve of the table in EaseCurve.h. Each curve's action keeps
// its own class name (EaseSineIn, EaseElasticOut, ...) as an alias below.
#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/EaseCurve.h"

namespace engine {

template <ease::Curve C>
class EaseAction : public ActionEase {
    static constexpr ease::Parameter kParameter = ease::curveInfo(C).parameter;

public:
    static constexpr float kDefaultPeriod = ease::kDefaultPeriod;

    static EaseAction* create(ActionInterval* inner) requires(kParameter == ease::Parameter::kNone) {
        return make(inner, 0);
    }
    /// `rate` is the exponent (> 0).
    static EaseAction* create(ActionInterval* inner,
                              float rate) requires(kParameter == ease::Parameter::kRate) {
        return make(inner, rate);
    }
    /// `period` as a fraction of the duration.
    static EaseAction* create(ActionInterval* inner,
                              float period = kDefaultPeriod) requires(kParameter ==
                                                                      ease::Parameter::kPeriod) {
        return make(inner, period);
    }

    float getRate() const requires(kParameter == ease::Parameter::kRate) { return parameter_; }
    void setRate(float rate) requires(kParameter == ease::Parameter::kRate) { parameter_ = rate; }
    /// Period of the oscillation, as a fraction of the duration.
    float getPeriod() const requires(kParameter == ease::Parameter::kPeriod) { return parameter_; }
    void setPeriod(float period) requires(kParameter == ease::Parameter::kPeriod) { parameter_ = period; }

    EaseAction* clone() const override { return make(inner_->clone(), parameter_); }
    /// The mirrored curve (see kCurves) over the reversed inner action.
    ActionEase* reverse() const override {
        return EaseAction<ease::curveInfo(C).reverse>::make(inner_->reverse(), parameter_);
    }
    const char* className() const override { return ease::curveInfo(C).actionName; }

protected:
    EaseAction() = default;
    ~EaseAction() override = default;
    float ease(float t) const override { return ease::curveInfo(C).apply(t, parameter_); }

private:
    template <ease::Curve>
    friend class EaseAction;

    /// Null (after an assertion) when `inner` is null.
    static EaseAction* make(ActionInterval* inner, float parameter) {
        auto* action = new EaseAction();
        if (!action->initWithAction(inner)) {
            action->release();
            return nullptr;
        }
        action->parameter_ = parameter;
        action->autorelease();
        return action;
    }

    /// The rate or the period; unused by curves without a parameter.
    float parameter_ = 0;
};

using EaseIn = EaseAction<ease::Curve::kPowerIn>;
using EaseOut = EaseAction<ease::Curve::kPowerOut>;
using EaseInOut = EaseAction<ease::Curve::kPowerInOut>;
using EaseExponentialIn = EaseAction<ease::Curve::kExponentialIn>;
using EaseExponentialOut = EaseAction<ease::Curve::kExponentialOut>;
using EaseExponentialInOut = EaseAction<ease::Curve::kExponentialInOut>;
using EaseSineIn = EaseAction<ease::Curve::kSineIn>;
using EaseSineOut = EaseAction<ease::Curve::kSineOut>;
using EaseSineInOut = EaseAction<ease::Curve::kSineInOut>;
using EaseBackIn = EaseAction<ease::Curve::kBackIn>;
using EaseBackOut = EaseAction<ease::Curve::kBackOut>;
using EaseBackInOut = EaseAction<ease::Curve::kBackInOut>;
using EaseBounceIn = EaseAction<ease::Curve::kBounceIn>;
using EaseBounceOut = EaseAction<ease::Curve::kBounceOut>;
using EaseBounceInOut = EaseAction<ease::Curve::kBounceInOut>;
using EaseElasticIn = EaseAction<ease::Curve::kElasticIn>;
using EaseElasticOut = EaseAction<ease::Curve::kElasticOut>;
using EaseElasticInOut = EaseAction<ease::Curve::kElasticInOut>;

}  // namespace engine
