// Mirrors a node's picture along Y at once (plain nodes ignore it).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);

    FlipY* clone() const override;
    /// The opposite flip.
    FlipY* reverse() const override;
    const char* className() const override { return "FlipY"; }

protected:
    FlipY() = default;
    ~FlipY() override;
    void execute() override;

    bool flipped_ = false;
};

}  // namespace engine
