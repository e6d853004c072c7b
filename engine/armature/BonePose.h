// The animated part of a bone's transform, and how key frames make one.
#pragma once

#include <span>

#include "engine/formats/ArmatureDef.h"

namespace engine::armature {

/// A bone's pose relative to its bind pose: an offset added to the position,
/// factors on the scale, an angle (degrees) added to the rotation, and an
/// opacity 0-255. The identity pose leaves the bone as bound.
struct BonePose {
    Vec2 offset;
    Vec2 scale{1, 1};
    float rotation = 0;
    float opacity = 255;
    /// Display index to show; kKeepDisplay leaves the current one.
    int display = kKeepDisplay;

    static constexpr int kKeepDisplay = -2;

    /// Componentwise a + (b - a) * t; the display is b's once t reaches 1,
    /// else a's.
    static BonePose lerp(const BonePose& a, const BonePose& b, float t);
    /// The pose at `frame` (fractional) of a track: linear between key
    /// frames unless the earlier one has tween off; the first key frame's
    /// values before it, the last one's after it. The display is the one of
    /// the latest key frame at or before `frame` that sets one.
    static BonePose sample(std::span<const KeyFrameDef> keyFrames, float frame);
};

}  // namespace engine::armature
