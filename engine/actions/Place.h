// Puts a node at a position at once.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    /// `position` in the parent's design units.
    static Place* create(const Vec2& position);

    Place* clone() const override;
    /// The same placement.
    Place* reverse() const override;
    const char* className() const override { return "Place"; }

protected:
    Place() = default;
    ~Place() override;
    void execute() override;

    Vec2 position_;
};

}  // namespace engine
