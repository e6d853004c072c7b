// Bones: the bind pose, the animated pose and the picture shown.
#include "engine/armature/Bone.h"

#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace engine::armature {

// Builds a bone as two nested nodes and turns animation poses into the inner node's transform.
// Initialisation looks up a frame for each display name, sets the bind pose and shows the first
// picture. After that, each applied pose is combined with the bind values, and any display it
// names goes through changeDisplayWithIndex().
Bone* Bone::create(Armature* armature, Bone* parentBone, std::shared_ptr<const ArmatureDef> data,
                   size_t index) {
    auto* bone = new Bone(armature, parentBone, std::move(data), index);
    if (!bone->initBone()) {
        bone->release();
        return nullptr;
    }
    bone->autorelease();
    return bone;
}

Bone::Bone(Armature* armature, Bone* parentBone, std::shared_ptr<const ArmatureDef> data, size_t index)
    : armature_(armature), parentBone_(parentBone), data_(std::move(data)), index_(index) {}

Bone::~Bone() = default;

bool Bone::initBone() {
    if (!Node::init()) return false;
    const BoneDef& boneDef = def();
    setName(boneDef.name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    poseNode_ = Node::create();
    if (!poseNode_) return false;
    poseNode_->setCascadeOpacityEnabled(true);
    poseNode_->setCascadeColorEnabled(true);
    addChild(poseNode_);
    display_ = Sprite::create();
    if (!display_) return false;
    poseNode_->addChild(display_, 0);

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    frames_.reserve(boneDef.displays.size());
    for (const std::string& name : boneDef.displays) {
        SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame)
            log("armature %s: bone \"%s\" shows the sprite frame \"%s\", which is not loaded; it shows "
                "nothing",
                data_->name.c_str(), boneDef.name.c_str(), name.c_str());
        // A missing frame is stored as null, so display numbers still match the file's order.
        frames_.emplace_back(frame);
    }
    applyAnimatedPose(BonePose{});
    // Forced because displayIndex_ starts at -1: a bone without displays would otherwise return
    // early and never hide its sprite.
    changeDisplayWithIndex(frames_.empty() ? -1 : 0, true);
    return true;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= static_cast<int>(frames_.size())) {
        log("armature %s: bone \"%s\" has no display %d", data_->name.c_str(), def().name.c_str(), index);
        return;
    }
    if (index == displayIndex_ && !force) return;
    // Recorded even when the frame is null, so the index tells what was asked for although nothing
    // shows.
    displayIndex_ = index;
    SpriteFrame* frame = index >= 0 ? frames_[static_cast<size_t>(index)].get() : nullptr;
    if (frame) {
        display_->setSpriteFrame(frame);
        display_->setVisible(true);
    } else {
        display_->setVisible(false);
    }
}

void Bone::applyAnimatedPose(const BonePose& pose) {
    // Kept as given, before the opacity is clamped, since later transitions blend from it.
    pose_ = pose;
    const BoneDef& boneDef = def();
    // Offsets and angles add while scales multiply: bind rotation 30 with pose 15 gives 45, bind
    // scale 2 with pose 0.5 gives 1.
    poseNode_->setPosition(boneDef.position + pose.offset);
    poseNode_->setScale(boneDef.scale.x * pose.scale.x, boneDef.scale.y * pose.scale.y);
    poseNode_->setRotation(boneDef.rotation + pose.rotation);
    // Clamped before narrowing to eight bits: -3 becomes 0, and 254.6 rounds to 255.
    float opacity = pose.opacity < 0 ? 0 : (pose.opacity > 255 ? 255 : pose.opacity);
    poseNode_->setOpacity(static_cast<uint8_t>(std::lround(opacity)));
    if (pose.display != BonePose::kKeepDisplay) changeDisplayWithIndex(pose.display);
}

}  // namespace engine::armature
