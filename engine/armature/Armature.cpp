// Building an armature's bones and driving its animation.
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine::armature {

// Looks up the shared definition by name, builds the bones from it and returns an autoreleased
// armature, or null if the name is unknown or a bone can't be made.
Armature* Armature::create(const std::string& name) {
    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    std::shared_ptr<const ArmatureDef> def = data->getArmatureDef(name);
    if (!def) {
        log("armature \"%s\": no registered armature file has it", name.c_str());
        return nullptr;
    }
    auto* armature = new Armature(std::move(def));
    if (!armature->initArmature(data->getAnimationDef(name))) {
        // Not autoreleased yet, so the reference from new is dropped here; the destructor then
        // detaches the bones built so far.
        armature->release();
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature::Armature(std::shared_ptr<const ArmatureDef> def) : def_(std::move(def)) {}

Armature::~Armature() {
    // A bone the game still holds must not point back at what is going.
    for (const RefPtr<Bone>& bone : bones_) {
        bone->armature_ = nullptr;
        bone->parentBone_ = nullptr;
    }
}

// Bones keep the definition's order, so an index into def_->bones is also one into bones_;
// parentIndex and boneIndex_ depend on this.
bool Armature::initArmature(std::shared_ptr<const AnimationDef> animation) {
    if (!Node::init()) return false;
    setContentSize(def_->size);
    setAnchorPoint(def_->anchor);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    bones_.reserve(def_->bones.size());
    boneIndex_.reserve(def_->bones.size());
    for (size_t i = 0; i < def_->bones.size(); ++i) {
        const BoneDef& boneDef = def_->bones[i];
        // The parser guarantees parents come first.
        Bone* parent =
            boneDef.parentIndex >= 0 ? bones_[static_cast<size_t>(boneDef.parentIndex)].get() : nullptr;
        Bone* bone = Bone::create(this, parent, def_, i);
        if (!bone) return false;
        // A child bone hangs under its parent's pose node and so follows the parent's pose; root
        // bones sit on the armature itself.
        if (parent)
            parent->getPoseNode()->addChild(bone, boneDef.z);
        else
            addChild(bone, boneDef.z);
        bones_.emplace_back(bone);
        // With duplicate names the first bone keeps the entry, as emplace() doesn't overwrite.
        boneIndex_.emplace(boneDef.name, i);
    }
    animation_ = RefPtr<ArmatureAnimation>::adopt(new ArmatureAnimation(this, std::move(animation)));
    // Scheduled after animation_ is set, since update() uses it without a null check.
    scheduleUpdate();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? nullptr : bones_[it->second].get();
}

Bone* Armature::getBoneAt(size_t index) const {
    if (!ENGINE_CHECK(index < bones_.size(), "bone index out of range")) return nullptr;
    return bones_[index].get();
}

// Gives -1 for an unknown name, where getBone() gives null.
int Armature::findBoneIndex(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : static_cast<int>(it->second);
}

void Armature::update(float dt) {
    // A listener may remove this armature; it lives until the step is done.
    RefPtr<Armature> keep(this);
    animation_->update(dt);
}

}  // namespace engine::armature
