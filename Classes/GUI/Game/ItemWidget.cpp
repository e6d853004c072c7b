/*
 * Runs one tool slot of the game: the player drags the picture to a monster, and the tool then
 * rubs it, settles on it or opens another screen. Touch methods move state_ forward, and the
 * armature's movement events finish the job, since many hits score when a movement ends rather
 * than on contact. TurnPos makes the flights to a monster or back to home_, and returning_ blocks
 * dragging meanwhile. Differences between tools come from toolRow(type_), while the player's
 * records hold which items are done. init must run first with a picture, because most methods do
 * nothing without one.
 */
#include "Classes/GUI/Game/ItemWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/ToolTable.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/ImageView.h"

using namespace engine;
using engine::armature::Armature;
using engine::armature::MovementEventType;

namespace {

Player* player() { return EntityMgr::getInstance()->getPlayer(); }

// Null while there is no player, so callers test the result before using it.
MonsterList* monsterList() {
    Player* p = player();
    return p ? p->getMonsterList() : nullptr;
}

void post(const char* name, Ref* object = nullptr) {
    NotificationCenter::getInstance()->postNotification(name, object);
}

// An entry of the item's "AniID", 0 past the end of a short list.
int aniIdOf(const Item* item, EItemAniType type) {
    auto index = static_cast<size_t>(type);
    return item && index < item->AniID.size() ? item->AniID[index] : 0;
}

// True when the item names an animation record that exists.
bool hasAnimation(const Item* item, EItemAniType type) {
    int id = aniIdOf(item, type);
    Player* p = player();
    return id != 0 && p && p->getAniList()->getAniByID(id) != nullptr;
}

// Callers that play a movement check hasAnimation first, so the name asked for here belongs to an
// existing record.
std::string movementOf(const Item* item, EItemAniType type) {
    Player* p = player();
    return p ? p->getAnimationName(aniIdOf(item, type)) : "";
}

// An entry of the item's "SoundID" as a sound, or -1 for none (also for a
// short list or a number that names no sound).
int soundOf(const Item* item, EItemSoundType type) {
    auto index = static_cast<size_t>(type);
    if (!item || index >= item->SoundID.size()) return -1;
    int id = item->SoundID[index];
    return id >= 0 && id < SOUND_COUNT ? id : -1;
}

// Uses the peek accessor, and the callers here skip the face's reaction when it gives null.
PlayerControl* patient() { return PlayerControl::peekInstance(); }

}  // namespace

// A negative result means the tool has no prerequisite, which is how TouchBegin reads the same
// field.
int ItemWidget::prerequisiteOf(EGameItemType type) { return toolRow(type).prerequisite; }

ItemWidget::ItemWidget() = default;

ItemWidget::~ItemWidget() {
    stopOwnSounds();
    // The pictures may outlive this slot for a moment; nothing they run may call back.
    if (picture_) picture_->stopAllActions();
    // The listener captures this, so it has to be taken off before the slot goes away.
    if (armature_) {
        armature_->stopAllActions();
        armature_->getAnimation()->setMovementEventListener(nullptr);
    }
}

// Binds the slot to its picture and builds the star, the arrow and the armature. The star and
// arrow are children of the picture and travel with it. The armature is a sibling in the picture's
// parent, so code that moves, hides or reorders the picture has to do the same to the armature.
void ItemWidget::init(ui::ImageView* picture, EGameMonsterScene scene, EGameItemType type,
                      const Vec2& starOffset) {
    if (!picture) return;
    picture_ = picture;
    scene_ = scene;
    type_ = type;
    Player* p = player();
    item_ = p ? p->getItemList()->getItemByID(type) : nullptr;
    const Size size = picture->getContentSize();

    star_ = ui::ImageView::create("xingxingbiaoshi.png", ui::TextureResType::PLIST);
    if (star_) {
        star_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        starRest_ = Vec2(size.width / 2 + starOffset.x, starOffset.y);
        star_->setPosition(starRest_);
        // Visibility of the star means it has been awarded. Hiding it for a while is done through
        // opacity, so setUserComplete can tell the two apart.
        star_->setVisible(false);
        picture->addChild(star_, 3);
    }
    arrow_ = ui::ImageView::create("Ani_jiantou.png", ui::TextureResType::PLIST);
    if (arrow_) {
        arrow_->setRotation(-135);
        arrow_->setVisible(false);
        if (toolRow(type).tapArrow) {
            arrow_->setRotation(0);
            arrow_->getRenderer()->setFlippedY(true);
            arrow_->setCascadeOpacityEnabled(false);
        }
        picture->addChild(arrow_, 3);
        placeArrowAtRest();
    }
    if (item_ && !item_->AniID.empty()) {
        Armature* built = buildArmature();
        // Without a parent there is nowhere to put the armature; armature_ then stays null and the
        // slot works with the still picture alone.
        if (built && picture->getParent()) {
            armature_ = built;
            picture->getParent()->addChild(built);
            built->setPosition(picture->getPosition());
            built->setVisible(false);
        }
    }
    // The resting place on the tray. Drags are measured from it and flights return to it.
    home_ = picture->getPosition();
}

// The armature is chosen by the item's ITEM_ANI_NORMAL entry alone. The trigger, hit and release
// movements are later played on this same armature by name. Returns null when there is no player
// or the player has no armature for that entry.
Armature* ItemWidget::buildArmature() {
    Player* p = player();
    if (!p) return nullptr;
    Armature* built = p->getAnimationArmature(aniIdOf(item_, ITEM_ANI_NORMAL));
    if (!built) return nullptr;
    built->getAnimation()->setMovementEventListener(
        [this](Armature* source, MovementEventType type, const std::string&) {
            onMovementEvent(source, type);
        });
    return built;
}

std::vector<MonsterWidget*> ItemWidget::getMonWidgets() const { return {monsters_.begin(), monsters_.end()}; }

// A hit monster missing from the new list is forgotten, so a later movement event can't score on a
// monster this slot no longer has.
void ItemWidget::setMonWidgets(const std::vector<MonsterWidget*>& monsters) {
    monsters_.assign(monsters.begin(), monsters.end());
    if (hitMonster_ && std::find(monsters_.begin(), monsters_.end(), hitMonster_) == monsters_.end())
        hitMonster_ = nullptr;
}

void ItemWidget::addMonsterWidget(MonsterWidget* monster) {
    if (monster) monsters_.emplace_back(monster);
}

// Lets go of both references the slot may hold, the list's and hitMonster_. A caller that goes on
// using the monster must keep its own RefPtr, as removeHitMonster and removeDingWei do.
void ItemWidget::dropMonster(MonsterWidget* monster) {
    std::erase_if(monsters_, [monster](const RefPtr<MonsterWidget>& m) { return m.get() == monster; });
    if (hitMonster_ == monster) hitMonster_ = nullptr;
}

void ItemWidget::setAllMonsterVisible(bool visible) {
    for (MonsterWidget* monster : monsters_)
        if (monster->getImg()) monster->getImg()->setVisible(visible);
}

// Adds the same delta to both nodes, which keeps their order relative to each other.
void ItemWidget::setZOrder(int delta) {
    if (picture_) picture_->setLocalZOrder(picture_->getLocalZOrder() + delta);
    if (armature_) armature_->setLocalZOrder(armature_->getLocalZOrder() + delta);
}

// --- Free dragging ---

void ItemWidget::TouchBegin() {
    // A tool in flight can't be grabbed: the flight would go on moving it and its callback would
    // run in the middle of the drag.
    if (!picture_ || returning_) return;
    // The star is only made transparent while the tool is held. onReleaseHome turns it opaque
    // again once the tool is back.
    if (useState_ == ITEM_USE_DONE && star_) star_->setOpacity(0);
    dragged_ = false;
    onItemTouch();
    state_ = STATE_HELD;
    tipPlaying_ = false;
    Player* p = player();
    if (!p) return;
    const ToolRow& tool = toolRow(type_);
    // A tool with a prerequisite leaves here even when that prerequisite is done, so it neither
    // sets tipItemIndex to itself nor starts the shower or the markers. The tipPlaying_ flag is
    // what makes TouchMove ignore the drag.
    if (tool.prerequisite >= 0) {
        // Until its prerequisite is done the tool stays on the tray and only
        // the prerequisite's arrow bounces.
        if (p->getItemUse(tool.prerequisite) != ITEM_USE_DONE) {
            p->tipItemIndex = tool.prerequisite;
            post(notify::kShowItemTips);
            tipPlaying_ = true;
        }
        return;
    }
    p->tipItemIndex = type_;
    if (tool.waters) {
        if (MonsterList* list = monsterList()) list->setusedItemHuaSa(true);
        playOwnSound(showerSound_, SOUND_HUASA, true);
    } else if (tool.action == ToolAction::OpenView) {
        picture_->setScale(1.2f);
        if (!isFinished()) showMarkers();
    }
}

void ItemWidget::showMarkers() {
    // A marker animates only while its view still has monsters to find.
    MonsterList* list = monsterList();
    for (MonsterWidget* monster : monsters_) {
        // Flag is read as the scene whose monsters the opened view shows; onTriggerMomster passes
        // the same value on as bacteriaScene.
        auto* view =
            list ? list->getMonsterType(static_cast<EGameMonsterScene>(monster->getMonster().Flag)) : nullptr;
        if (view && !view->empty()) monster->runAnimation(true);
    }
}

// Swaps the still picture for the armature at the same spot and starts the touch sound. An item
// without a normal movement keeps its picture and still gets the sound.
void ItemWidget::onItemTouch() {
    if (hasAnimation(item_, ITEM_ANI_NORMAL) && armature_) {
        setPictureOpacity(0);
        // The picture's position counts as home only when the tool was taken from the tray. With
        // inPlace_ set it sits at a monster, and storing that spot would make later flights end
        // there.
        if (!inPlace_) home_ = picture_->getPosition();
        armature_->setPosition(picture_->getPosition());
        armature_->setVisible(true);
        playMovement(ITEM_ANI_NORMAL);
    }
    int touch = soundOf(item_, ITEM_SOUND_TOUCH);
    if (touch >= 0) playOwnSound(touchSound_, touch, toolRow(type_).loopsTouchSound);
}

void ItemWidget::TouchMove() {
    if (!picture_ || tipPlaying_ || state_ == STATE_IDLE || state_ == STATE_PLACED) return;
    dragged_ = true;
    // The finger's travel is added to home_, so the tool doesn't jump to the fingertip. With home
    // at (100, 50), a touch begun at (110, 60) and now at (160, 90), the tool goes to (150, 80).
    Vec2 p = home_ + (picture_->getTouchMovePosition() - picture_->getTouchBeganPosition());
    p = CheckItemMoveRange(p);
    // CheckTrigger must run before returning_ is read, because acting on a monster may start a
    // flight. Setting the position after that would pull the tool away from its course. The
    // contact test therefore uses the position from the previous move.
    if (CheckTrigger() && !returning_) {
        picture_->setPosition(p);
        if (armature_) armature_->setPosition(p);
    }
}

// Limits a drag position to the item's MoveRange. A missing item or an empty range means no limit.
Vec2 ItemWidget::CheckItemMoveRange(const Vec2& p) const {
    if (!item_) return p;
    Rect r = item_->MoveRange;
    if (r.size.width <= 0 || r.size.height <= 0) return p;
    // The range is given on a 640 x 960 screen: on a wider or taller one it
    // stretches with the window, or monsters at its edges could not be reached.
    r.origin.x *= SCALE_W;
    r.origin.y *= SCALE_H;
    r.size.width *= SCALE_W;
    r.size.height *= SCALE_H;
    r.size.width *= picture_->getScaleX();
    r.size.height *= picture_->getScaleY();
    // The lower and upper edges are sorted because a picture with a negative scale gives the range
    // a negative size, and std::clamp requires its low bound not to exceed its high one.
    return {std::clamp(p.x, std::min(r.getMinX(), r.getMaxX()), std::max(r.getMinX(), r.getMaxX())),
            std::clamp(p.y, std::min(r.getMinY(), r.getMaxY()), std::max(r.getMinY(), r.getMaxY()))};
}

// Looks for a monster whose origin lies in the tool's trigger area and acts on the first one with
// hits remaining. Returns false when the tool has taken a place of its own and must not follow the
// finger. Without an item there is no area to test, so dragging goes on.
bool ItemWidget::CheckTrigger() {
    if (!item_) return true;
    const Vec2 o = picture_->convertToWorldSpace(Vec2::ZERO);
    const float sx = picture_->getScaleX();
    const float sy = picture_->getScaleY();
    const Rect& t = item_->Trigger;
    // The area is laid out from the picture's world origin and grows with its scale. With an
    // origin of (100, 200), a scale of 1.2 and a trigger at (10, 0) sized 50 x 50, it starts at
    // (112, 200) and measures 60 x 60.
    const Rect area(o.x + t.origin.x * sx, o.y + t.origin.y * sy, t.size.width * sx, t.size.height * sy);
    // Acting on a monster may change the list (notifications attach new
    // monsters), so the walk ends as soon as it has acted.
    for (MonsterWidget* monster : monsters_) {
        // One taken off the screen is no longer there to be touched.
        if (!monster->getParent() || !area.containsPoint(monster->convertToWorldSpace(Vec2::ZERO))) continue;
        // Also remembers a monster with no hits remaining, though the walk goes on past it.
        // TargetEnd and onReleaseHome look at hitMonster_ later to decide what a release means.
        hitMonster_ = monster;
        if (monster->getRemaining() >= 1) return onTriggerMomster();
    }
    return true;
}

// Starts what the tool does on contact. False keeps TouchMove from putting the picture under the
// finger. Chooser and OpenView return true, yet the picture stays with its flight because
// MoveTarget has set returning_.
bool ItemWidget::onTriggerMomster() {
    if (!isToolType(type_) || !hitMonster_) return true;
    const ToolRow& tool = toolRow(type_);
    if (tool.needsShownMonster && !(hitMonster_->getImg() && hitMonster_->getImg()->isVisible())) return true;
    switch (tool.action) {
        case ToolAction::Place:
            placeOnMonster(tool);
            return false;
        case ToolAction::Shake:
            // STATE_PLACED makes TouchMove and TouchEnd ignore the rest of this drag, so lifting
            // the finger doesn't send the tool home.
            state_ = STATE_PLACED;
            post(notify::kItemTargetShake);
            MoveTarget(nullptr);
            onItemTrigger();
            return false;
        case ToolAction::Chooser:
            waitForChooser(tool);
            return true;
        case ToolAction::OpenView:
            // Going idle ends the drag here: TouchEnd does nothing when the finger lifts, and
            // zoomMoveCallback restores the scale and markers in its place.
            state_ = STATE_IDLE;
            MoveTarget(&ItemWidget::zoomMoveCallback);
            // Stored before the notification goes out, so that a screen opened by it can read the
            // scene.
            if (Player* p = player()) p->bacteriaScene = hitMonster_->getMonster().Flag;
            post(tool.screen == ToolScreen::ZoomView ? notify::kZoomFormOpen : notify::kBacteriaFormOpen);
            return true;
        case ToolAction::Rub:
            break;
    }
    // Set again on each move that touches a monster with hits remaining, so after a scored hit has
    // left STATE_RUBBED a continued rub can score once more.
    state_ = STATE_RUBBING;
    if (tool.waters) {
        // The water drops come on the side of the hand the shower touched.
        const float x = hitMonster_->convertToWorldSpace(Vec2::ZERO).x;
        post(notify::kItemTouchBeganHuaSa,
             x >= Director::getInstance()->getWinSize().width / 2 ? hitMonster_.get() : nullptr);
    }
    onItemHit();
    return true;
}

// Moves the tool onto the monster without TurnPos, so returning_ is not set; STATE_PLACED already
// keeps the drag away. The target is worked out in world space and then converted, because the
// monster and the picture may have different parents.
void ItemWidget::placeOnMonster(const ToolRow& tool) {
    state_ = STATE_PLACED;
    post(notify::kItemTargetTrigger);
    Vec2 world =
        hitMonster_->convertToWorldSpaceAR(Vec2::ZERO) + item_->ConfigPos + Vec2(tool.placedX, tool.placedY);
    Vec2 target = picture_->getParent() ? picture_->getParent()->convertToNodeSpace(world) : world;
    picture_->stopAllActions();
    picture_->runAction(EaseExponentialOut::create(MoveTo::create(0.5f, target)));
    if (armature_) {
        armature_->stopAllActions();
        armature_->runAction(EaseExponentialOut::create(MoveTo::create(0.5f, target)));
    }
    onItemTrigger();
}

// Hands over to a chooser screen while the tool flies to the monster. The hit isn't scored here
// but in bandAidEnd or shaBuEnd.
void ItemWidget::waitForChooser(const ToolRow& tool) {
    if (tool.chooserTip >= 0)
        if (Player* p = player()) p->tipItemIndex = tool.chooserTip;
    state_ = STATE_IDLE;
    post(tool.screen == ToolScreen::BandAidChooser ? notify::kItemTargetBandAid : notify::kItemTargetShaBu);
    MoveTarget(nullptr);
    onItemTrigger();
}

// Flies the tool to the monster it touched, shifted by the item's ConfigPos, and runs the callback
// on arrival. A null callback just ends the flight.
void ItemWidget::MoveTarget(void (ItemWidget::*callback)()) {
    if (!hitMonster_) return;
    Vec2 target = hitMonster_->convertToWorldSpaceAR(Vec2::ZERO);
    ui::ImageView* img = hitMonster_->getImg();
    if (toolRow(type_).action == ToolAction::Shake && img) {
        // The hair bends towards the shaker, which sits at its tip.
        const Size size = img->getContentSize();
        const Vec2 m = hitMonster_->convertToWorldSpace(Vec2::ZERO);
        const std::string& picture = hitMonster_->getMonster().Picture;
        // Tip and anchor belong together. For a picture anchored at its centre, moving the anchor
        // to a corner or edge and the position by the same half size leaves it in place and
        // changes only the point it turns about. A 40 x 60 "mao2.png" gets the tip (20, 30) and
        // the anchor (1, 1). For other pictures turn stays 0 and the tool goes to the monster's
        // own position.
        Vec2 tip;
        Vec2 anchor;
        float turn = 0;
        if (picture == "mao2.png") {
            tip = Vec2(size.width / 2, size.height / 2), anchor = Vec2(1, 1), turn = -60;
        } else if (picture == "mao1.png") {
            tip = Vec2(-size.width / 2, size.height / 2), anchor = Vec2(0, 1), turn = 60;
        } else if (picture == "mao3.png") {
            tip = Vec2(-size.width / 2, 0), anchor = Vec2(0, 0.5f), turn = 90;
        }
        if (turn != 0) {
            target = m + tip;
            img->setAnchorPoint(anchor);
            img->setPosition(img->getPosition() + tip);
            img->runAction(RotateBy::create(0.2f, turn));
        }
    }
    if (item_) target += item_->ConfigPos;
    if (toolRow(type_).monsterArrows) hideMonsterArrow();
    TurnPos(picture_->getParent() ? picture_->getParent()->convertToNodeSpace(target) : target, callback);
}

// Flies the picture and armature to a point in the parent's space. Stopping the actions first also
// drops an earlier flight's callback, so only the newest flight reports its arrival. The target
// and callback are stored for slideWithPage, which may have to aim the flight again.
void ItemWidget::TurnPos(const Vec2& target, void (ItemWidget::*callback)()) {
    if (!picture_) return;
    // A touch without any move has nothing to fly back from, so it lands without delay.
    const float duration = dragged_ ? 0.5f : 0.0f;
    returning_ = true;
    flightTarget_ = target;
    flightCallback_ = callback;
    picture_->stopAllActions();
    std::vector<FiniteTimeAction*> steps{EaseExponentialOut::create(MoveTo::create(duration, target)),
                                         CallFunc::create([this] { returning_ = false; })};
    if (callback) steps.push_back(CallFunc::create([this, callback] { (this->*callback)(); }));
    picture_->runAction(Sequence::create(steps));
    if (armature_) {
        armature_->stopAllActions();
        armature_->runAction(EaseExponentialOut::create(MoveTo::create(duration, target)));
    }
}

// Plays the trigger movement on arrival at the monster. One that is still playing is left to
// finish, and then the trigger sound is skipped too. Without the movement the still picture comes
// back.
void ItemWidget::onItemTrigger() {
    if (hasAnimation(item_, ITEM_ANI_TRIGGER) && armature_) {
        if (animationPlaying()) return;
        playMovement(ITEM_ANI_TRIGGER);
        int sound = soundOf(item_, ITEM_SOUND_TRIGGER);
        if (sound >= 0) SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound), false, false);
    } else {
        showPictureOnly();
    }
}

// Plays the hit movement with its sound and effect. TouchMove gets here again and again during a
// rub, so the checks at the top decide whether a new hit may start. An item without a hit movement
// shows its picture and scores nothing here.
void ItemWidget::onItemHit() {
    if (!hasAnimation(item_, ITEM_ANI_HIT) || !armature_) {
        showPictureOnly();
        return;
    }
    const ToolRow& tool = toolRow(type_);
    if (animationPlaying()) {
        if (!tool.rehitsWhilePlaying) return;
        // A rub that goes on keeps the hit movement going: the smoke scores
        // at the end of each loop, so starting it again would never score.
        if (armature_->getAnimation()->getCurrentMovementID() == movementOf(item_, ITEM_ANI_HIT)) return;
    }
    // The light's beam starts from a fresh armature every time.
    if (tool.effect == ToolHitEffect::Beam) replaceArmature();
    playMovement(ITEM_ANI_HIT);
    int sound = soundOf(item_, ITEM_SOUND_HIT);
    if (tool.effect != ToolHitEffect::Beam && sound >= 0)
        SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(sound), false, false);
    ui::ImageView* target = hitMonster_ ? hitMonster_->getImg() : nullptr;
    if (tool.effect == ToolHitEffect::Beam) {
        playOwnSound(lightSound_, SOUND_GUANGZHAO, true);
        if (target) target->runAction(FadeOut::create(5.0f));
    } else if (tool.effect == ToolHitEffect::Squash && target) {
        target->runAction(ScaleTo::create(0.2f, 0.0f));
    }
    addHitParticle();
    // Tools with hitsAtOnce score at the start of the movement; the rubbing case in
    // onMovementEvent leaves them out so the same rub doesn't count twice.
    if (tool.hitsAtOnce && hitMonster_ && item_) hitMonster_->onHitStart(this, item_->ProcessId, false);
}

// Builds the new armature first, so that a failure leaves the old one in use. Parent, position and
// visibility are read before the old one is removed, and its listener is cleared so it can't
// report to this slot any more.
void ItemWidget::replaceArmature() {
    Armature* fresh = buildArmature();
    if (!fresh) return;
    Node* parent = armature_->getParent() ? armature_->getParent() : picture_->getParent();
    Vec2 at = armature_->getPosition();
    bool shown = armature_->isVisible();
    armature_->getAnimation()->setMovementEventListener(nullptr);
    armature_->removeFromParent(true);
    armature_ = fresh;
    if (parent) parent->addChild(fresh, 10);
    fresh->setPosition(at);
    fresh->setVisible(shown);
}

void ItemWidget::addHitParticle() {
    const ToolParticle& burst = toolRow(type_).particle;
    if (!burst.file) return;
    const Size size = picture_->getContentSize();
    // Removes the burst left by an earlier hit, so repeated hits don't pile up particle nodes
    // under the picture.
    picture_->removeChildByTag(burst.tag, true);
    ParticleSystemQuad* particles = ParticleSystemQuad::create(burst.file);
    if (!particles) return;
    // The place is a fraction of the picture's size plus an offset: with a width of 80, fx of 0.5
    // and dx of 10, x is 50.
    particles->setPosition(Vec2(size.width * burst.fx + burst.dx, size.height * burst.fy + burst.dy));
    if (burst.mirrored) particles->setScaleX(-1);
    picture_->addChild(particles, 0, burst.tag);
}

// Turns the end of a movement into a hit, depending on state_. A rub let go before its movement
// ends has gone back to STATE_IDLE and scores nothing here. Events from an armature that has been
// replaced are dropped by the source test.
void ItemWidget::onMovementEvent(Armature* source, MovementEventType type) {
    if (source != armature_.get() || !item_) return;
    const int process = item_->ProcessId;
    const ToolRow& tool = toolRow(type_);
    if (type == MovementEventType::LOOP_COMPLETE) {
        if (tool.scoresAtLoopEnd && state_ == STATE_RUBBING) {
            if (hitMonster_) hitMonster_->onHitStart(this, process, false);
            // Leaving STATE_RUBBING limits scoring to one hit per loop. The next move that touches
            // a monster sets it again.
            state_ = STATE_RUBBED;
        }
        return;
    }
    if (type != MovementEventType::COMPLETE) return;
    switch (state_) {
        case STATE_TAPPED: {
            // The hit may take the monster off the screen and clear hitMonster_, so this reference
            // keeps it alive for the getRemaining call below.
            RefPtr<MonsterWidget> monster(hitMonster_);
            if (monster) monster->onHitStart(this, process, true);
            if (!monster || monster->getRemaining() <= 0) {
                post(notify::kItemTargetNormal);
            } else if (tool.effect == ToolHitEffect::Beam) {
                // The beam is over and the tool waits for the next tap.
                stopOwnSound(lightSound_);
            }
            state_ = STATE_IDLE;
            break;
        }
        case STATE_PLACED:
            // The tool has settled after its trigger movement, and the arrow now asks for a tap.
            if (tool.tapArrow) runTipAnimation(true);
            break;
        case STATE_RUBBING:
            if (hitMonster_ && !tool.hitsAtOnce) hitMonster_->onHitStart(this, process, false);
            state_ = STATE_RUBBED;
            break;
        default:
            break;
    }
}

// --- A tool sitting on its monster ---

void ItemWidget::TargetBegin() {
    if (!picture_) return;
    const ToolRow& tool = toolRow(type_);
    if (tool.tapArrow && arrow_) {
        arrow_->stopAllActions();
        arrow_->setVisible(false);
    }
    // Order matters twice here. keepsPlayingOnTap may take a hit off the monster, so it is asked
    // only while a movement plays. It also reads the state left by the previous tap, so
    // STATE_TAPPED is set afterwards. Stopping the movement lets onItemHit start afresh.
    if (armature_ && animationPlaying() && !keepsPlayingOnTap(tool.tap)) armature_->getAnimation()->stop();
    state_ = STATE_TAPPED;
    onItemHit();
}

// Says whether a tap leaves the running movement alone, and may change the monster's count as it
// does so. With 3 hits remaining a free hit leaves 2 and restarts the movement. With 1 remaining
// nothing is taken off: FreeHitElseKeep lets the movement run to its end, while FreeHitElseRestart
// starts it over.
bool ItemWidget::keepsPlayingOnTap(ToolTap tap) {
    const bool freeHit = tap == ToolTap::FreeHitElseRestart || tap == ToolTap::FreeHitElseKeep;
    if (freeHit && hitMonster_ && hitMonster_->getRemaining() >= 2) {
        // A tap during a running hit is a hit of its own, without an animation.
        hitMonster_->setRemaining(hitMonster_->getRemaining() - 1);
        return false;
    }
    if (tap == ToolTap::FreeHitElseKeep) return true;
    return tap == ToolTap::KeepIfTapped && state_ == STATE_TAPPED;
}

void ItemWidget::TargetMove() {}

// The finger lifts from a tool on its monster. While the hit still runs (STATE_TAPPED) the tool
// stays and may be marked finished early. Once onMovementEvent has made it idle, the tool flies
// home if the item is done or the monster has no hits remaining, and otherwise stays for another
// tap.
void ItemWidget::TargetEnd() {
    if (!picture_) return;
    if (state_ == STATE_TAPPED) {
        inPlace_ = true;
        const bool lastMonsterDone =
            monsters_.size() == 1 && monsters_.front()->isAniing() && monsters_.front()->getRemaining() == 0;
        if ((lastMonsterDone || useState_ == ITEM_USE_DONE) && !(star_ && star_->isVisible())) {
            markFinished();
            useState_ = ITEM_USE_DONE;
        }
    } else if (state_ == STATE_IDLE) {
        onItemRelease();
        if (useState_ == ITEM_USE_DONE)
            TurnPos(home_, &ItemWidget::setUserComplete);
        else if (hitMonster_ && hitMonster_->getRemaining() == 0)
            TurnPos(home_, &ItemWidget::onTargetHome);
        showPictureOnly();
    }
}

void ItemWidget::onTargetHome() {
    inPlace_ = false;
    // The monster may have been finished while the tool flew: the star
    // comes now rather than never.
    if (isFinished()) setUserComplete();
}

// Ends a drag and sends the tool home. The state check lets through only a tool that is held or
// rubbing, so one that was placed, or handed to another screen, stays out of this path.
void ItemWidget::TouchEnd() {
    if (!picture_ || (state_ != STATE_HELD && state_ != STATE_RUBBING && state_ != STATE_RUBBED)) return;
    state_ = STATE_IDLE;
    const ToolRow& tool = toolRow(type_);
    if (tool.action == ToolAction::OpenView) {
        picture_->setScale(1.0f);
        for (MonsterWidget* monster : monsters_) monster->runAnimation(false);
    }
    if (tool.waters) stopOwnSound(showerSound_);
    onItemRelease();
    showPictureOnly();
    TurnPos(home_, &ItemWidget::onReleaseHome);
}

// Runs when a released tool has landed. An awarded star is made opaque again, and otherwise
// setUserComplete tries to award it. The notice to hide the tips goes out only when the item isn't
// finished and no sole monster is still animating.
void ItemWidget::onReleaseHome() {
    const bool oneAnimating = hitMonster_ && monsters_.size() == 1 && monsters_.front()->isAniing();
    if (oneAnimating || isFinished()) {
        if (star_ && star_->isVisible())
            star_->setOpacity(255);
        else
            setUserComplete();
        return;
    }
    post(toolRow(type_).inZoomView ? notify::kHideItemTipsZoom : notify::kHideItemTips);
}

// The release movement plays only when nothing else is running. The slot's own sounds stop in
// either case, which ends looping ones.
void ItemWidget::onItemRelease() {
    if (hasAnimation(item_, ITEM_ANI_RELEASE) && armature_ && !animationPlaying())
        playMovement(ITEM_ANI_RELEASE);
    stopOwnSounds();
}

// --- Finishing ---

void ItemWidget::removeHitMonster(MonsterWidget* monster) {
    if (!monster) return;
    // The list, the parent and hitMonster_ may all let go of the monster below, while record still
    // refers into it.
    RefPtr<MonsterWidget> keep(monster);
    if (PlayerControl* face = patient()) face->setExpression(EXPRESSION_HAPPY);
    const Monster& record = monster->getMonster();
    if (MonsterList* list = monsterList())
        list->removeMonster(static_cast<EGameMonsterScene>(record.SceneID),
                            static_cast<EGameMonsterType>(record.Type), record.ID);
    monster->removeFromParent(true);
    dropMonster(monster);
    if (toolRow(type_).waters) {
        Player* p = player();
        bool female = p && roleHasFemaleVoice(p->currentRole);
        SoundManage::getInstance()->playSound(female ? SOUND_EFFECT_KAIXIN_WOMAN : SOUND_EFFECT_KAIXIN_MAN,
                                              false, false);
    }
    if (monsters_.empty()) {
        // The player's record must be set first, because setUserComplete asks isFinished. A tool
        // away from home gets no star from that call; TouchEnd then flies a held one back, and the
        // landing tries again.
        markFinished();
        useState_ = ITEM_USE_DONE;
        setUserComplete();
        TouchEnd();
    }
}

// Awards the star once, and only with the item finished and the tool at rest. Callers may
// therefore call it at any time: too early or a second time it just returns, though inPlace_ is
// cleared in any case.
void ItemWidget::setUserComplete() {
    inPlace_ = false;
    if (!picture_ || !star_ || star_->isVisible() || !isFinished()) return;
    // Such a tool disappears instead of getting a star, so its star stays invisible.
    if (toolRow(type_).hidesWhenFinished) {
        picture_->setVisible(false);
        if (armature_) armature_->setVisible(false);
        return;
    }
    if (picture_->getPosition() != home_) return;
    star_->setVisible(true);
    star_->setOpacity(255);
    star_->stopAllActions();
    // Starts 100 to the right and 200 above its place and moves by the opposite amount, ending
    // exactly at starRest_.
    star_->setPosition(starRest_ + Vec2(100, 200));
    star_->runAction(MoveBy::create(0.2f, Vec2(-100, -200)));
    if (PlayerControl* face = patient()) {
        face->runRoleAnimation(EXPRESSION_HAPPY);
        face->playSoundByType(EXPRESSION_HAPPY);
    }
}

bool ItemWidget::isFinished() const {
    Player* p = player();
    return p && p->getItemUse(type_) == ITEM_USE_DONE;
}

void ItemWidget::markFinished() {
    if (Player* p = player()) p->setItemUse(type_, ITEM_USE_DONE);
}

// --- Side screens ---

void ItemWidget::bandAidEnd() {
    if (hitMonster_ && item_) hitMonster_->onHitStart(this, item_->ProcessId, false);
    moveUp();
}

void ItemWidget::shaBuEnd() { bandAidEnd(); }

void ItemWidget::moveUp() {
    if (!picture_) return;
    picture_->setPosition(home_ - Vec2(0, 200));
    if (armature_) armature_->setPosition(home_ + Vec2(0, 200));
    showPictureOnly();
    // No callback, so this landing neither awards a star nor sends the notice to hide the tips.
    TurnPos(home_, nullptr);
}

void ItemWidget::zoomMoveCallback() {
    // The side view is up: the magnifier or microscope goes back to its
    // resting look, or its picture would stay enlarged and see-through over
    // its place, and a page later over another tool, taking its touches.
    picture_->setScale(1.0f);
    for (MonsterWidget* monster : monsters_) monster->runAnimation(false);
    showPictureOnly();
    // Must follow showPictureOnly, which has just made the star transparent.
    if (star_ && isFinished()) star_->setOpacity(255);
    TurnPos(home_, nullptr);
}

// Removes the touched marker as removeHitMonster does, but finishes quietly: no flight and no
// star. With the item marked done, the star comes when a later drag of the tool ends at home.
void ItemWidget::removeDingWei() {
    if (!hitMonster_) return;
    RefPtr<MonsterWidget> marker(hitMonster_);
    if (PlayerControl* face = patient()) face->setExpression(EXPRESSION_HAPPY);
    const Monster& record = marker->getMonster();
    if (MonsterList* list = monsterList())
        list->removeMonster(static_cast<EGameMonsterScene>(record.SceneID),
                            static_cast<EGameMonsterType>(record.Type), record.ID);
    marker->removeFromParent(true);
    dropMonster(marker);
    hitMonster_ = nullptr;
    if (monsters_.empty()) {
        markFinished();
        useState_ = ITEM_USE_DONE;
    }
}

// Shifts the resting place with the tray page. A flight towards the old home is aimed at the new
// one with its callback kept, while a flight to a monster goes on unchanged. A tool at a monster
// or in use doesn't move; only its home does, for the later return.
void ItemWidget::slideWithPage(float dx, float seconds) {
    if (!picture_) return;
    const Vec2 oldHome = home_;
    home_.x += dx;
    if (returning_) {
        if (flightTarget_ == oldHome) TurnPos(home_, flightCallback_);
        return;
    }
    if (inPlace_ || state_ != STATE_IDLE) return;
    picture_->runAction(MoveBy::create(seconds, Vec2(dx, 0)));
    if (armature_ && armature_->isVisible()) armature_->runAction(MoveBy::create(seconds, Vec2(dx, 0)));
}

// --- Hints ---

void ItemWidget::placeArrowAtRest() {
    if (!arrow_ || !picture_) return;
    const Size size = picture_->getContentSize();
    if (toolRow(type_).tapArrow)
        arrow_->setPosition(Vec2(0, size.height / 2));
    else
        arrow_->setPosition(Vec2(size.width * 1.2f, size.height * 1.5f));
}

bool ItemWidget::arrowPastRightEdge() const {
    // Where the slot lies on its own page, shown or not: the tray may be
    // turned to it after the arrow appears.
    const float width = Director::getInstance()->getWinSize().width;
    // The second fmod handles places left of the first page. With a width of 640, a home at -100
    // gives -100, then 540, and stays 540; one at 1500 gives 220.
    const float pageX = std::fmod(std::fmod(home_.x, width) + width, width);
    const float left = pageX - picture_->getContentSize().width * picture_->getAnchorPoint().x;
    return left + arrow_->getBoundingBox().getMaxX() > width;
}

void ItemWidget::showTips() {
    if (!arrow_) return;
    arrow_->setVisible(true);
    // A bounce already running is left alone. Repositioning the arrow or adding a second bounce in
    // the middle of one would shift it from its place.
    if (arrow_->getActionByTag(kArrowActionTag)) return;
    // The arrow points down at the tool from its top right, or from its top
    // left when the right would be off the window (the tray's last slot).
    float side = 1;
    if (!toolRow(type_).tapArrow && arrowPastRightEdge()) {
        side = -1;
        const Size size = picture_->getContentSize();
        arrow_->setPosition(Vec2(-size.width * 0.2f, size.height * 1.5f));
        arrow_->setRotation(135);
    }
    // Both halves move by opposite amounts, so the arrow comes back to its start after each round.
    // With side at -1 the sideways part is mirrored to suit an arrow on the left.
    auto* out = Spawn::create(MoveBy::create(0.2f, Vec2(-30 * side, -40)), ScaleTo::create(0.2f, 0.8f));
    auto* back = Spawn::create(MoveBy::create(0.2f, Vec2(30 * side, 40)), ScaleTo::create(0.2f, 1.0f));
    Action* bounce = RepeatForever::create(Sequence::create(out, back));
    bounce->setTag(kArrowActionTag);
    arrow_->runAction(bounce);
}

void ItemWidget::hideTips() {
    if (!arrow_) return;
    arrow_->setVisible(false);
    // The bounce may be cut off halfway or have run on the left side, so scale, rotation and
    // position are all put back for the next showTips.
    arrow_->stopAllActions();
    arrow_->setScale(1.0f);
    if (!toolRow(type_).tapArrow) arrow_->setRotation(-135);
    placeArrowAtRest();
}

// Points at a tool that waits for a tap. The arrow glides down by half the picture's height and
// jumps back in a move of zero length, so each round lasts half a second.
void ItemWidget::runTipAnimation(bool on) {
    if (!arrow_ || !picture_) return;
    arrow_->stopAllActions();
    if (!on) {
        arrow_->setVisible(false);
        return;
    }
    const float half = picture_->getContentSize().height / 2;
    arrow_->setVisible(true);
    arrow_->setRotation(0);
    arrow_->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.2f), MoveBy::create(0.3f, Vec2(0, -half)), MoveBy::create(0.0f, Vec2(0, half)))));
}

// Gives each monster that has a picture a bouncing arrow. The arrow is found again by its tag, so
// repeated calls reuse it, and one that is already bouncing isn't given a second bounce.
void ItemWidget::showMonsterArrow() {
    for (MonsterWidget* monster : monsters_) {
        ui::ImageView* img = monster->getImg();
        if (!img) continue;
        const Size size = img->getContentSize();
        auto* arrow = dynamic_cast<ui::ImageView*>(img->getChildByTag(kMonsterArrowTag));
        if (!arrow) {
            arrow = ui::ImageView::create("Ani_jiantou.png", ui::TextureResType::PLIST);
            if (!arrow) continue;
            arrow->setTag(kMonsterArrowTag);
            arrow->setPosition(Vec2(size.width / 2, size.height + 80));
            arrow->setRotation(180);
            arrow->setCascadeOpacityEnabled(false);
            arrow->setOpacity(255);
            img->addChild(arrow);
        }
        arrow->setVisible(true);
        arrow->setScale(0.75f);
        if (arrow->getActionByTag(kMonsterArrowActionTag)) continue;
        auto* down = Spawn::create(MoveBy::create(0.2f, Vec2(0, -40)), ScaleTo::create(0.2f, 0.55f));
        auto* up = Spawn::create(MoveBy::create(0.2f, Vec2(0, 40)), ScaleTo::create(0.2f, 0.75f));
        Action* bounce = RepeatForever::create(Sequence::create(down, up));
        bounce->setTag(kMonsterArrowActionTag);
        arrow->runAction(bounce);
    }
}

void ItemWidget::hideMonsterArrow() {
    for (MonsterWidget* monster : monsters_) {
        ui::ImageView* img = monster->getImg();
        if (!img) continue;
        Node* arrow = img->getChildByTag(kMonsterArrowTag);
        if (!arrow || !arrow->isVisible()) continue;
        arrow->setVisible(false);
        arrow->stopAllActions();
        arrow->setPosition(Vec2(img->getContentSize().width / 2, img->getContentSize().height + 60));
    }
}

// --- Small helpers ---

void ItemWidget::showPictureOnly() {
    setPictureOpacity(255);
    if (star_) star_->setOpacity(0);
    if (armature_) armature_->setVisible(false);
}

void ItemWidget::setPictureOpacity(uint8_t opacity) {
    // Only the picture's own image goes transparent: the particles, star and
    // arrows it carries stay visible while the animation stands in for it.
    if (picture_ && picture_->getRenderer()) picture_->getRenderer()->setOpacity(opacity);
}

uint8_t ItemWidget::getPictureOpacity() const {
    return picture_ && picture_->getRenderer() ? picture_->getRenderer()->getOpacity() : 0;
}

bool ItemWidget::animationPlaying() const { return armature_ && armature_->getAnimation()->isPlaying(); }

void ItemWidget::playMovement(EItemAniType ani) {
    if (armature_) armature_->getAnimation()->play(movementOf(item_, ani));
}

// Stops the sound already held in this handle before replacing it, or a looping one would play on
// with nothing left to stop it by.
void ItemWidget::playOwnSound(unsigned int& handle, int soundId, bool loop) {
    stopOwnSound(handle);
    handle = SoundManage::getInstance()->playOwnedSound(static_cast<RES_SOUND_ID>(soundId), loop);
}

// A handle of 0 means no sound is held, so stopping twice does no harm.
void ItemWidget::stopOwnSound(unsigned int& handle) {
    if (handle != 0) SoundManage::getInstance()->stopOwnedSound(handle);
    handle = 0;
}

void ItemWidget::stopOwnSounds() {
    stopOwnSound(touchSound_);
    stopOwnSound(showerSound_);
    stopOwnSound(lightSound_);
}
