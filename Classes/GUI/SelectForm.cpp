/*
 * Lets the child turn a carousel of three cards and pick a patient. The cards never change roles
 * for good: a turn first moves currentRole on, then slides the cards towards their neighbours'
 * places, and at the end RefreshRoles() puts them back at rest with the pictures of the new roles.
 * `turning` is set for that time and makes the arrows, swipes and card touches wait. A pick runs
 * its own animation, stores the role in the player and switches to the game scene. A tap on a
 * locked card is answered with a hint towards a role that is open.
 */
#include "Classes/GUI/SelectForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/Entity/Role.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Select.json";
// The order must match the ROLE_INDEX values, because the names, `roles` and `locks` are read with
// the same index.
constexpr const char* kCardNames[SelectForm::ROLE_INDEX_COUNT] = {"Image_front", "Image_current",
                                                                  "Image_next"};
const Color3B kSideColor(128, 128, 128);
constexpr float kSideScale = 0.7f;

}  // namespace

SelectForm::SelectForm() : Form(WND_SELECT) {}

bool SelectForm::init() {
    if (!Form::init()) return false;

    const Size win = Director::getInstance()->getWinSize();
    auto* background = ui::ImageView::create("game_bg.png", ui::TextureResType::PLIST);
    background->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    background->setScale(SCALE_W, SCALE_H);
    addChild(background, 0);

    // Without its layout the screen shows its background and the banner
    // strip; every lookup below then finds nothing.
    if (loadRootLayout(kLayoutFile, "the carousel")) reorderChild(rootLayout, 1);

    addBannerStrip();
    LumJni::getInstance()->showBannerAD();

    if (ui::Widget* back = ui::Helper::seekWidgetByName(rootLayout, "Button_return")) {
        back->addTouchEventListener(touchHandler(&SelectForm::onReturnButtonClicked));
        back->setPositionY(back->getPositionY() * SCALE_H);
    } else if (rootLayout) {
        log("%s: no widget \"Button_return\"; the selection has no way back but the back key", kLayoutFile);
    }

    panel = dynamic_cast<ui::Layout*>(ui::Helper::seekWidgetByName(rootLayout, "Panel_panel"));
    if (!panel && rootLayout) log("%s: no panel \"Panel_panel\"; the carousel is missing", kLayoutFile);
    shade = findWidgetIn(panel, "Image_shade", Stretch::kBoth);
    ui::Widget* rolesWidget = ui::Helper::seekWidgetByName(panel, "Panel_roles");
    for (int i = 0; i < ROLE_INDEX_COUNT; ++i) {
        ui::Widget* card = findWidgetIn(rolesWidget, kCardNames[i], Stretch::kBoth);
        // The card's position at this moment becomes its rest position, the point from which turns
        // start and to which they return. A missing card is kept as null and skipped wherever
        // cards are used.
        roles[i].setWidget(card, true);
        locks[i] = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(card, "Image_lock"));
        if (card) card->addTouchEventListener(touchHandler(&SelectForm::onRoleSelectBtnClick));
    }
    if ((leftButton = findWidgetIn(panel, "Button_left", Stretch::kBoth)))
        leftButton->addTouchEventListener(touchHandler(&SelectForm::onLeftBtnClick));
    if ((rightButton = findWidgetIn(panel, "Button_right", Stretch::kBoth)))
        rightButton->addTouchEventListener(touchHandler(&SelectForm::onRightBtnClick));
    // Noted while no action moves the arrows; nudgeArrow() starts from these positions.
    if (leftButton) leftRest_ = leftButton->getPosition();
    if (rightButton) rightRest_ = rightButton->getPosition();
    rolesPanel.setWidget(rolesWidget, true);

    RefreshData();
    return true;
}

// Null when there is no player, no role list or no such record; callers have to check.
Role* SelectForm::findRole(int role) const {
    Player* owner = player();
    Role* record = owner && owner->getRoleList() ? owner->getRoleList()->getRoleByID(role) : nullptr;
    if (!record) log("Config/Role.json: no role %d; its card keeps its picture and cannot be picked", role);
    return record;
}

bool SelectForm::isLocked(int role) const {
    Role* record = findRole(role);
    // A role without a record counts as locked, so it can never be picked.
    return !record || record->Lock;
}

void SelectForm::RefreshData() {
    auto* dispatcher = EventDispatcher::getInstance();
    // The earlier listener is taken off first; otherwise a second call would leave two of them
    // answering each touch.
    if (panelListener_) dispatcher->removeEventListener(panelListener_.get());
    panelListener_ = EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so the arrows and cards under the finger can still receive them.
    panelListener_->setSwallowTouches(false);
    panelListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBeginListener(t, e); };
    panelListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoveListener(t, e); };
    panelListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEndListener(t, e); };
    if (panel) dispatcher->addEventListenerWithSceneGraphPriority(panelListener_.get(), panel);

    // A stored role outside the carousel (never written by the game) starts on the first one.
    int stored = player() ? player()->currentRole : ROLE_BOY;
    stored = stored >= 0 && stored < ROLE_COUNT ? stored : ROLE_BOY;
    // The well-done screen's next asks for the patient after the one just
    // played; a child who skipped part of the treatment finds it still
    // locked, and a locked card in the middle would leave nothing to tap.
    currentRole = static_cast<EGameRoleType>(pickableFrom(stored));
    RefreshRoles();
}

// Tries the role itself, then the ones before it, one full round at most. If nothing is open it
// returns the role it was given, so a caller that passed a locked role can tell by comparing.
int SelectForm::pickableFrom(int role) const {
    int at = role;
    for (int step = 0; step < ROLE_COUNT; ++step, at = previousRole(at))
        if (!isLocked(at)) return at;
    return role;
}

void SelectForm::showRole(EUIRoleIndexType index, int role, bool middle) {
    ui::Widget* card = roles[index].widget();
    if (!card) return;
    roles[index].GoInitialPos();
    Role* record = findRole(role);
    bool locked = !record || record->Lock;
    if (auto* image = dynamic_cast<ui::ImageView*>(card); image && record)
        image->loadTexture(middle ? record->CheckImg : record->unCheckImg, ui::TextureResType::PLIST);
    // Only an unlocked middle card takes touches itself; taps on the other cards are judged by
    // onTouchEndListener().
    card->setEnabled(middle && !locked);
    card->setColor(middle ? Color3B::WHITE : kSideColor);
    card->setScale(middle ? 1.0f : kSideScale);
    if (locks[index]) locks[index]->setVisible(locked);
}

// Sets the resting state for currentRole. It runs at the start and at the end of each turn, so it
// has to undo whatever the turn's actions left behind.
void SelectForm::RefreshRoles() {
    if (shade) {
        // The turn's fade may not have finished, so it is stopped and the shade made fully opaque
        // again.
        shade->stopAllActions();
        shade->setOpacity(255);
    }
    showRole(ROLE_INDEX_FRONT, getPreRoleType(currentRole), false);
    showRole(ROLE_INDEX_CURRENT, currentRole, true);
    // The middle card hops and its shadow shrinks under it, in step.
    JeteNode3(roles[ROLE_INDEX_CURRENT].widget(), 20, 0.8f, true, 1.0f);
    JeteNode3Scale(shade, 1.0f, 0.8f, 0.8f, true, 1.0f);
    showRole(ROLE_INDEX_NEXT, getNextRoleType(currentRole), false);
    // Input is accepted again only now that the cards match currentRole.
    turning = false;
}

// Left is the way the cards move: the next role comes in from the right. currentRole changes
// before the animation, so until RefreshRoles() the cards still show the old roles, and `turning`
// keeps touches from being matched to them.
void SelectForm::HandleArrowLeft() {
    currentRole = getNextRoleType(currentRole);
    turn(true);
}

void SelectForm::HandleArrowRight() {
    currentRole = getPreRoleType(currentRole);
    turn(false);
}

void SelectForm::turn(bool toLeft) {
    playSound(SOUND_BUTTON);
    turning = true;
    // The card coming into the middle grows and brightens; the others shrink and grey.
    WidgetTurnEffect(ROLE_INDEX_FRONT, toLeft, !toLeft);
    WidgetTurnEffect(ROLE_INDEX_CURRENT, toLeft, false);
    WidgetTurnEffect(ROLE_INDEX_NEXT, toLeft, toLeft);
    if (shade) shade->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f)));
    nudgeArrow(toLeft ? leftButton : rightButton, toLeft ? -20.0f : 20.0f, 0.25f, 1);
}

// `half` is the time of one way, so two nudges with 0.15 take 0.6 seconds. Each ends where it
// began, since the second move cancels the first.
void SelectForm::nudgeArrow(ui::Widget* arrow, float dx, float half, int times) {
    if (!arrow) return;
    // From its rest position, so nudges that overlap never walk it away.
    arrow->stopActionByTag(kArrowNudgeTag);
    arrow->setPosition(arrow == leftButton ? leftRest_ : rightRest_);
    Action* nudge = Repeat::create(
        Sequence::create(MoveBy::create(half, Vec2(dx, 0)), MoveBy::create(half, Vec2(-dx, 0))), times);
    nudge->setTag(kArrowNudgeTag);
    arrow->runAction(nudge);
}

void SelectForm::WidgetTurnEffect(int index, bool toLeft, bool highlight) {
    if (index < 0 || index >= ROLE_INDEX_COUNT) return;
    ui::Widget* card = roles[index].widget();
    if (!card) return;
    const Vec2 r0 = roles[ROLE_INDEX_FRONT].getInitialPos();
    const Vec2 r1 = roles[ROLE_INDEX_CURRENT].getInitialPos();
    const Vec2 r2 = roles[ROLE_INDEX_NEXT].getInitialPos();
    // Each card takes its neighbour's place; the one leaving the view moves
    // on by one spacing and keeps its height.
    Vec2 offset;
    // With rest positions at x 100, 300 and 500, a turn to the left moves each card by -200: the
    // front card leaves to -100, the middle one goes to 100 and the next one to 300. A turn to the
    // right moves each by +200, and the last card leaves to 700.
    switch (index) {
        case ROLE_INDEX_FRONT:
            offset = toLeft ? Vec2(r0.x - r1.x, 0) : r1 - r0;
            break;
        case ROLE_INDEX_CURRENT:
            offset = toLeft ? r0 - r1 : r2 - r1;
            break;
        default:
            offset = toLeft ? r1 - r2 : Vec2(r2.x - r1.x, 0);
            break;
    }
    // The hop or an earlier move may have left the card off its place. MoveBy is relative, so the
    // card must start from rest to land exactly on its neighbour's position.
    card->stopAllActions();
    roles[index].GoInitialPos();
    // Every card that exists ends with RefreshRoles(), so the turn is completed even if one of the
    // others is missing.
    card->runAction(
        Sequence::create(Spawn::create(MoveBy::create(kTurnDuration, offset),
                                       ScaleTo::create(kTurnDuration, highlight ? 1.0f : kSideScale),
                                       TintTo::create(0.1f, highlight ? Color3B::WHITE : kSideColor)),
                         CallFunc::create([this] { RefreshRoles(); })));
}

// The left arrow brings the role before, which means the cards move right.
void SelectForm::onLeftBtnClick(Ref*, TouchType type) {
    if (type == TouchType::ENDED && !turning) HandleArrowRight();
}

void SelectForm::onRightBtnClick(Ref*, TouchType type) {
    if (type == TouchType::ENDED && !turning) HandleArrowLeft();
}

// Returning true claims the touch; without it the move and end callbacks would not be called.
bool SelectForm::onTouchBeginListener(Touch*, Event*) { return true; }

void SelectForm::onTouchMoveListener(Touch* touch, Event*) {
    if (turning) return;
    // This is the distance since the previous move event, not since the start, so a quick flick
    // turns the carousel and a slow drag does not. Drags on the middle card are also measured from
    // their start in onRoleSelectBtnClick(); whichever handler turns first sets `turning`, and the
    // other then ignores the move.
    float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (dx < -kSwipeThreshold)
        HandleArrowLeft();
    else if (dx > kSwipeThreshold)
        HandleArrowRight();
}

void SelectForm::onTouchEndListener(Touch* touch, Event*) {
    // A locked card takes no touch of its own; a tap on it ends here.
    if (turning || touch->getLocation().distance(touch->getStartLocation()) > kTapSlop) return;
    EUIRoleIndexType index = cardAt(touch->getLocation());
    // A tap counts only if it began and ended on the same card; ROLE_INDEX_COUNT stands for no
    // card.
    if (index == ROLE_INDEX_COUNT || cardAt(touch->getStartLocation()) != index) return;
    int role = roleOnCard(index);
    // An open card at the side gets no answer here, and an open middle card has its own touch
    // handler.
    if (isLocked(role)) answerLockedCard(index, role);
}

SelectForm::EUIRoleIndexType SelectForm::cardAt(const Vec2& worldPoint) const {
    // The middle card is drawn over the side ones where they meet.
    for (EUIRoleIndexType index : {ROLE_INDEX_CURRENT, ROLE_INDEX_FRONT, ROLE_INDEX_NEXT}) {
        ui::Widget* card = roles[index].widget();
        if (card && card->isVisible() && card->hitTest(worldPoint)) return index;
    }
    return ROLE_INDEX_COUNT;
}

// Must give the same roles as RefreshRoles() puts on the cards.
int SelectForm::roleOnCard(EUIRoleIndexType index) const {
    switch (index) {
        case ROLE_INDEX_FRONT:
            return getPreRoleType(currentRole);
        case ROLE_INDEX_NEXT:
            return getNextRoleType(currentRole);
        default:
            return currentRole;
    }
}

void SelectForm::answerLockedCard(EUIRoleIndexType index, int role) {
    playSound(SOUND_NOT_YET);
    if (ui::ImageView* lock = locks[index]) {
        // A second tap during the wiggle starts it afresh from upright instead of adding to the
        // tilt.
        lock->stopActionByTag(kLockWiggleTag);
        lock->setRotation(0);
        Action* wiggle = Sequence::create(RotateTo::create(0.08f, -16), RotateTo::create(0.14f, 14),
                                          RotateTo::create(0.12f, -10), RotateTo::create(0.1f, 6),
                                          RotateTo::create(0.08f, 0));
        wiggle->setTag(kLockWiggleTag);
        lock->runAction(wiggle);
    }
    // Show the way to the patient to treat first: each treatment opens the
    // patient after it, so that is the nearest open one before this. The
    // shorter way round the carousel; backwards on a tie.
    int target = pickableFrom(role);
    // The role is locked, so getting it back means that no role is open and there is no way to
    // show.
    if (target == role) return;
    // Steps from the middle role to the target each way round. Adding ROLE_COUNT keeps the left
    // side of % from going negative: with 8 roles, the middle at 1 and the target at 6, back is (1
    // - 6 + 8) % 8 = 3 and forward is 5, so the left arrow is nudged.
    int back = (currentRole - target + ROLE_COUNT) % ROLE_COUNT;
    int forward = (target - currentRole + ROLE_COUNT) % ROLE_COUNT;
    // The open patient is already in the middle, so the card itself bobs instead of an arrow.
    if (back == 0) {
        if (ui::Widget* middle = roles[ROLE_INDEX_CURRENT].widget()) {
            middle->stopActionByTag(kCardBobTag);
            middle->setScale(1.0f);
            Action* bob = Sequence::create(ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.18f, 1.0f),
                                           ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.18f, 1.0f));
            bob->setTag(kCardBobTag);
            middle->runAction(bob);
        }
    } else if (back <= forward) {
        nudgeArrow(leftButton, -20.0f, 0.15f, 2);  // the left arrow shows the roles before
    } else {
        nudgeArrow(rightButton, 20.0f, 0.15f, 2);
    }
}

// Handles press, drag and release on a card. init() registers it on the cards alone, which is what
// makes the cast of the sender valid.
void SelectForm::onRoleSelectBtnClick(Ref* sender, TouchType type) {
    if (turning) return;
    auto* card = static_cast<ui::Widget*>(sender);
    ui::Widget* middle = roles[ROLE_INDEX_CURRENT].widget();
    if (!middle) return;
    switch (type) {
        case TouchType::BEGAN:
            touchReference = card->getTouchBeganPosition();
            // The pressed look; each way out of the touch that does not pick the role sets the
            // scale back to 1.0.
            middle->setScale(0.9f);
            break;
        case TouchType::MOVED: {
            Vec2 at = card->getTouchMovePosition();
            float dx = at.x - touchReference.x;
            if (dx < -kDragThreshold || dx > kDragThreshold) {
                middle->setScale(1.0f);
                if (dx < 0)
                    HandleArrowLeft();
                else
                    HandleArrowRight();
                // The next turn is measured from here, so one long drag can turn the carousel
                // again once this turn is over.
                touchReference = at;
            }
            break;
        }
        case TouchType::CANCELED:
            middle->setScale(1.0f);
            break;
        case TouchType::ENDED:
            // A drag that turned a locked role into the middle still ends on
            // this card; a locked role is never picked.
            if (isLocked(currentRole))
                middle->setScale(1.0f);
            else
                pickMiddleRole();
            break;
    }
}

// Expects an unlocked role in the middle; the caller has checked that.
void SelectForm::pickMiddleRole() {
    ui::Widget* middle = roles[ROLE_INDEX_CURRENT].widget();
    if (!middle) {
        log("%s: no widget \"%s\"; there is no middle card to pick", kLayoutFile,
            kCardNames[ROLE_INDEX_CURRENT]);
        return;
    }
    // Nothing on this path clears it again, so the carousel stays still until the scene changes.
    turning = true;
    playSound(roleHasFemaleVoice(currentRole) ? SOUND_EFFECT_KAIXIN_WOMAN : SOUND_EFFECT_KAIXIN_MAN);
    playSound(SOUND_SELECT_ROLE);
    if (Role* record = findRole(currentRole); record && dynamic_cast<ui::ImageView*>(middle))
        static_cast<ui::ImageView*>(middle)->loadTexture(record->unCheckImg, ui::TextureResType::PLIST);
    // Ends the hop, which would otherwise run on alongside the scaling below.
    middle->stopAllActions();
    FadeOutNode(leftButton, 0.2f, nullptr);
    FadeOutNode(rightButton, 0.2f, nullptr);
    for (int side : {ROLE_INDEX_FRONT, ROLE_INDEX_NEXT}) {
        if (ui::Widget* other = roles[side].widget())
            other->runAction(Spawn::create(EaseExponentialIn::create(ScaleTo::create(0.5f, 0.2f)),
                                           FadeTo::create(0.5f, 128)));
    }
    // The card jumps to 1.2, holds for 0.3 seconds and bounces back to 1.0 in 0.7, so
    // RoleSelectComplete() runs after one second. The side cards need 0.5 and are done by then.
    middle->setScale(1.2f);
    middle->runAction(Sequence::create(DelayTime::create(0.3f),
                                       EaseBounceOut::create(ScaleTo::create(0.7f, 1.0f)),
                                       CallFunc::create([this] { RoleSelectComplete(); })));
    middle->setEnabled(false);
    middle->removeChildByTag(kSelectParticleTag);
    // Decoration only: if the particle file cannot be loaded, the pick goes on without it.
    if (auto* sparkle = ParticleSystemQuad::create("Particles/select.plist")) {
        const Size& size = middle->getContentSize();
        sparkle->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        middle->addChild(sparkle, 0, kSelectParticleTag);
    }
    for (const RoleWidget& role : roles)
        if (role.widget()) role.widget()->setTouchEnabled(false);
    // The panel's listener is separate from the widgets' touch flags and has to be switched off by
    // itself.
    if (panelListener_) panelListener_->setEnabled(false);
    if (leftButton) leftButton->setTouchEnabled(false);
    if (rightButton) rightButton->setTouchEnabled(false);
}

void SelectForm::RoleSelectComplete() {
    // Stored before the status change, so that code run by the change already finds the new role.
    if (Player* owner = player()) owner->currentRole = currentRole;
    Mendora::getInstance()->onStatusChanged(SCENE_GAME);
}

// Goes home without storing currentRole, so turning the carousel alone does not alter the player's
// role.
void SelectForm::onReturnButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    Mendora::getInstance()->onStatusChanged(SCENE_HOME);
}
