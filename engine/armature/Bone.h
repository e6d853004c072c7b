// One bone of an armature: a node showing one of its display pictures.
#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureDef.h"
#include "engine/armature/BonePose.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace engine::armature {

class Armature;

/// A bone is two nodes: the Bone itself, whose own transform belongs to the
/// game (setPosition, setScale, setRotation are offsets in the parent bone's
/// space, kept while movements play), and an inner node that carries the
/// bind pose and the animation. The picture and the child bones hang from
/// the inner node. The Bone's name is the bone's name.
class Bone : public Node {
public:
    const char* className() const override { return "Bone"; }

    /// The armature this bone belongs to (not owned).
    Armature* getArmature() const { return armature_; }
    /// The parent bone, or null for a root bone (not owned).
    Bone* getParentBone() const { return parentBone_; }

    /// The sprite showing the current display (never null; empty while the
    /// display is hidden or missing). Owned by the bone.
    Sprite* getDisplayRenderNode() const { return display_; }
    /// Shows display `index` (-1 hides the picture). An index out of range
    /// is logged and ignored. The next key frame of a playing movement that
    /// sets a display wins over this.
    void changeDisplayWithIndex(int index, bool force = false);
    int getDisplayIndex() const { return displayIndex_; }
    int getDisplayCount() const { return static_cast<int>(frames_.size()); }

    /// The pose the animation last gave (relative to the bind pose).
    const BonePose& getAnimatedPose() const { return pose_; }
    /// Places the inner node at bind pose + `pose`; called by the animation.
    void applyAnimatedPose(const BonePose& pose);
    /// The node child bones are added to (not owned).
    Node* getPoseNode() const { return poseNode_; }

private:
    friend class Armature;
    static Bone* create(Armature* armature, Bone* parentBone, const BoneDef& def,
                        const std::string& fileLabel);
    Bone(Armature* armature, Bone* parentBone, const BoneDef& def);
    ~Bone() override;
    bool initBone(const std::string& fileLabel);

    Armature* armature_;                       // not owned
    Bone* parentBone_;                         // not owned
    const BoneDef& def_;                       // kept alive by the armature's shared data
    Node* poseNode_ = nullptr;                 // child of this bone
    Sprite* display_ = nullptr;                // child of poseNode_
    std::vector<RefPtr<SpriteFrame>> frames_;  // null where a frame was missing
    int displayIndex_ = -1;
    BonePose pose_;
};

}  // namespace engine::armature
