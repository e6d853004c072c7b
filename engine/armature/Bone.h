// One bone of an armature: a node showing one of its display pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/BonePose.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/formats/ArmatureDef.h"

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
/// the inner node. The Bone's name is the bone's name. A bone kept past its
/// armature keeps its file data and goes on working on its own.
class Bone : public Node {
public:
    const char* className() const override { return "Bone"; }

    /// The armature this bone belongs to (not owned); null once it is gone.
    Armature* getArmature() const { return armature_; }
    /// The parent bone, or null for a root bone and once the armature is gone (not owned).
    Bone* getParentBone() const { return parentBone_; }

    /// The sprite showing the current display (never null; empty while the
    /// display is hidden or missing). Owned by the bone.
    Sprite* getDisplayRenderNode() const { return display_.get(); }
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
    Node* getPoseNode() const { return poseNode_.get(); }

private:
    friend class Armature;
    /// The bone `index` of `data`, which the bone shares.
    static Bone* create(Armature* armature, Bone* parentBone, std::shared_ptr<const ArmatureDef> data,
                        size_t index);
    Bone(Armature* armature, Bone* parentBone, std::shared_ptr<const ArmatureDef> data, size_t index);
    ~Bone() override;
    bool initBone();
    const BoneDef& def() const { return data_->bones[index_]; }

    // Back-pointers (not owned), cleared by the armature when it goes.
    Armature* armature_;
    Bone* parentBone_;
    std::shared_ptr<const ArmatureDef> data_;
    size_t index_;
    RefPtr<Node> poseNode_;                    // child of this bone
    RefPtr<Sprite> display_;                   // child of poseNode_
    std::vector<RefPtr<SpriteFrame>> frames_;  // null where a frame was missing
    int displayIndex_ = -1;
    BonePose pose_;
};

}  // namespace engine::armature
