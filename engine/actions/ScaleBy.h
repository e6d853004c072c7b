// Multiplies a node's scale by a factor over a duration.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    /// A scale by 1 / factor.
    ScaleBy* reverse() const override;
    const char* className() const override { return "ScaleBy"; }

protected:
    ScaleBy() = default;
    ~ScaleBy() override;
};

}  // namespace engine
