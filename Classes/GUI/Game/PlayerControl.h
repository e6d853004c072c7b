// The patient: the current role's armature showing one expression at a time,
// blinking while idle, following the finger with its eyes, speaking in the
// role's voice. One patient lives for the whole game; the treatment form makes
// a fresh one for every treatment and the decoration stage borrows it.
#pragma once

#include "Classes/Entity/GameEnums.h"
#include "Classes/GUI/BaseControl.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine::armature {
class Armature;
class Bone;
enum class MovementEventType;
}  // namespace engine::armature

class PlayerControl : public BaseControl {
public:
    /// The patient, made (and kept by a strong reference) on first use.
    static PlayerControl* getInstance();
    /// The patient if there is one, else null; never creates it.
    static PlayerControl* peekInstance();
    /// Takes the patient out of its parent and lets it go; the next
    /// getInstance() builds a new one for the current role.
    static void destroyInstance();

    const char* className() const override { return "PlayerControl"; }
    bool init() override;
    /// Entering the stage again after a clean-up (the treatment form leaves
    /// with clean-up and the decoration stage re-parents the patient) brings
    /// the blink timer and the armature's clock back.
    void onEnter() override;

    /// Plays the movement of the role's animation for `expression`; the stored
    /// expression and the idle flag stay as they are.
    void runRoleAnimation(int expression);
    /// The current role has an animation for `expression`.
    bool hasExpression(int expression) const;
    /// Stores `expression` as the face to return to, and plays it; a face the
    /// role has no animation for changes nothing.
    void setExpression(int expression);
    /// Stops the armature, plays the normal face and becomes idle.
    void stopRoleAnimation();
    /// Plays `expression` only while idle, and is then no longer idle.
    void playRoleAnimation(int expression);
    /// While idle, turns the eyes along `offset` (a drag in design units);
    /// (0, 0) centres them.
    void moveRoleEye(const engine::Vec2& offset);
    /// The happy or sad voice of the current role (female or male); other
    /// expressions are silent.
    void playSoundByType(int expression);
    void setArmatureAnchorPoint(const engine::Vec2& point);

    /// Where the head with its face is drawn now, in world space; empty for a
    /// patient without one.
    engine::Rect getFaceBox() const;
    /// The centre for a picture of `size` beside the head, not over it: on
    /// its left, or its right where the left lacks room, kept on `window`.
    /// The window's top middle for a patient without a head.
    engine::Vec2 placeBesideFace(const engine::Size& size, const engine::Size& window) const;

    bool isIdle() const { return idle; }
    int getExpression() const { return expression; }
    /// The role's armature, or null for an empty patient (not owned: a child).
    engine::armature::Armature* getArmature() const { return armature; }

private:
    PlayerControl() = default;
    ~PlayerControl() override = default;

    void onBlink(float dt);
    void onMovementEvent(engine::armature::Armature* source, engine::armature::MovementEventType type);
    void startClocks();

    bool idle = false;
    engine::armature::Bone* leftEye = nullptr;       // not owned: a bone of the armature
    engine::armature::Bone* rightEye = nullptr;      // not owned: a bone of the armature
    engine::armature::Armature* armature = nullptr;  // not owned: a child of the patient
    int expression = EXPRESSION_NORMAL;

    static engine::RefPtr<PlayerControl> instance_;
};
