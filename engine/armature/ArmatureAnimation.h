// Plays an armature's movements: timing, tweening, transitions and events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/BonePose.h"
#include "engine/armature/Playhead.h"
#include "engine/base/Ref.h"
#include "engine/formats/ArmatureDef.h"

namespace engine::armature {

class Armature;
class Bone;

enum class MovementEventType {
    /// Sent on the first clock step of a movement.
    START,
    /// A non-looping movement reached its last frame.
    COMPLETE,
    /// A looping movement finished one more loop.
    LOOP_COMPLETE,
};

/// The player of one armature, made and owned by it. Time comes from the
/// armature's per-frame update: a movement advances dt × frameRate × speed
/// scale frames per step. Listeners may play, stop, pause or remove the
/// armature from inside a callback; the armature stays alive until the
/// callback returns, and what the old movement still had to report for that
/// step is dropped once another one was started.
class ArmatureAnimation : public Ref {
public:
    using MovementEventListener =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    /// `originFrameIndex` is the event's own frame, `currentFrameIndex` the
    /// frame the movement has reached at this step (later when the step
    /// jumped past it).
    using FrameEventListener = std::function<void(Bone* bone, const std::string& event, int originFrameIndex,
                                                  int currentFrameIndex)>;

    /// Starts the movement `name`. `durationTo`: frames of the transition
    /// from the pose shown now (-1: the movement's blend). `loop`: -1 the
    /// movement's own flag, 0 once, above 0 looping. An unknown name is
    /// logged and changes nothing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    /// Plays the movement at this index in the file's order; out of range is logged.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    /// Stops where it stands; the pose stays.
    void stop();
    void pause();
    void resume();

    /// A movement is under way: started, not complete, stopped or paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// The last movement played ended (non-looping) or was stopped.
    bool isComplete() const { return movement_ == nullptr || !playhead_.running(); }
    /// The movement under way (paused counts); "" when none is.
    const std::string& getCurrentMovementID() const;
    /// Frame within the current movement (fractional).
    double getCurrentFrame() const { return playhead_.frame(); }
    int getMovementCount() const;
    bool hasMovement(const std::string& name) const;

    /// Factor on the movement's frame rate (1 = as authored); negative (or not a number) is treated as 0.
    void setSpeedScale(float scale) { speedScale_ = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return speedScale_; }

    void setMovementEventListener(MovementEventListener listener) { movementListener_ = std::move(listener); }
    void setFrameEventListener(FrameEventListener listener) { frameListener_ = std::move(listener); }

    /// One clock step of `dt` seconds; the armature calls it every frame and
    /// keeps itself alive around it.
    void update(float dt);

private:
    friend class Armature;
    ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationDef> def);
    ~ArmatureAnimation() override;

    bool walkSpan(double from, double to, bool includeFrom, Playhead::Mark mark, unsigned generation);
    void applyPose(double frame);
    void emitMovementEvent(MovementEventType type);

    Armature* armature_;  // not owned: the armature owns this player
    std::shared_ptr<const AnimationDef> def_;
    const MovementDef* movement_ = nullptr;  // inside def_
    Playhead playhead_;
    // For each bone of the armature (same order): its track in the current
    // movement, or null; and the pose a transition starts from.
    std::vector<const BoneTrackDef*> tracks_;
    std::vector<BonePose> blendFrom_;
    double blendFrames_ = 0;
    double blendElapsed_ = 0;
    float speedScale_ = 1;
    bool paused_ = false;
    bool startPending_ = false;
    bool posed_ = false;
    // Bumped by play and stop, so a walk can tell a listener started or ended something.
    unsigned generation_ = 0;
    MovementEventListener movementListener_;
    FrameEventListener frameListener_;
};

}  // namespace engine::armature
