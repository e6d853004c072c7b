/*
 * Gives the forms their common ground: a slot in UIManager, key handling, layout lookup, a touch
 * cover and ready-made animations. The constructor takes the slot and starts listening for keys,
 * init records the class name, and the destructor undoes the registrations. loadRootLayout comes
 * before the widget lookups and before coverWindow, which both work on rootLayout. A back key is
 * answered according to the current scene, and in the game it leads to the go-home question or
 * closes an open dialog. The animations build a list of steps and run it as one sequence on the
 * node, with a callback, if given, as the last step.
 */
#include "Classes/GUI/Form.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle hands out a buffer from malloc, hence free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

// Runs `steps` as one sequence on `node`.
void runSequence(Node* node, const std::vector<FiniteTimeAction*>& steps) {
    // The callers pass at least one step; a single one runs without a sequence around it.
    if (steps.size() == 1)
        node->runAction(steps.front());
    else
        node->runAction(Sequence::create(steps));
}

// Stops the node's actions, waits `delay`, then moves it (the MoveTo family).
void moveAfter(Node* node, float delay, FiniteTimeAction* move) {
    // A move still under way would go on changing the position alongside the new one.
    node->stopAllActions();
    node->runAction(Sequence::create(DelayTime::create(delay), move));
}

// `cycle` once, or for ever.
void runRepeating(Node* node, ActionInterval* cycle, bool repeat) {
    node->runAction(repeat ? static_cast<Action*>(RepeatForever::create(cycle)) : cycle);
}

// The elastic appear and disappear: shown at `startScale`, then a wait when
// `delay` is positive, the bounce, and the callback when there is one.
void runElastic(Node* node, float startScale, FiniteTimeAction* bounce, std::function<void()> callback,
                float delay) {
    node->stopAllActions();
    node->setVisible(true);
    // Set before the wait, so during the delay an appearing node (0) stays unseen and a
    // disappearing one (1) keeps its full size.
    node->setScale(startScale);
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(bounce);
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    runSequence(node, steps);
}

}  // namespace

Form::Form(WINDOW_ID id) : windowId(id) {
    // The slot is taken before init runs, so findForm can already find the form; if init fails,
    // the destructor gives the slot back.
    UIManager::getInstance()->createForm(windowId, this);
    setKeyboardEnabled(true);
}

Form::~Form() {
    // Observers and listeners refer to this object, so they have to be gone before it is.
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (touchGuard_) EventDispatcher::getInstance()->removeEventListener(touchGuard_.get());
    // The slot is emptied even when a newer form of the same kind holds it:
    // with two dialogs open, closing the first frees the slot.
    UIManager::getInstance()->releaseForm(windowId);
    setKeyboardEnabled(false);
    if (Trace::enabled()) Trace::event("form-close", "%d %s", static_cast<int>(windowId), className_.c_str());
}

bool Form::init() {
    if (!Layer::init()) return false;
    // Asked here and not in the constructor, where typeid would still say Form. The destructor,
    // where the derived part is gone too, uses the stored name for the same reason.
    className_ = demangledName(typeid(*this));
    if (Trace::enabled()) Trace::event("form-open", "%d %s", static_cast<int>(windowId), className_.c_str());
    return true;
}

void Form::onEnter() { Layer::onEnter(); }

void Form::onExit() { Layer::onExit(); }

void Form::setKeyboardEnabled(bool enabled) {
    auto* dispatcher = EventDispatcher::getInstance();
    if (!enabled) {
        if (keyListener_) dispatcher->removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
        return;
    }
    // Switching on twice keeps the one listener; a second would deliver each key twice.
    if (keyListener_) return;
    keyListener_ = EventListenerKeyboard::create();
    // The lambdas hold a bare pointer to the form; the destructor's setKeyboardEnabled(false)
    // takes the listener away in time.
    keyListener_->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyPressed(key, event);
    };
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
}

void Form::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Form::onKeyReleased(EventKeyboard::KeyCode key, Event* event) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // The scene decides, not the form: whichever form hears the key does the same thing, unless it
    // overrides this method as the album does.
    switch (Mendora::getInstance()->currentSceneId) {
        case SCENE_LOGO:
        case SCENE_HOME:
            LumJni::getInstance()->ExitAD();
            break;
        case SCENE_SELECT:
            Mendora::getInstance()->onStatusChanged(SCENE_HOME);
            break;
        case SCENE_GAME:
            onGameBackKey(event);
            break;
        default:
            break;
    }
}

void Form::onGameBackKey(const Event* event) {
    // Every open form hears the back key. Only the first may act on one press:
    // otherwise the first would open the go-home dialog and the next close it.
    static const Event* handledEvent = nullptr;
    static uint64_t handledFrame = 0;
    uint64_t frame = Director::getInstance()->getTotalFrames();
    // Both must match: a later press may have its event at the same address, but not in the same
    // frame. The old pointer is only compared, never followed, and a null event never counts as
    // handled.
    if (event && event == handledEvent && frame == handledFrame) return;
    handledEvent = event;
    handledFrame = frame;

    Player* owner = player();
    // The press was marked as handled above, so when the player's flag refuses it here, the next
    // form does not try again.
    if (owner && !owner->backKeyEnabled) return;
    // Back closes an open dialog without calling its handler: the question gets neither yes nor
    // no.
    if (Form* dialog = UIManager::getInstance()->findForm(WND_MESSAGEBOX)) {
        dialog->removeFromParent(true);
        return;
    }
    // Set before the dialog is made, because Dialog_YesNo::init reads it to decide about ads.
    if (owner) owner->popAdPending = true;
    showMessageBoxID("Item2", AlertHandler::of<Form>(this, &Form::onHomeBtnCallBack), MT_YESNO);
}

void Form::onHomeBtnCallBack(MBCLICK_TYPE type, void*) {
    if (type == MBCLICK_YES) Mendora::getInstance()->onStatusChanged(SCENE_HOME);
}

RenderTexture* Form::getPictureRender() { return nullptr; }

void Form::addMonsterCompletePart(const Vec2& position) {
    ParticleSystemQuad* sparkle = ParticleSystemQuad::create("Particles/dange.plist");
    if (!sparkle) return;
    sparkle->setPosition(position);
    addChild(sparkle, 10);
}

void Form::playCompleteAction() {}

void UIManager::playTreatmentComplete() const {
    if (Form* form = findTreatmentForm()) form->playCompleteAction();
}

void Form::showPlayPopAD(float, bool) {}

bool Form::loadRootLayout(const std::string& file, const char* screen) {
    // Kept for the log lines of later widget lookups; without a screen name the class name is
    // used.
    layoutFile_ = file;
    screen_ = screen ? screen : className();
    ui::Widget* widget = ui::LayoutReader::getInstance()->widgetFromJsonFile(file);
    // A missing file and a root of another type both end as null here and are reported alike.
    rootLayout = dynamic_cast<ui::Layout*>(widget);
    if (!rootLayout) {
        log("%s: layout missing or its root is not a panel; %s shows nothing", file.c_str(), className());
        return false;
    }
    addChild(rootLayout);
    return true;
}

ui::Widget* Form::findWidget(const char* name, Stretch stretch) const {
    return findWidgetIn(rootLayout, name, stretch);
}

ui::Widget* Form::findWidgetIn(ui::Widget* parent, const char* name, Stretch stretch) const {
    // A null parent gives null without a log line; a missing widget is logged, and the caller
    // carries on without it.
    ui::Widget* widget = parent ? ui::Helper::seekWidgetByName(parent, name) : nullptr;
    if (!widget) {
        if (parent)
            log("%s: no widget \"%s\"; %s goes without it", layoutFile_.c_str(), name,
                screen_.empty() ? className() : screen_.c_str());
        return nullptr;
    }
    if (stretch != Stretch::kNone) {
        const float y = widget->getPositionY();
        // With SCALE_W at 1.2 a widget at x = 100 moves to 120; y follows only for kBoth. The
        // result is written back to the widget, so a second lookup with a stretch would move it
        // again, to 144.
        widget->setPosition(
            Vec2(widget->getPositionX() * SCALE_W, stretch == Stretch::kBoth ? y * SCALE_H : y));
    }
    return widget;
}

// Only reports and returns null; giving up on the form is left to the caller.
ui::Widget* Form::findRequiredWidget(const char* name) const {
    ui::Widget* widget = rootLayout ? ui::Helper::seekWidgetByName(rootLayout, name) : nullptr;
    if (!widget && rootLayout)
        log("%s: no widget \"%s\"; %s cannot be shown", layoutFile_.c_str(), name,
            screen_.empty() ? className() : screen_.c_str());
    return widget;
}

Player* Form::player() { return EntityMgr::getInstance()->getPlayer(); }

void Form::playSound(RES_SOUND_ID id) { SoundManage::getInstance()->playSound(id, false, false); }

void Form::addBannerStrip() {
    auto bannerHeight = static_cast<float>(LumJni::getInstance()->GetBannerHeight());
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255),
                                        engine::Director::getInstance()->getWinSize().width, bannerHeight),
             10);
}

void Form::coverWindow(const Color4B& backdrop) {
    const Size win = Director::getInstance()->getWinSize();
    if (rootLayout) rootLayout->setContentSize(win);
    // A fully transparent backdrop adds no layer. Order -100 keeps a visible one behind the
    // layout.
    if (backdrop.a > 0) addChild(LayerColor::create(backdrop, win.width, win.height), -100);
    // A repeated call may resize the layout again but must not add a second guard, since only one
    // is remembered for removal.
    if (touchGuard_) return;
    // Attached to the form itself, the guard comes after every widget of the
    // form in the touch order and before everything drawn beneath the form.
    touchGuard_ = EventListenerTouchOneByOne::create();
    touchGuard_->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on nothing further down the order gets
    // it.
    touchGuard_->onTouchBegan = [](Touch*, Event*) { return true; };
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(touchGuard_.get(), this);
}

// True only on the release, so handlers can return early on false. They must still pass in the
// other events, as BEGAN starts the squeeze; a sender that is not a node is tolerated.
bool Form::buttonReleased(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Node*>(sender);
    if (type == TouchType::BEGAN) ButtonAction(button, nullptr);
    if (type != TouchType::ENDED) return false;
    if (button) button->setScale(1.0f);
    return true;
}

void Form::appendCallback(std::vector<FiniteTimeAction*>& steps, FormCallback callback) {
    // The step calls back into this form through a bare pointer, so the form must live as long as
    // the action does. A null callback adds no step.
    if (callback) steps.push_back(CallFunc::create([this, callback] { (this->*callback)(); }));
}

// The axes have their own scales. The back-out easing overshoots `to` a little and then settles on
// it.
void Form::BulgeNode(Node* node, const Vec2& from, const Vec2& to, FormCallback callback) {
    if (!node) return;
    node->stopAllActions();
    node->setScale(from.x, from.y);
    std::vector<FiniteTimeAction*> steps{EaseBackOut::create(ScaleTo::create(0.3f, to.x, to.y))};
    appendCallback(steps, callback);
    runSequence(node, steps);
}

void Form::BulgeNode(Node* node, float from, float to, FormCallback callback) {
    BulgeNode(node, Vec2(from, from), Vec2(to, to), callback);
}

// Mind the order: the target comes before the start, the reverse of BulgeNode.
// BulgeNodeReverse(panel, 0, 1, ...) shrinks from 1 to 0, and the easing first swells it slightly
// past 1.
void Form::BulgeNodeReverse(Node* node, float target, float start, FormCallback callback) {
    if (!node) return;
    node->stopAllActions();
    node->setScale(start);
    std::vector<FiniteTimeAction*> steps{EaseBackIn::create(ScaleTo::create(0.4f, target))};
    appendCallback(steps, callback);
    runSequence(node, steps);
}

void Form::JeteNode3(Node* node, float distance, float duration, bool repeat, float delay) {
    if (!node) return;
    node->stopAllActions();
    // The delay belongs to the cycle and is repeated with it: delay 1 and duration 0.5 make a jump
    // every 2 seconds. The two moves cancel out, so a full cycle ends where it began, but stopping
    // in mid-jump leaves the node displaced.
    runRepeating(node,
                 Sequence::create(DelayTime::create(delay),
                                  EaseExponentialIn::create(MoveBy::create(duration, Vec2(0, distance))),
                                  EaseBounceOut::create(MoveBy::create(duration, Vec2(0, -distance)))),
                 repeat);
}

void Form::JeteNode3Scale(Node* node, float base, float peak, float duration, bool repeat, float delay) {
    if (!node) return;
    node->stopAllActions();
    // The scales are absolute, so a restart in mid-cycle begins from `base` again and does not
    // drift.
    node->setScale(base);
    runRepeating(
        node,
        Sequence::create(DelayTime::create(delay), EaseExponentialIn::create(ScaleTo::create(duration, peak)),
                         EaseBounceOut::create(ScaleTo::create(duration, base))),
        repeat);
}

void Form::FadeInNode(Node* node, bool fromZero, float duration) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    // Without fromZero the fade sets out from the opacity the node has now.
    if (fromZero) node->setOpacity(0);
    node->runAction(FadeIn::create(duration));
}

// The node ends up transparent but still counts as visible; a caller that wants it hidden or
// removed does so in the callback.
void Form::FadeOutNode(Node* node, float duration, FormCallback callback) {
    if (!node) return;
    node->stopAllActions();
    std::vector<FiniteTimeAction*> steps{FadeOut::create(duration)};
    appendCallback(steps, callback);
    runSequence(node, steps);
}

void Form::MoveTo(Node* node, const Vec2& position, float delay) {
    // engine:: is needed because inside Form the plain name means this method. The three variants
    // differ only in easing: this one draws back before it sets off, MoveTo2 slows into place,
    // MoveTo3 overshoots and returns.
    if (node) moveAfter(node, delay, EaseBackIn::create(engine::MoveTo::create(0.5f, position)));
}

void Form::MoveTo2(Node* node, const Vec2& position, float delay) {
    if (node) moveAfter(node, delay, EaseExponentialOut::create(engine::MoveTo::create(0.5f, position)));
}

void Form::MoveTo3(Node* node, const Vec2& position, float delay) {
    if (node) moveAfter(node, delay, EaseBackOut::create(engine::MoveTo::create(0.5f, position)));
}

void Form::NodeIn(Node* node, const Vec2& from, const Vec2& to, float delay) {
    if (!node) return;
    // The node stays where it is during the delay, then jumps to `from` and slides in. Actions
    // already running on it are not stopped.
    node->runAction(Sequence::create(DelayTime::create(delay), Place::create(from),
                                     EaseExponentialOut::create(engine::MoveTo::create(0.5f, to))));
}

void Form::NodeOut(Node* node, const Vec2& to) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(EaseExponentialIn::create(engine::MoveTo::create(0.5f, to)));
}

void Form::ButtonAction(Node* node, FormCallback callback) {
    if (!node) return;
    node->stopAllActions();
    // Wide and flat, then narrow and tall, then scale 1, in 0.3 seconds altogether. The end is 1
    // whatever scale the node had before.
    std::vector<FiniteTimeAction*> steps{ScaleTo::create(0.1f, 1.3f, 0.7f), ScaleTo::create(0.1f, 0.7f, 1.3f),
                                         ScaleTo::create(0.1f, 1.0f, 1.0f)};
    appendCallback(steps, callback);
    runSequence(node, steps);
}

void Form::RotateScaleIn(Node* node, std::function<void()> callback) {
    if (!node) return;
    node->stopAllActions();
    // The turn is relative, so starting from 0 makes the full circle end upright.
    node->setRotation(0);
    node->setScale(0);
    std::vector<FiniteTimeAction*> steps{
        Spawn::create(RotateBy::create(0.5f, -360), ScaleTo::create(0.5f, 1))};
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    runSequence(node, steps);
}

void Form::PulseNode(Node* node, float scaleA, float scaleB, float duration, bool repeat, bool stopFirst) {
    if (!node) return;
    // Leaving the other actions running lets a node pulse while it moves, but a repeating pulse
    // started twice this way would run twice at once.
    if (stopFirst) node->stopAllActions();
    runRepeating(node,
                 Sequence::create(EaseExponentialIn::create(ScaleTo::create(duration, scaleA)),
                                  EaseExponentialOut::create(ScaleTo::create(duration, scaleB))),
                 repeat);
}

void Form::NodeElasticAppear(Node* node, std::function<void()> callback, float delay) {
    if (node) runElastic(node, 0, genBounceShowAction(), std::move(callback), delay);
}

void Form::NodeElasticDisAppear(Node* node, std::function<void()> callback, float delay) {
    if (node) runElastic(node, 1, genBounceDisappearAction(), std::move(callback), delay);
}

void Form::delayExecute(Node* node, float delay, std::function<void()> callback) {
    if (!node) return;
    // Only a widget that took touches gets them back: switching them on for a
    // full-screen panel that never took any would swallow every touch below it.
    auto* widget = dynamic_cast<ui::Widget*>(node);
    // Dropping the pointer here makes both touch steps below skip a widget that took no touches.
    if (widget && !widget->isTouchEnabled()) widget = nullptr;
    if (widget) widget->setTouchEnabled(false);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
    // Touch comes back before the callback, so the callback can switch it off again. Stopping the
    // node's actions during the wait drops this step along with the callback.
    if (widget) steps.push_back(CallFunc::create([widget] { widget->setTouchEnabled(true); }));
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    runSequence(node, steps);
}

FiniteTimeAction* Form::genBounceShowAction() {
    // The zero-length step makes sure the bounce starts from nothing. The rest takes 0.08 + 0.08 +
    // 0.14 + 0.4 = 0.7 seconds and springs to scale 1.
    return Sequence::create(ScaleTo::create(0, 0),
                            EaseInOut::create(ScaleTo::create(0.08f, 0.3f, 1.1f), 1.2f),
                            EaseIn::create(ScaleTo::create(0.08f, 0.8f, 1.1f), 1.3f),
                            EaseInOut::create(ScaleTo::create(0.14f, 1.1f, 0.6f), 1.3f),
                            EaseElasticOut::create(ScaleTo::create(0.4f, 1), 0.3f));
}

FiniteTimeAction* Form::genBounceDisappearAction() {
    // Takes 0.1 + 0.1 + 0.1 + 0.08 = 0.38 seconds and ends at scale 0; the node is not hidden or
    // removed.
    return Sequence::create(ScaleTo::create(0, 1), ScaleTo::create(0.1f, 1.1f, 0.65f),
                            ScaleTo::create(0.1f, 0.75f, 1.1f), ScaleTo::create(0.1f, 0.3f, 1.1f),
                            ScaleTo::create(0.08f, 0));
}
