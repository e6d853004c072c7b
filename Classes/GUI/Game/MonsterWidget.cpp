/*
 * Shows one monster as a picture, an armature or both, and takes it through treatment hit by hit.
 * onHitStart() notes the tool, takes one off remaining_ and lets runProcess() start the animation
 * for that process. Most of these animations end in completion(), which calls onHitComplete(); it
 * does nothing while hits are still needed. At zero it hides the monster and starts a timer, and
 * onHitCompleteCallback() then has the tray remove the widget. The tool is kept as a slot number
 * and a type, so the tray is looked up again at every step.
 */
#include "Classes/GUI/Game/MonsterWidget.h"

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/ToolTable.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/ToolSlots.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/ImageView.h"

using namespace engine;

namespace {

constexpr const char* kCompleteKey = "monster-complete";

// Turns a fraction into an opacity byte: 3 of 5 hits left gives 0.6, which becomes 153. Clamping
// comes first, because a value outside 0 to 1 would not fit the byte.
uint8_t opacityOf(float fraction) {
    return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

ui::ImageView* overlayPicture(const std::string& frame) {
    return ui::ImageView::create(frame, ui::TextureResType::PLIST);
}

// The ointment smear laid over a monster after each hit, by the hits left.
std::string smearFrame(int remaining) {
    // Indexed by the hits left after the current one, so the pictures run backwards: 5 left shows
    // 01 and 2 left shows 04. The last two hits share picture 05. The range check below keeps the
    // index within the six entries.
    static const char* const kFrames[] = {"yaogao_tumo_05.png", "yaogao_tumo_05.png", "yaogao_tumo_04.png",
                                          "yaogao_tumo_03.png", "yaogao_tumo_02.png", "yaogao_tumo_01.png"};
    return remaining >= 0 && remaining <= 5 ? kFrames[remaining] : "";
}

// The disinfectant laid over a monster after each hit, by the hits left.
std::string disinfectFrame(int remaining) {
    static const char* const kFrames[] = {"xiaoduye06.png", "xiaoduye05.png", "xiaoduye04.png",
                                          "xiaoduye03.png", "xiaoduye02.png", "xiaoduye01.png"};
    return remaining >= 0 && remaining <= 5 ? kFrames[remaining] : "";
}

// What layCover() needs to know about a tool's cover: the picture, the scale it settles at, its
// offset from the monster's centre and whether it fades afterwards.
struct Cover {
    std::string frame;
    float scale = 0.8f;
    Vec2 offset;
    bool fades = false;  // the ointment itself soaks in
};

// The plaster and gauze pictures come from the player, who may be missing, while the ointment has
// a fixed picture. It is also the one cover that fades and sits 7 units above the centre.
Cover coverFor(const ToolRow& tool) {
    Player* player = EntityMgr::getInstance()->getPlayer();
    switch (tool.cover) {
        case ToolCover::BandAid:
            return {player ? player->getBandAidImg() : "", 0.65f, Vec2::ZERO, false};
        case ToolCover::Ointment:
            return {"Ani_item_yaogao_02.png", 1.0f, Vec2(0, 7), true};
        case ToolCover::Gauze:
            return {player ? player->getShaBuImg() : "", 0.8f, Vec2::ZERO, false};
        case ToolCover::None:
            break;
    }
    return {};
}

// The cover slides in from below right, turning and shrinking onto the monster.
void layCover(ui::ImageView* monster, const Cover& cover, const Vec2& centre) {
    ui::ImageView* picture = overlayPicture(cover.frame);
    if (!picture) return;
    picture->setPosition(Vec2(50, -50));
    picture->setScale(1.2f);
    // The start angle of -90 and the turn by 90 below cancel out, so the cover ends upright after
    // 0.3 s.
    picture->setRotation(-90);
    monster->addChild(picture);
    FiniteTimeAction* lay = Spawn::create(MoveTo::create(0.3f, centre + cover.offset),
                                          ScaleTo::create(0.3f, cover.scale), RotateBy::create(0.3f, 90));
    picture->runAction(cover.fades ? Sequence::create(lay, FadeOut::create(6.0f)) : lay);
}

// The nearest form above `node`, or null.
Form* owningForm(Node* node) {
    // The search starts at the parent, so a form passed in as `node` is not its own answer.
    for (Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* form = dynamic_cast<Form*>(n)) return form;
    return nullptr;
}

// Marks an action so that onHitStart() can find it on the picture and ignore hits while it runs.
// The tag has to be set before the action is started.
Action* tagged(Action* action) {
    action->setTag(MonsterWidget::kProcessActionTag);
    return action;
}

}  // namespace

MonsterWidget* MonsterWidget::create(const Monster& record) {
    auto* monster = new MonsterWidget(record);
    // A failed init() gives back the reference that `new` created, and the caller gets null.
    if (!monster->init()) {
        monster->release();
        return nullptr;
    }
    monster->setName("monster-" + std::to_string(record.Type) + "-" + std::to_string(record.ID));
    monster->autorelease();
    return monster;
}

// remaining_ and total_ both start at DoneNum. remaining_ then counts down while total_ stays as
// the divisor for the fades.
MonsterWidget::MonsterWidget(const Monster& record)
    : record_(record),
      remaining_(record.DoneNum),
      lastOpacity_(record.LastOpacity),
      total_(record.DoneNum),
      mid_(record.ID) {}

MonsterWidget::~MonsterWidget() = default;

bool MonsterWidget::init() {
    if (!BaseControl::init()) return false;
    // The text "null" in a record means that it has no picture. img_ then stays null and
    // onHitStart() ignores hits on this monster.
    if (record_.Picture != "null") {
        img_ = ui::ImageView::create(record_.Picture, ui::TextureResType::PLIST);
        if (img_) {
            addChild(img_);
            img_->setVisible(record_.Visible);
            // InitOpacity is a percentage. The cast cuts off the fraction, so 50 becomes 127.5 and
            // then 127, where opacityOf() would round to 128.
            img_->setOpacity(
                static_cast<uint8_t>(std::clamp(record_.InitOpacity / 100.0f * 255.0f, 0.0f, 255.0f)));
            img_->setRotation(static_cast<float>(record_.Rotation));
        }
    }
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (record_.AniID != 0 && player) {
        armature_ = player->getAnimationArmature(record_.AniID);
        if (armature_) {
            armature_->setRotation(static_cast<float>(record_.Rotation));
            addChild(armature_);
            if (record_.Type == MONSTER_ANIMATED) {
                // The armature is what shows for this type, but the picture is kept at opacity 0,
                // since hits are refused without img_.
                if (img_) img_->setOpacity(0);
                armature_->setVisible(true);
                armature_->getAnimation()->play(player->getAnimationName(record_.AniID));
            } else {
                // For other types the armature stays hidden until runAnimation(true) shows it.
                armature_->setVisible(false);
            }
        }
    }
    return true;
}

// Null when the last hit had no tool from a tray, and also when no tray is found above this widget
// any more, so callers check the result.
ToolSlots* MonsterWidget::hitTray() const { return hitSlot_ >= 0 ? ToolSlots::above(this) : nullptr; }

void MonsterWidget::runAnimation(bool on) {
    if (!armature_) return;
    if (!on) {
        armature_->setVisible(false);
        armature_->getAnimation()->stop();
        return;
    }
    armature_->setVisible(true);
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (!player || !player->getAniList()->getAniByID(record_.AniID)) return;
    // An animation that is already playing is left alone, so repeated calls do not throw it back
    // to its first frame.
    if (!armature_->getAnimation()->isPlaying())
        armature_->getAnimation()->play(player->getAnimationName(record_.AniID));
}

void MonsterWidget::onHitStart(ItemWidget* item, int process, bool endTarget) {
    if (!img_) return;
    ToolSlots* tray = item ? ToolSlots::above(this) : nullptr;
    // The tool is noted before the hit is counted, because runProcess() and the completion steps
    // read the slot and type from these fields rather than from `item`.
    hitSlot_ = tray ? tray->slotOf(item) : -1;
    hitType_ = hitSlot_ >= 0 ? tray->typeInSlot(hitSlot_) : ITEM_TYPE_COUNT;
    endTarget_ = endTarget;
    animating_ = true;

    switch (process) {
        case HIT_NONE_7:
        case HIT_NONE_10:
            return;
        case HIT_INSTANT:
            // An instant hit does not wait for a running animation. With one hit left the count
            // goes to 0 and the process runs; the next hit makes it -1 and stops here.
            if (--remaining_ < 0) return;
            break;
        default: {
            Action* running = img_->getActionByTag(kProcessActionTag);
            // While a tagged animation runs on the picture, a further hit is dropped without being
            // counted, so quick repeated hits do not use up the count.
            if (running && (remaining_ == 0 || !running->isDone())) return;
            // With DoneNum 3 the hits leave 2, 1 and 0. A fourth gives -1 and returns, so no
            // process starts for a monster that is already finished.
            if (--remaining_ < 0) return;
            break;
        }
    }
    runProcess(process);
}

// The callback holds `this` without a reference. The actions it ends are run by img_ or armature_,
// which are children of this widget.
FiniteTimeAction* MonsterWidget::completion() {
    return CallFunc::create([this] { onHitComplete(); });
}

void MonsterWidget::runProcess(int process) {
    // A float, so that remaining_ / done is not an integer division, which would give 0 for every
    // partial count.
    const float done = static_cast<float>(record_.DoneNum);
    switch (process) {
        case HIT_INSTANT:
            img_->runAction(completion());
            break;
        case HIT_SHRINK:
            // The target is an absolute scale, not a step: with DoneNum 4 the hits shrink the
            // picture to 0.75, 0.5, 0.25 and 0.
            img_->runAction(tagged(Sequence::create(ScaleTo::create(0.5f, remaining_ / done), completion())));
            break;
        case HIT_FADE_SHAKE:
            runFadeShake();
            break;
        case HIT_FADE:
            runFade();
            break;
        case HIT_DROP:
            img_->runAction(tagged(Sequence::create(
                EaseExponentialIn::create(MoveBy::create(0.5f, Vec2(0, -150))), completion())));
            break;
        case HIT_FADE_ANIMATION:
            if (armature_) armature_->runAction(tagged(FadeTo::create(0.5f, opacityOf(remaining_ / done))));
            break;
        default:
            runOverlay(process);
            break;
    }
}

void MonsterWidget::runFadeShake() {
    const int r = remaining_;
    if (r <= 0) {
        img_->runAction(tagged(Sequence::create(FadeOut::create(0.5f), completion())));
        return;
    }
    // The moves add up to zero (10 - 20 + 10), so the picture ends where it began, and they take
    // 0.4 s, the same as the fade beside them.
    auto* shake = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(-20, 0)),
                                   MoveBy::create(0.1f, Vec2(10, 0)));
    img_->runAction(tagged(Sequence::create(
        Spawn::create(FadeTo::create(0.4f, opacityOf(r / static_cast<float>(total_))), shake),
        completion())));
}

void MonsterWidget::runFade() {
    const ToolRow& tool = toolRow(hitType_);
    float f = remaining_ / static_cast<float>(total_);
    // A lastOpacity_ of 0 or more is the percentage left after the last hit, and the fade is
    // spread between it and full. With 20 and 2 of 4 hits left, a is 0.2 + 80 * 0.5 / 100 = 0.6,
    // opacity 153; at 0 left it is 0.2, opacity 51. A negative value fades by the plain fraction
    // down to nothing.
    float a = lastOpacity_ < 0 ? f : lastOpacity_ / 100.0f + (100 - lastOpacity_) * f / 100.0f;
    FiniteTimeAction* fade = FadeTo::create(tool.fadeSeconds, opacityOf(a));
    if (tool.wiggleOnFade) {
        // The turns add up to zero (-30 + 60 - 60 + 30), which leaves the target at the angle it
        // had before.
        auto* wiggle = Sequence::create(RotateBy::create(0.05f, -30), RotateBy::create(0.1f, 60),
                                        RotateBy::create(0.1f, -60), RotateBy::create(0.05f, 30));
        fade = Spawn::create(fade, wiggle);
    }
    // With a germ-killing tool the fade runs on the armature if there is one, otherwise on the
    // picture.
    Node* target = tool.killsGerms && armature_ ? static_cast<Node*>(armature_) : img_;
    target->runAction(tagged(Sequence::create(fade, completion())));
}

void MonsterWidget::runOverlay(int process) {
    const int r = remaining_;
    const Size size = img_->getContentSize();
    // The overlays are children of img_, so their positions are in the picture's own coordinates
    // and the centre is half its size.
    const Vec2 centre(size.width / 2, size.height / 2);
    switch (process) {
        case HIT_OINTMENT:
            if (ui::ImageView* ointment = overlayPicture("yaogao.png")) {
                ointment->setPosition(centre);
                ointment->setScale(0);
                img_->addChild(ointment);
                ointment->runAction(EaseExponentialIn::create(ScaleTo::create(0.5f, 1.0f)));
            }
            img_->runAction(
                tagged(Sequence::create(DelayTime::create(4.0f), FadeOut::create(1.0f), completion())));
            break;
        case HIT_COVER:
            layCover(img_, coverFor(toolRow(hitType_)), centre);
            img_->runAction(tagged(Sequence::create(FadeOut::create(6.0f), completion())));
            break;
        case HIT_NAIL:
            if (ui::ImageView* nail = overlayPicture("zhijia.png")) {
                nail->setPosition(Vec2(size.width / 2, size.height * 0.48f));
                img_->addChild(nail);
                nail->runAction(MoveBy::create(1.0f, Vec2(0, -250)));
            }
            img_->runAction(Sequence::create(FadeOut::create(0.2f), completion()));
            break;
        case HIT_SMEAR:
        case HIT_DISINFECT:
            if (ui::ImageView* layer =
                    overlayPicture(process == HIT_SMEAR ? smearFrame(r) : disinfectFrame(r))) {
                layer->setPosition(centre);
                layer->setScale(2);
                layer->setOpacity(0);
                img_->addChild(layer);
                layer->runAction(FadeIn::create(1.5f));
            }
            // The delay changes nothing visible. It spaces the hits, since its tag makes
            // onHitStart() drop others for one second, and it calls the completion at its end. The
            // layers stay on the picture and pile up from hit to hit.
            img_->runAction(tagged(Sequence::create(DelayTime::create(1.0f), completion())));
            break;
        default:
            break;
    }
}

void MonsterWidget::onHitComplete() {
    // The animation of a partial hit ends here too; the steps below are for the hit that brings
    // the count to 0.
    if (remaining_ > 0 || !img_) return;
    SoundManage::getInstance()->playSound(toolRow(hitType_).killsGerms ? SOUND_SIWANG : SOUND_ITEM_COMPLETE,
                                          false, false);
    // The widget's origin is taken to world space and from there into the form's, because the
    // effect is added to the form and not to this widget.
    if (Form* form = owningForm(this))
        form->addMonsterCompletePart(form->convertToNodeSpace(convertToWorldSpace(Vec2::ZERO)));
    img_->setVisible(false);
    // A second completion within the half second must not set up the timer again.
    if (!isScheduled(kCompleteKey))
        schedule([this](float dt) { onHitCompleteCallback(dt); }, 0.5f, kCompleteKey);
    if (armature_) armature_->setVisible(false);
    // Finishing a monster may send the tool home and post, both of which can
    // remove widgets: keep this one alive until the step is over.
    RefPtr<MonsterWidget> self(this);
    const int slot = hitSlot_;
    const ToolRow& tool = toolRow(hitType_);
    ToolSlots* tray = hitTray();
    if (endTarget_ && tray) tray->endTarget(slot);
    if (remaining_ == 0 && tray) {
        const ToolReveals reveals = tool.reveals;
        if (reveals == ToolReveals::Scratches)
            NotificationCenter::getInstance()->postNotification(notify::kChangeMonsterZhuaShange);
        else if (reveals == ToolReveals::Scrapes)
            NotificationCenter::getInstance()->postNotification(notify::kChangeMonsterCaShang);
    }
}

void MonsterWidget::onHitCompleteCallback(float) {
    // Cleared before the removal, so isAniing() is already false for code that runs during
    // removeMonster().
    animating_ = false;
    // removeMonster() can drop the last other reference to this widget while the method is still
    // running.
    RefPtr<MonsterWidget> self(this);
    if (ToolSlots* tray = hitTray()) {
        tray->removeMonster(hitSlot_, this);
    } else {
        // No tool takes this monster away: one run is all it needs.
        unschedule(kCompleteKey);
    }
}
