/*
 * Checks the arithmetic of bone poses without an armature or a director. Sampling turns a track of
 * key frames and a frame number into one pose, and lerp mixes two poses as a transition does.
 * Offsets, rotation and opacity change gradually, while the display index is switched and not
 * mixed.
 */
#include <gtest/gtest.h>

#include "engine/armature/BonePose.h"

namespace engine::armature {
namespace {

// Moves along x alone. An empty display means the key frame says nothing about the display, which
// differs from -1, a real value.
KeyFrameDef key(int frame, float dx, float rotation, float opacity = 255, std::optional<int> display = {},
                bool tween = true) {
    KeyFrameDef k;
    k.frame = frame;
    k.position = Vec2(dx, 0);
    k.rotation = rotation;
    k.opacity = opacity;
    k.display = display;
    k.tween = tween;
    return k;
}

struct SampleCase {
    const char* what;
    float frame;
    float dx, rotation, opacity;
    int display;
};

// At 12.5 a quarter of the way from frame 10 to 20 is done: offset 2.5, rotation 22.5, opacity 255
// - 50 = 205. The key at 20 names no display, so the 1 from frame 10 still holds there. Rotation
// ends at 360 and is not wrapped to 0.
TEST(BonePoseTest, SamplesTweensHoldsAndSwitchesDisplays) {
    // frame 10: start; 20: halfway target; 30: held (tween off) until 40.
    const std::vector<KeyFrameDef> track = {key(10, 0, 0, 255, 1), key(20, 10, 90, 55),
                                            key(30, 20, 180, 0, -1, false), key(40, 40, 360, 255, 0)};
    const SampleCase cases[] = {
        {"before the first key frame", 0, 0, 0, 255, 1},
        {"on the first key frame", 10, 0, 0, 255, 1},
        {"a quarter of the way", 12.5f, 2.5f, 22.5f, 205, 1},
        {"fractional frame", 15.5f, 5.5f, 49.5f, 145, 1},
        {"on a middle key frame", 20, 10, 90, 55, 1},
        {"tween off holds", 35, 20, 180, 0, -1},
        {"just before the held key ends", 39.9f, 20, 180, 0, -1},
        {"the last key frame", 40, 40, 360, 255, 0},
        {"after the last key frame", 1000, 40, 360, 255, 0},
    };
    for (const auto& c : cases) {
        BonePose p = BonePose::sample(track, c.frame);
        EXPECT_NEAR(p.offset.x, c.dx, 1e-4) << c.what;
        EXPECT_NEAR(p.rotation, c.rotation, 1e-3) << c.what;
        EXPECT_NEAR(p.opacity, c.opacity, 1e-3) << c.what;
        EXPECT_EQ(p.display, c.display) << c.what;
    }
}

TEST(BonePoseTest, TrackWithoutDisplaysKeepsTheShownOneAndEmptyTrackIsIdentity) {
    const std::vector<KeyFrameDef> track = {key(0, 0, 0), key(10, 10, 10)};
    // With no display named up to that frame, the result is a marker and not an index, so whatever
    // is shown stays.
    EXPECT_EQ(BonePose::sample(track, 5).display, BonePose::kKeepDisplay);
    BonePose identity = BonePose::sample({}, 5);
    EXPECT_EQ(identity.offset, Vec2(0, 0));
    EXPECT_EQ(identity.scale, Vec2(1, 1));
    EXPECT_EQ(identity.opacity, 255);
    EXPECT_EQ(identity.display, BonePose::kKeepDisplay);
}

TEST(BonePoseTest, LerpBlendsValuesAndSwitchesDisplayOnlyAtTheEnd) {
    BonePose a;
    a.offset = Vec2(0, 10);
    a.scale = Vec2(1, 2);
    a.display = 0;
    BonePose b;
    b.offset = Vec2(10, 0);
    b.scale = Vec2(3, 2);
    b.rotation = -90;
    b.opacity = 0;
    b.display = 1;
    // A quarter of the way, scale x is 1 + 0.25 * 2 = 1.5 and opacity 255 * 0.75 = 191.25. The
    // display stays that of the first pose until the factor reaches 1.
    BonePose m = BonePose::lerp(a, b, 0.25f);
    EXPECT_EQ(m.offset, Vec2(2.5f, 7.5f));
    EXPECT_EQ(m.scale, Vec2(1.5f, 2));
    EXPECT_EQ(m.rotation, -22.5f);
    EXPECT_NEAR(m.opacity, 191.25f, 1e-3);
    EXPECT_EQ(m.display, 0);
    EXPECT_EQ(BonePose::lerp(a, b, 1).display, 1);
}

}  // namespace
}  // namespace engine::armature
