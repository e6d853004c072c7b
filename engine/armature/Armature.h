// A skeleton made of bones, built from a registered armature file.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/Bone.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/formats/ArmatureDef.h"

namespace engine::armature {

/// The content size and anchor come from the file; root bones are placed in
/// that box (origin bottom-left). Opacity and colour cascade to the bones.
/// The armature drives its animation from its per-frame update, so movements
/// advance only while it is on stage and not paused.
class Armature : public Node {
public:
    /// An armature of a registered file (ArmatureDataManager), autoreleased;
    /// null with a log line when no registered file has one of that name.
    static Armature* create(const std::string& name);

    const char* className() const override { return "Armature"; }

    /// The armature's name in its file (the Node name is free for the game).
    const std::string& getArmatureName() const { return def_->name; }
    /// The bone of that name, or null (not owned).
    Bone* getBone(const std::string& name) const;
    /// Bones in the file's order (parents first).
    size_t getBoneCount() const { return bones_.size(); }
    /// Null (asserted) past the last bone.
    Bone* getBoneAt(size_t index) const;
    /// Index of the bone in the file's order, or -1.
    int findBoneIndex(const std::string& name) const;

    /// The player of this armature's movements (owned by the armature).
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    void update(float dt) override;

private:
    explicit Armature(std::shared_ptr<const ArmatureDef> def);
    ~Armature() override;
    bool initArmature(std::shared_ptr<const AnimationDef> animation);

    std::shared_ptr<const ArmatureDef> def_;
    // The tree owns the bones too; these references keep index lookups cheap.
    std::vector<RefPtr<Bone>> bones_;
    std::unordered_map<std::string, size_t> boneIndex_;
    RefPtr<ArmatureAnimation> animation_;
};

}  // namespace engine::armature
