/*
 * Runs a menu whose buttons spread out from one open button and fold back behind it. init() finds
 * the buttons in the layout, binds their handlers and records the open button's place and size,
 * from which MenuOpen and MenuClose work out their targets. A tap on open or close clears isIdle,
 * and a timer on the menu sets it again; the other buttons do not look at that flag. They act when
 * the touch ends and pass on to dialogs, other forms or a change of game status. A button missing
 * from the layout stays a null pointer, so each use has to test for it.
 */
#include "Classes/GUI/Game/MenuControl.h"

#include <vector>

#include "Classes/Entity/Player.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "Classes/GUI/GateForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Menu.json";
constexpr int kFlashTag = 100;
constexpr float kMoveTime = 0.5f;
constexpr float kFadeTime = 0.6f;
// The home button starts last and ends its fade after its delay and the fade.
constexpr float kOpenTime = 0.3f + kFadeTime;
constexpr int kPressTag = 1;
// Opening and closing share this timer key; the isIdle test in their two handlers keeps a tap from
// starting one while the other is pending.
constexpr const char* kIdleKey = "MenuControl.idle";

// The grow-and-settle of a button that has just arrived.
FiniteTimeAction* openPulse() {
    // Two steps of 0.6 s make 1.2 s, so after its 0.3 s delay the home button pulses until 1.5 s,
    // although the menu is idle again at 0.9 s.
    return Sequence::create(EaseExponentialIn::create(ScaleTo::create(kFadeTime, 1.1f)),
                            EaseExponentialOut::create(ScaleTo::create(kFadeTime, 1.0f)));
}

// The press feedback shared by the plain buttons; true on touch ended.
bool released(MenuControl* menu, Ref* sender, ui::Widget::TouchEventType type) {
    // The cast may give null; ButtonAction and the scale reset below both allow for that.
    auto* button = dynamic_cast<Node*>(sender);
    if (type == ui::Widget::TouchEventType::BEGAN) menu->ButtonAction(button);
    if (type != ui::Widget::TouchEventType::ENDED) return false;
    if (button) button->setScale(1.0f);
    return true;
}

}  // namespace

MenuControl* MenuControl::create() {
    auto* menu = new MenuControl();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuControl::init() {
    if (!BaseControl::init()) return false;
    auto* layout = ui::LayoutReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!layout) {
        log("%s: menu layout missing; the menu shows nothing", kLayoutFile);
        return false;
    }
    addChild(layout, 1);

    const Size win = Director::getInstance()->getWinSize();
    auto bannerHeight = static_cast<float>(LumJni::getInstance()->GetBannerHeight());
    // At order 10 the white strip covers the layout, which was added at 1.
    addChild(LayerColor::create(Color4B(255, 255, 255, 255), win.width, bannerHeight), 10);

    // A layout that lacks a button still gives a menu; the button is simply not there.
    auto find = [layout](const char* name, void (MenuControl::*handler)(Ref*, TouchType),
                         MenuControl* self) -> ui::Widget* {
        ui::Widget* widget = ui::Helper::seekWidgetByName(layout, name);
        if (!widget) {
            log("%s: no widget \"%s\"; the menu goes without it", kLayoutFile, name);
            return nullptr;
        }
        // Must happen before openPos_ is read below, so that the fan's targets start from the
        // scaled height.
        widget->setPositionY(widget->getPositionY() * SCALE_H);
        widget->addTouchEventListener(
            [self, handler](Ref* sender, TouchType type) { (self->*handler)(sender, type); });
        return widget;
    };
    openButton = find("Button_open", &MenuControl::onOpenButtonClicked, this);
    closeButton = find("Button_close", &MenuControl::onCloseButtonClicked, this);
    soundOffButton = find("Button_sound_off", &MenuControl::onMusicOffButtonClicked, this);
    soundOnButton = find("Button_sound_on", &MenuControl::onMusicOnButtonClicked, this);
    homeButton = find("Button_home", &MenuControl::onHomeButtonClicked, this);
    rateButton = find("Button_more", &MenuControl::onRateButtonClicked, this);
    cameraButton = find("Button_camera", &MenuControl::onCameraButtonClicked, this);
    nextButton = find("Button_next", &MenuControl::onNextButtonClicked, this);
    devButton = find("Button_dev", &MenuControl::onDevButtonClicked, this);

    // Without an open button the place and size keep their defaults, and the fan has no distances
    // to spread over.
    if (openButton) {
        openPos_ = openButton->getPosition();
        buttonWidth_ = openButton->getContentSize().width;
        buttonHeight_ = openButton->getContentSize().height;
    }
    if (closeButton) closeButton->setVisible(false);
    for (ui::Widget* faded : {homeButton, rateButton, cameraButton, soundOffButton, soundOnButton})
        if (faded) faded->setOpacity(0);
    bool soundOn = SoundManage::getInstance()->isSoundOn();
    // The "off" button is the one shown while the sound is off, so exactly one of the pair is
    // visible.
    if (soundOffButton) soundOffButton->setVisible(!soundOn);
    if (soundOnButton) soundOnButton->setVisible(soundOn);
    if (nextButton) {
        nextButton->setPositionY(openPos_.y - nextButton->getContentSize().height);
        nextButton->setVisible(false);
    }
    if (devButton) {
        devButton->setPositionX(openPos_.x + buttonWidth_ + 10);
        devButton->setVisible(false);
        PulseNode(devButton, 0.9f, 0.7f, 1.5f, true, true);
    }
    return true;
}

// Changes only the visible flag. MenuOpen and MenuClose move the button even while it is hidden,
// so it appears in the right place whenever it is shown.
void MenuControl::setNextBtnVisible(bool visible) {
    if (nextButton) nextButton->setVisible(visible);
}

void MenuControl::onOpenButtonClicked(Ref*, TouchType type) {
    // A tap during a running animation is dropped, not kept for later.
    if (type != TouchType::ENDED || !isIdle) return;
    isIdle = false;
    Form::playSound(SOUND_BUTTON);
    MenuOpen(0);
}

void MenuControl::onCloseButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED || !isIdle) return;
    isIdle = false;
    Form::playSound(SOUND_BUTTON);
    MenuClose(kMoveTime);
}

// Home and dev go to the right of the open button, the others into a column below it. With O at
// (100, 600) and a button of 80 x 80, home lands at (180, 600), dev at (280, 600), sound at (100,
// 520), camera at (100, 440), rate at (100, 360) and next at (100, 280).
void MenuControl::MenuOpen(float) {
    const Vec2 o = openPos_;
    const float w = buttonWidth_;
    const float h = buttonHeight_;
    // Each button waits its delay, then moves, fades in and pulses at once.
    auto fanOut = [](ui::Widget* button, const Vec2& target, float delay, bool fade) {
        if (!button) return;
        // Ends a fold or pulse still running, which would otherwise pull against the new move.
        button->stopAllActions();
        // MoveTo needs its engine:: prefix in this class, because the menu's own MoveTo method
        // would be found first.
        std::vector<FiniteTimeAction*> together{
            EaseBackOut::create(engine::MoveTo::create(kMoveTime, target))};
        if (fade) {
            together.push_back(FadeIn::create(kFadeTime));
            together.push_back(openPulse());
        }
        button->runAction(Sequence::create(DelayTime::create(delay), Spawn::create(together)));
    };
    fanOut(homeButton, Vec2(o.x + w, o.y), 0.3f, true);
    fanOut(devButton, Vec2(o.x + 2 * (w + 10), o.y), 0.25f, false);
    // Both sound buttons travel to the same slot, so switching the sound later only has to swap
    // which one is visible.
    fanOut(soundOffButton, Vec2(o.x, o.y - h), 0.3f, true);
    fanOut(soundOnButton, Vec2(o.x, o.y - h), 0.3f, true);
    // Delays shrink down the column, from 0.3 s for sound to 0.15 s for next, so the button with
    // the longest way starts first.
    fanOut(cameraButton, Vec2(o.x, o.y - 2 * h), 0.25f, true);
    fanOut(rateButton, Vec2(o.x, o.y - 3 * h), 0.2f, false);
    fanOut(nextButton, Vec2(o.x, o.y - 4 * h), 0.15f, true);
    // The two buttons swap at once, but the close button ignores taps until the timer below has
    // fired.
    if (openButton) openButton->setVisible(false);
    if (closeButton) closeButton->setVisible(true);
    // Timed on the menu rather than chained to the home button's fade, which
    // a press on that button would cut short, locking the menu for good.
    scheduleOnce([this](float) { MenuOpenCallback(); }, kOpenTime, kIdleKey);
}

// Unlike the fan, nothing waits here: all buttons start back together, and `duration` sets only
// the move, while the fade keeps its own 0.6 s.
void MenuControl::MenuClose(float duration) {
    const Vec2 o = openPos_;
    auto fold = [duration](ui::Widget* button, const Vec2& target, bool fade) {
        if (!button) return;
        button->stopAllActions();
        FiniteTimeAction* move = EaseBackIn::create(engine::MoveTo::create(duration, target));
        button->runAction(fade ? Spawn::create(move, FadeOut::create(kFadeTime)) : move);
    };
    fold(homeButton, o, true);
    fold(soundOffButton, o, true);
    fold(soundOnButton, o, true);
    fold(cameraButton, o, true);
    fold(rateButton, o, false);
    // These two return to their places beside and below the open button instead of behind it, so
    // they can still be seen there while the menu is closed.
    fold(devButton, Vec2(o.x + buttonWidth_ + 10, o.y), false);
    fold(nextButton, Vec2(o.x, o.y - buttonHeight_), false);
    if (openButton) openButton->setVisible(true);
    if (closeButton) closeButton->setVisible(false);
    // The wait is fixed at 0.6 s, enough for the fade and the 0.5 s move the close button asks
    // for. A `duration` above 0.6 would leave buttons moving after the menu counts as idle.
    scheduleOnce([this](float) { MenuCloseCallback(); }, kFadeTime, kIdleKey);
}

void MenuControl::MenuOpenCallback() { isIdle = true; }

void MenuControl::MenuCloseCallback() { isIdle = true; }

void MenuControl::onHomeButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    Form::playSound(SOUND_BUTTON);
    // Set before the dialog is answered, so it stays set after a No as well.
    if (Player* player = Form::player()) player->popAdPending = true;
    // Its own wording: the menu's way home says the patient will wait.
    showMessageBoxID("Item3", AlertHandler::of<MenuControl>(this, &MenuControl::onHomeBtnCallBack), MT_YESNO);
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE type, void*) {
    if (type != MBCLICK_YES) return;
    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->playMusic(SOUND_MUSIC_PLAY);
    Mendora::getInstance()->onStatusChanged(SCENE_HOME);
}

void MenuControl::onNextBtnCallBack(MBCLICK_TYPE type, void*) {
    if (type == MBCLICK_YES) Mendora::getInstance()->onStatusChanged(SCENE_SELECT);
}

// The sound switch makes no click of its own.
void MenuControl::onMusicOffButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    // This button shows that the sound is off, so pressing it turns the sound on; the handler
    // below is its mirror.
    SoundManage::getInstance()->setSoundOn(true);
    if (soundOffButton) soundOffButton->setVisible(false);
    if (soundOnButton) soundOnButton->setVisible(true);
}

void MenuControl::onMusicOnButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    SoundManage::getInstance()->setSoundOn(false);
    if (soundOnButton) soundOnButton->setVisible(false);
    if (soundOffButton) soundOffButton->setVisible(true);
}

// The page is opened by the callback handed to the gate, not here. When the menu's parent is not a
// Form, the press only makes its sound.
void MenuControl::onRateButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    SoundManage::getInstance()->playSound(SOUND_BUTTON, true, false);
    // The "more" page leaves the game: behind the grown-ups' gate.
    if (auto* owner = dynamic_cast<Form*>(getParent()))
        GateForm::ask(owner, "more", [] { LumJni::getInstance()->More(); });
}

void MenuControl::onCameraButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    // Locked from here until onCameraCallback, about 0.4 s later, so a second press can't start
    // another flash. The early return below has to unlock it itself.
    if (cameraButton) cameraButton->setEnabled(false);
    if (UIManager::getInstance()->findForm(WND_PHOTO)) {
        if (cameraButton) cameraButton->setEnabled(true);
        return;
    }
    Form::playSound(SOUND_CAMERA);
    const Size win = Director::getInstance()->getWinSize();
    auto* flash = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Vec2::ZERO);
    flash->setTag(kFlashTag);
    // Order 100 lays the flash over both the layout and the banner strip.
    addChild(flash, 100);
    flash->runAction(Sequence::create(FadeOut::create(0.3f), DelayTime::create(0.1f),
                                      CallFunc::create([this] { onCameraCallback(); })));
}

void MenuControl::onCameraCallback() {
    // The flash is a child of this menu, which sits on the form to be photographed, so it has to
    // go before the photo form is made.
    removeChildByTag(kFlashTag, true);
    auto* source = dynamic_cast<Form*>(getParent());
    if (!source) log("MenuControl: the camera needs the menu on a form; no photo is taken");
    Scene* scene = Director::getInstance()->getRunningScene();
    if (source && scene) {
        if (PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(source)) scene->addChild(photo);
    }
    // Reached with or without a photo, so a failed attempt does not leave the button locked.
    if (cameraButton) cameraButton->setEnabled(true);
}

void MenuControl::onNextButtonClicked(Ref* sender, TouchType type) {
    if (!released(this, sender, type)) return;
    Form::playSound(SOUND_BUTTON);
    // The form goes on the running scene, not on the menu; without a scene or a form nothing is
    // added.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (WellDoneForm* form = UIFactory::getInstance()->showWellDoneForm(); form && scene)
        scene->addChild(form, 100);
}

// Does not use released(), so neither the press squash nor its scale reset touches this button.
// The click sounds on touch down, and the ad opens on release if there is one.
void MenuControl::onDevButtonClicked(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) {
        Form::playSound(SOUND_BUTTON);
    } else if (type == TouchType::ENDED && LumJni::getInstance()->HaveDevAd()) {
        LumJni::getInstance()->ClickDevAd();
    }
}

// Scales to `scaleA`, then to `scaleB`, taking `duration` for each: 0.9, 0.7 and 1.5 make a cycle
// of 3 s. The first cycle starts from the node's current scale, later ones from `scaleB`.
// `stopFirst` also ends moves and fades on the node.
void MenuControl::PulseNode(Node* node, float scaleA, float scaleB, float duration, bool repeat,
                            bool stopFirst) {
    if (!node) return;
    if (stopFirst) node->stopAllActions();
    ActionInterval* cycle = Sequence::create(EaseExponentialIn::create(ScaleTo::create(duration, scaleA)),
                                             EaseExponentialOut::create(ScaleTo::create(duration, scaleB)));
    node->runAction(repeat ? static_cast<Action*>(RepeatForever::create(cycle)) : cycle);
}

void MenuControl::ButtonAction(Node* node) {
    if (!node) return;
    // Only an earlier press is stopped: the button may be flying out or
    // back, and must still arrive.
    node->stopActionByTag(kPressTag);
    // Flat, then tall, then back to normal in 0.3 s. The last step ends at 1.0, so the size comes
    // out right even if the touch ends and resets the scale halfway.
    Action* press = Sequence::create(ScaleTo::create(0.1f, 1.2f, 0.8f), ScaleTo::create(0.1f, 0.8f, 1.2f),
                                     ScaleTo::create(0.1f, 1.0f, 1.0f));
    press->setTag(kPressTag);
    node->runAction(press);
}

void MenuControl::MoveTo(Node* node, const Vec2& position, float duration) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(EaseBackIn::create(engine::MoveTo::create(duration, position)));
}

// The steps run one after another, not together as in MenuOpen: move, fade in, grow, settle. A
// `duration` of 0.5 therefore takes 1.4 s in all.
void MenuControl::MoveTo2(Node* node, const Vec2& position, float duration) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(Sequence::create(EaseBackOut::create(engine::MoveTo::create(duration, position)),
                                     FadeIn::create(0.3f),
                                     EaseExponentialIn::create(ScaleTo::create(0.3f, 1.1f)),
                                     EaseExponentialOut::create(ScaleTo::create(0.3f, 1.0f))));
}

void MenuControl::MoveTo3(Node* node, const Vec2& position, float delay) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay),
                                     EaseBackOut::create(engine::MoveTo::create(kMoveTime, position))));
}
