// Movement playback.
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine::armature {

namespace {
// Turns clock time into bone poses and listener calls. Playing a movement binds its tracks to the
// bones and restarts the playhead; each update then advances the playhead, which hands the
// stretches of frames it covers to walkSpan() for events before the new pose is shown. Listeners
// may change the player in mid-step, so code that has just called one compares generation_ with
// the value it started from and gives up when they differ.
const std::string kNoMovement;
// Matches the playhead's tolerance: a float clock that lands a hair short
// of an event's frame still fires it in that step.
constexpr double kFrameEpsilon = 1e-3;
}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationDef> def)
    : armature_(armature), def_(std::move(def)) {
    // The armature must already hold its bones: both arrays are sized once, here, and share the
    // bones' index order.
    size_t bones = armature_->getBoneCount();
    tracks_.assign(bones, nullptr);
    blendFrom_.assign(bones, BonePose{});
}

ArmatureAnimation::~ArmatureAnimation() = default;

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    // Without animation data the index is -1, the same as for an unknown name.
    int index = def_ ? def_->findMovement(name) : -1;
    if (index < 0) {
        log("armature %s: no movement \"%s\" to play", armature_->getArmatureName().c_str(), name.c_str());
        return;
    }
    playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!def_ || index < 0 || index >= static_cast<int>(def_->movements.size())) {
        log("armature %s: no movement number %d to play", armature_->getArmatureName().c_str(), index);
        return;
    }
    const MovementDef& movement = def_->movements[static_cast<size_t>(index)];
    // Blend from what is shown now, if any movement has posed the bones yet.
    blendFrames_ = posed_ ? (durationTo < 0 ? movement.blend : durationTo) : 0;
    blendElapsed_ = 0;
    // With durationTo -1 and a movement blend of 5, a posed armature blends over 5 frames. The
    // snapshot must come before applyPose(0) overwrites the bones' poses; taken in mid-blend, it
    // holds the mixed pose, so nothing jumps.
    if (blendFrames_ > 0) {
        for (size_t i = 0; i < blendFrom_.size(); ++i)
            blendFrom_[i] = armature_->getBoneAt(i)->getAnimatedPose();
    }
    for (auto& t : tracks_) t = nullptr;
    for (const BoneTrackDef& track : movement.tracks) {
        // Tracks for unknown bones are skipped; if two tracks name one bone, the later one wins.
        int bone = armature_->findBoneIndex(track.bone);
        if (bone >= 0) tracks_[static_cast<size_t>(bone)] = &track;
    }
    movement_ = &movement;
    playhead_.start(movement.duration, loop < 0 ? movement.loop : loop > 0);
    paused_ = false;
    // START waits for the next update(), so a listener set right after play() still hears it.
    startPending_ = true;
    ++generation_;
    applyPose(0);
}

void ArmatureAnimation::stop() {
    // movement_ stays set; the playhead alone tells that nothing is running.
    playhead_.stop();
    startPending_ = false;
    paused_ = false;
    ++generation_;
}

void ArmatureAnimation::pause() {
    if (isPlaying()) paused_ = true;
}

void ArmatureAnimation::resume() { paused_ = false; }

bool ArmatureAnimation::isPlaying() const { return movement_ && playhead_.running() && !paused_; }

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // Returned by reference, so the empty case needs a string that outlives the call.
    return movement_ && playhead_.running() ? movement_->name : kNoMovement;
}

int ArmatureAnimation::getMovementCount() const {
    return def_ ? static_cast<int>(def_->movements.size()) : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    return def_ && def_->findMovement(name) >= 0;
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_ || !playhead_.running()) return;
    unsigned generation = generation_;
    if (startPending_) {
        // Cleared before the listener runs: if it plays another movement, that one's own pending
        // START must survive.
        startPending_ = false;
        emitMovementEvent(MovementEventType::START);
        if (generation != generation_ || paused_) return;
    }
    // For example, 0.05 s at 24 frames per second and speed 2 gives 2.4 frames.
    double frames = static_cast<double>(dt) * def_->frameRate * speedScale_;
    blendElapsed_ += frames;
    playhead_.advance(frames, [&](double from, double to, bool includeFrom, Playhead::Mark mark) {
        return walkSpan(from, to, includeFrom, mark, generation);
    });
    // On completion walkSpan() has already shown the last frame, and after a play or stop the pose
    // is no longer this step's to set.
    if (generation == generation_ && playhead_.running()) applyPose(playhead_.frame());
}

bool ArmatureAnimation::walkSpan(double from, double to, bool includeFrom, Playhead::Mark mark,
                                 unsigned generation) {
    if (frameListener_) {
        // Walked by index: a listener may start another movement, which
        // leaves this one's data alone but ends the walk.
        const std::vector<FrameEventDef>& events = movement_->events;
        for (size_t i = 0; i < events.size(); ++i) {
            double f = events[i].frame;
            // Both ends shift by the same tolerance, so an event fires once: a stretch ending at
            // 5.9995 reaches 6.0005 and fires frame 6, and the next one starts there, where 6 is
            // not above 6.0005.
            bool inside = (f > from + kFrameEpsilon || (includeFrom && f >= from - kFrameEpsilon)) &&
                          f <= to + kFrameEpsilon;
            if (!inside) continue;
            const FrameEventDef& event = events[i];
            Bone* bone = event.bone.empty() ? nullptr : armature_->getBone(event.bone);
            // Copied: the listener may replace itself.
            FrameEventListener listener = frameListener_;
            listener(bone, event.name, event.frame, static_cast<int>(to + kFrameEpsilon));
            if (generation != generation_) return false;
            // A listener that removed itself ends the events, but the mark below is still handled.
            if (!frameListener_) break;
        }
    }
    if (mark == Playhead::Mark::None) return true;
    // The last frame is shown before the listener hears of the end, so a
    // movement it starts blends from there.
    applyPose(to);
    emitMovementEvent(mark == Playhead::Mark::Complete ? MovementEventType::COMPLETE
                                                       : MovementEventType::LOOP_COMPLETE);
    return generation == generation_;
}

void ArmatureAnimation::applyPose(double frame) {
    bool blending = blendFrames_ > 0 && blendElapsed_ < blendFrames_;
    // 2 frames into a blend of 8 gives 0.25.
    float t = blending ? static_cast<float>(blendElapsed_ / blendFrames_) : 1;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        BonePose pose =
            tracks_[i] ? BonePose::sample(tracks_[i]->keyFrames, static_cast<float>(frame)) : BonePose{};
        if (blending) {
            // The new movement's picture shows at once; lerp() alone would hold the old pose's
            // display until the blend ends.
            int display = pose.display;
            pose = BonePose::lerp(blendFrom_[i], pose, t);
            pose.display = display;
        }
        armature_->getBoneAt(i)->applyAnimatedPose(pose);
    }
    posed_ = true;
}

void ArmatureAnimation::emitMovementEvent(MovementEventType type) {
    if (movementListener_ && movement_) {
        // Copied: the listener may play another movement or drop this listener.
        MovementEventListener listener = movementListener_;
        listener(armature_, type, movement_->name);
    }
}

}  // namespace engine::armature
