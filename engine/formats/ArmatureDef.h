// The plain description of an armature file (*.ExportJson): skeletons and
// their movements, read and checked once before any node is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine::armature {

/// One bone of a skeleton in its bind pose, in its parent bone's space (a
/// root bone: the armature's box, origin bottom-left). Angles in degrees.
struct BoneDef {
    std::string name;
    std::string parent;
    /// Index of the parent in ArmatureDef::bones, -1 for a root bone.
    int parentIndex = -1;
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    /// Draw order among the bones of the same parent; below zero the bone is
    /// drawn under its parent's picture, otherwise over it.
    int z = 0;
    /// Sprite frame names; index 0 is shown first.
    std::vector<std::string> displays;
};

struct ArmatureDef {
    /// Deepest chain of bones from a root (a root is 1 deep), like the
    /// nesting cap of layouts: bones become nested nodes, and every walk over
    /// nodes stays bounded.
    static constexpr int kMaxBoneDepth = 64;

    std::string name;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    /// Parents come before their children.
    std::vector<BoneDef> bones;

    /// Index into bones, or -1.
    int findBone(std::string_view name) const;
};

/// A key frame of one bone. Values are relative to the bind pose: an offset
/// added to the position, factors on the scale, an angle added to the
/// rotation. Opacity is 0-255.
struct KeyFrameDef {
    int frame = 0;
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    float opacity = 255;
    /// Display index switched to at this frame (-1 hides); unset keeps it.
    std::optional<int> display;
    /// False: hold these values until the next key frame instead of tweening.
    bool tween = true;
};

struct FrameEventDef {
    int frame = 0;
    std::string name;
    /// The bone the event is reported for ("" when none).
    std::string bone;
};

struct BoneTrackDef {
    std::string bone;
    /// Sorted by frame, no two on the same frame.
    std::vector<KeyFrameDef> keyFrames;
};

struct MovementDef {
    std::string name;
    /// Length in frames, at least 1.
    int duration = 1;
    bool loop = false;
    /// Frames of the default transition into this movement.
    int blend = 0;
    std::vector<BoneTrackDef> tracks;
    /// Sorted by frame.
    std::vector<FrameEventDef> events;
};

struct AnimationDef {
    /// The armature it animates.
    std::string name;
    /// Frames per second.
    float frameRate = 60;
    std::vector<MovementDef> movements;

    /// Index into movements, or -1.
    int findMovement(std::string_view name) const;
};

struct ArmatureFileDef {
    /// Sprite sheets (plists) the displays come from, loaded before use.
    std::vector<std::string> sheets;
    std::vector<ArmatureDef> armatures;
    std::vector<AnimationDef> animations;

    /// Reads an armature document. Bad JSON, a key of the wrong type, a bone
    /// whose parent is unknown or comes later, or one deeper than
    /// ArmatureDef::kMaxBoneDepth is logged once with
    /// `fileName` and what is wrong and gives false. A track or event naming
    /// a bone the armature lacks is logged and dropped; the rest is kept.
    static bool parse(std::string_view text, const std::string& fileName, ArmatureFileDef& out);
};

}  // namespace engine::armature
