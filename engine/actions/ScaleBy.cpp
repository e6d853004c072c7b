/*
 * Reuses ScaleTo's fields and update(), but reads the end scales as factors on the scale found at
 * start.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/core/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, factorX, factorY);
    action->autorelease();
    return action;
}

ScaleBy::~ScaleBy() = default;

void ScaleBy::startWithTarget(Node* target) {
    // Runs first because it reads the start scales; the absolute deltas it sets are replaced
    // below.
    ScaleTo::startWithTarget(target);
    // endScale holds the factors here.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    // Start 2 with factor 1.5 gives a delta of 1, so the scale ends at 3.
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endScaleX_, endScaleY_); }

// A zero factor has no inverse, so that axis gets 1 and keeps its scale.
ScaleBy* ScaleBy::reverse() const {
    float rx = endScaleX_ != 0 ? 1 / endScaleX_ : 1;
    float ry = endScaleY_ != 0 ? 1 / endScaleY_ : 1;
    return create(duration_, rx, ry);
}

}  // namespace engine
