// Mirrors a node's picture along X at once (plain nodes ignore it).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);

    FlipX* clone() const override;
    /// The opposite flip.
    FlipX* reverse() const override;
    const char* className() const override { return "FlipX"; }

protected:
    FlipX() = default;
    ~FlipX() override;
    void execute() override;

    bool flipped_ = false;
};

}  // namespace engine
