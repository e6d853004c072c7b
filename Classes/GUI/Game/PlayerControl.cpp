/*
 * Two pieces of state steer the patient: the idle flag, which gates blinks, one-shot faces and eye
 * movement, and the stored expression, which is played again whenever a movement completes. init
 * gets the armature from the role's normal face; with no role or no such animation it stays an
 * empty patient, and the playing code tests for the null armature. A blink or one-shot face clears
 * idle, and the armature's COMPLETE event sets it again and returns to the stored face. Both init
 * and onEnter start the timer and the armature's update through startClocks.
 */
#include "Classes/GUI/Game/PlayerControl.h"

#include <algorithm>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/SoundManage.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace {
constexpr float kBlinkInterval = 10.0f;
constexpr const char* kBlinkKey = "PlayerControl.blink";

Player* currentPlayer() { return EntityMgr::getInstance()->getPlayer(); }

// The animation of `face` in the role's "Ani" list, or -1 when the list has
// none (a short list is bad content, not a reason to stop the game).
int faceAni(const Role& role, int face) {
    constexpr int kMostFaces = 5;
    // A face outside 0 to 4, or past the end of a short list, gives -1: with three entries, face 3
    // has no animation.
    if (face < 0 || face >= kMostFaces || static_cast<size_t>(face) >= role.Ani.size()) return -1;
    return role.Ani[static_cast<size_t>(face)];
}
}  // namespace

engine::RefPtr<PlayerControl> PlayerControl::instance_;

PlayerControl* PlayerControl::getInstance() {
    if (!instance_) {
        // Stored before init runs, so a getInstance() call made during init finds this patient and
        // does not build a second one.
        instance_ = engine::RefPtr<PlayerControl>::adopt(new PlayerControl());
        instance_->expression = EXPRESSION_NORMAL;
        instance_->init();
    }
    return instance_.get();
}

PlayerControl* PlayerControl::peekInstance() { return instance_.get(); }

void PlayerControl::destroyInstance() {
    if (!instance_) return;
    // The local reference keeps the patient alive until removeFromParent has returned, while
    // instance_ is already empty.
    engine::RefPtr<PlayerControl> patient = std::move(instance_);
    patient->removeFromParent(true);
}

bool PlayerControl::init() {
    if (!BaseControl::init()) return false;
    Player* player = currentPlayer();
    Role* role = player ? player->getCurrRole() : nullptr;
    // A missing role is not a failure: the patient exists, but has no armature and shows nothing.
    if (!role) return true;
    if (role->Ani.size() <= EXPRESSION_CLOSE_EYES)
        engine::log("Config/Role.json: role %d: \"Ani\" has %zu of the 4 faces; the patient skips the others",
                    role->ID, role->Ani.size());
    int normal = faceAni(*role, EXPRESSION_NORMAL);
    armature = normal < 0 ? nullptr : player->getAnimationArmature(normal);
    if (!armature) return true;
    armature->getAnimation()->setMovementEventListener(
        [this](engine::armature::Armature* source, engine::armature::MovementEventType type,
               const std::string& /*movement*/) { onMovementEvent(source, type); });
    addChild(armature);
    ignoreContentAdaptWithSize(false);  // the patient is as big as its armature
    setContentSize(armature->getContentSize());
    // Uses the content size set just above, so the size has to come first.
    armature->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    leftEye = armature->getBone("Layer_eyeball_left");
    rightEye = armature->getBone("Layer_eyeball_right");
    startClocks();
    // idle is still false here, so blinks and eye movement wait until this first movement
    // completes.
    runRoleAnimation(expression);
    return true;
}

engine::Rect PlayerControl::getFaceBox() const {
    // The face parts hang on the head; its picture is the face with its hair.
    engine::armature::Bone* mouth = armature ? armature->getBone("Layer_mouth") : nullptr;
    engine::armature::Bone* head = mouth ? mouth->getParentBone() : nullptr;
    engine::Sprite* picture = head ? head->getDisplayRenderNode() : nullptr;
    if (!picture || !picture->isVisible()) return {};
    const engine::Size& size = picture->getContentSize();
    engine::Rect box;
    // The first corner starts the box; joining it to the default rectangle would stretch the box
    // towards the origin. All four corners are needed because the head may be turned or scaled.
    bool first = true;
    for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0),
                                       engine::Vec2(0, size.height), engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 p = picture->convertToWorldSpace(corner);
        box = first ? engine::Rect(p.x, p.y, 0, 0) : box.unionWithRect(engine::Rect(p.x, p.y, 0, 0));
        first = false;
    }
    return box;
}

engine::Vec2 PlayerControl::placeBesideFace(const engine::Size& size, const engine::Size& window) const {
    const engine::Rect face = getFaceBox();
    if (face.size.width <= 0) return {0.5f * window.width, 0.9f * window.height};
    constexpr float kGap = 12;
    const float halfW = 0.5f * size.width, halfH = 0.5f * size.height;
    // With a face from x 100 to 300 and a picture 100 wide, the left place is 100 - 12 - 50 = 38;
    // its left edge would be at -12, so the picture goes right, to 300 + 12 + 50 = 362.
    float x = face.getMinX() - kGap - halfW;
    if (x - halfW < 0) x = face.getMaxX() + kGap + halfW;
    // std::clamp needs its upper bound not below the lower one; the max keeps that so for a
    // picture wider than the window, which then starts at the left edge.
    x = std::clamp(x, halfW, std::max(halfW, window.width - halfW));
    const float y = std::clamp(face.getMidY(), halfH, std::max(halfH, window.height - halfH));
    return {x, y};
}

void PlayerControl::onEnter() {
    BaseControl::onEnter();
    startClocks();
}

void PlayerControl::startClocks() {
    if (!armature) return;
    // init and onEnter both come here, so the key is checked to keep a single blink timer.
    if (!isScheduled(kBlinkKey)) schedule([this](float dt) { onBlink(dt); }, kBlinkInterval, kBlinkKey);
    // A clean-up on the way out stopped the armature's per-frame update too;
    // without it the face would freeze wherever the next screen shows it.
    armature->scheduleUpdate();
}

void PlayerControl::runRoleAnimation(int face) {
    Player* player = currentPlayer();
    Role* role = player ? player->getCurrRole() : nullptr;
    // Without a player or role this is -1, so the return below also protects the use of player
    // after it.
    int ani = role ? faceAni(*role, face) : -1;
    if (!armature || ani < 0) return;
    std::string movement = player->getAnimationName(ani);
    if (!movement.empty()) armature->getAnimation()->play(movement);
}

bool PlayerControl::hasExpression(int face) const {
    Player* player = currentPlayer();
    Role* role = player ? player->getCurrRole() : nullptr;
    return role && faceAni(*role, face) >= 0;
}

void PlayerControl::setExpression(int face) {
    // Checked before storing, because onMovementEvent replays the stored face after each completed
    // movement.
    if (!hasExpression(face)) return;
    expression = face;
    runRoleAnimation(face);
}

void PlayerControl::stopRoleAnimation() {
    if (armature) armature->getAnimation()->stop();
    runRoleAnimation(EXPRESSION_NORMAL);
    // Set although the normal face has just started, so a blink or a one-shot face may interrupt
    // it at once.
    idle = true;
}

void PlayerControl::playRoleAnimation(int face) {
    if (!idle) return;
    // Only a COMPLETE event or stopRoleAnimation makes the patient idle again; until then further
    // calls are dropped, not queued.
    idle = false;
    runRoleAnimation(face);
}

void PlayerControl::moveRoleEye(const engine::Vec2& offset) {
    if (!idle) return;
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    if (visible.width <= 0 || visible.height <= 0) return;
    // A drag over half the visible width moves the eyes 3.5 units, one over the full height 9.
    engine::Vec2 look(offset.x * 7 / visible.width, offset.y * 9 / visible.height);
    if (leftEye) leftEye->setPosition(look);
    if (rightEye) rightEye->setPosition(look);
}

void PlayerControl::playSoundByType(int face) {
    Player* player = currentPlayer();
    bool female = player && roleHasFemaleVoice(player->currentRole);
    RES_SOUND_ID sound;
    if (face == EXPRESSION_HAPPY) {
        sound = female ? SOUND_EFFECT_KAIXIN_WOMAN : SOUND_EFFECT_KAIXIN_MAN;
    } else if (face == EXPRESSION_SAD) {
        sound = female ? SOUND_EFFECT_NANGUO_WOMAN : SOUND_EFFECT_NANGUO_MAN;
    } else {
        return;
    }
    SoundManage::getInstance()->playSound(sound, false, false);
}

void PlayerControl::setArmatureAnchorPoint(const engine::Vec2& point) {
    if (armature) armature->setAnchorPoint(point);
}

void PlayerControl::onBlink(float /*dt*/) {
    // A tick during another movement is skipped, and the next chance comes an interval later. The
    // closed eyes are not stored as the expression, so completion brings back the face from
    // before.
    if (!idle) return;
    idle = false;
    runRoleAnimation(EXPRESSION_CLOSE_EYES);
}

void PlayerControl::onMovementEvent(engine::armature::Armature* /*source*/,
                                    engine::armature::MovementEventType type) {
    if (type != engine::armature::MovementEventType::COMPLETE) return;
    idle = true;
    // A stored happy face lasts only until a movement completes; other stored faces stay and are
    // replayed.
    if (expression == EXPRESSION_HAPPY) expression = EXPRESSION_NORMAL;
    runRoleAnimation(expression);
}
