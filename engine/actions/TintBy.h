// Shifts a node's colour by per-channel amounts over a duration.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

/// Channels are clamped to 0..255 as they move.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    /// A tint by the negated amounts.
    TintBy* reverse() const override;
    const char* className() const override { return "TintBy"; }

protected:
    TintBy() = default;
    ~TintBy() override;

    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

}  // namespace engine
