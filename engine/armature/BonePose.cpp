// Key-frame tweening.
#include "engine/armature/BonePose.h"

namespace engine::armature {

namespace {

// Turns a track's key frames into one pose. Sampling finds the key frame at or before the asked
// frame, mixes it with the next one when tweening is on, then picks the display in a separate
// pass, since pictures switch rather than mix. The search relies on key frames in ascending order.
BonePose poseOf(const KeyFrameDef& k) {
    BonePose p;
    p.offset = k.position;
    p.scale = k.scale;
    p.rotation = k.rotation;
    p.opacity = k.opacity;
    return p;
}

}  // namespace

BonePose BonePose::lerp(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.offset = Vec2::lerp(a.offset, b.offset, t);
    p.scale = Vec2::lerp(a.scale, b.scale, t);
    // Angles are not wrapped: halfway from 350 to 10 is 180.
    p.rotation = a.rotation + (b.rotation - a.rotation) * t;
    p.opacity = a.opacity + (b.opacity - a.opacity) * t;
    p.display = t >= 1 ? b.display : a.display;
    return p;
}

BonePose BonePose::sample(std::span<const KeyFrameDef> keyFrames, float frame) {
    if (keyFrames.empty()) return {};
    // The key frame at or before `frame` (the first one when frame is earlier).
    size_t i = 0;
    while (i + 1 < keyFrames.size() && static_cast<float>(keyFrames[i + 1].frame) <= frame) ++i;
    const KeyFrameDef& from = keyFrames[i];
    BonePose pose = poseOf(from);
    if (i + 1 < keyFrames.size() && from.tween && frame > static_cast<float>(from.frame)) {
        const KeyFrameDef& to = keyFrames[i + 1];
        // The search stopped because the next key frame lies beyond `frame`, so the divisor is
        // above 0. Keys at 10 and 20 with frame 12.5 give 0.25.
        float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
        BonePose next = poseOf(to);
        pose = lerp(pose, next, t);
    }
    // Stands when no key frame so far sets a picture.
    pose.display = kKeepDisplay;
    for (size_t k = 0; k < keyFrames.size() && static_cast<float>(keyFrames[k].frame) <= frame; ++k)
        if (keyFrames[k].display) pose.display = *keyFrames[k].display;
    // Before the first key frame its display counts too, as its other values do.
    if (pose.display == kKeepDisplay && frame < static_cast<float>(keyFrames[0].frame) &&
        keyFrames[0].display)
        pose.display = *keyFrames[0].display;
    return pose;
}

}  // namespace engine::armature
