/*
 * Builds the home screen and turns its touches into host calls, the sound switch and the change of
 * scene. init() lays down the pictures, then the layout, whose buttons setUpButtons() wires, then
 * the characters, and starts the music and the ads. From there events drive it: the movement
 * listener keeps the two walkers in their idle cycle and brings the start button back, and the
 * button handlers answer touches. Calls that leave the game pass a GateForm first; share and rate
 * then also wait on a keyed timer.
 */
#include "Classes/GUI/HomeForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/GUI/GateForm.h"
#include "Classes/GUI/HoldRing.h"
#include "Classes/GUI/ParentsForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::armature::Armature;
using engine::armature::MovementEventType;

namespace {

// Each deferred call has its own key, so a pending share and a pending rate do not replace each
// other.
constexpr const char* kShareKey = "HomeForm.share";
constexpr const char* kRateKey = "HomeForm.rate";
constexpr const char* kIconKey = "HomeForm.updateicon";

constexpr const char* kLayoutFile = "UI_Home.json";

// The character idle cycle, by movement name.
constexpr const char* kIdle = "Ani_normal";
constexpr const char* kSmile = "Ani_smile";
constexpr const char* kBlink = "Ani_eyeclose";

}  // namespace

HomeForm::HomeForm() : Form(WND_HOME) {}

HomeForm::~HomeForm() { LumJni::getInstance()->hideOptAD(); }

bool HomeForm::init() {
    if (!Form::init()) return false;

    UserDefault* settings = UserDefault::getInstance();
    // A store that cannot be read says nothing about the launch: only a
    // readable one without the key is a first launch.
    if (settings->isReadable() && !settings->getBoolForKey(kFirstGameKey, false)) {
        // This comes before setUpButtons(), which reads the sound state to choose the music button
        // to show.
        SoundManage::getInstance()->setSoundOn(true);
        settings->setBoolForKey(kFirstGameKey, true);
        settings->flush();
    }

    const Size win = Director::getInstance()->getWinSize();
    // The z orders fit together across the methods: background 0, the two walkers 1, front picture
    // and upper character 2, layout 3, start armature 4. So the walkers pass behind the front
    // picture, and the start armature plays over the buttons.
    auto* background = ui::ImageView::create("game_bg.png", ui::TextureResType::PLIST);
    background->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    background->setScale(SCALE_W, SCALE_H);
    addChild(background, 0);

    auto* front = ui::ImageView::create("bg_front.png", ui::TextureResType::PLIST);
    front->setPosition(Vec2(0.5f * win.width, 0.5f * front->getContentSize().height));
    front->setScale(SCALE_W, SCALE_H);
    addChild(front, 2);

    // A screen without its layout still shows its pictures and characters;
    // the buttons it lacks are simply not there.
    if (loadRootLayout(kLayoutFile, "the home screen")) reorderChild(rootLayout, 3);

    addBannerStrip();
    delayExecute(rootLayout, 4.0f, [] { LumJni::getInstance()->showBannerAD(); });

    setUpButtons();
    addCharacters(win);

    playRoleAni();
    SoundManage::getInstance()->playMusic(SOUND_MUSIC_PLAY);
    // By the time this fires, setUpButtons() has set devButton, which updateicon() needs for the
    // icon's place.
    scheduleOnce([this](float dt) { updateicon(dt); }, 0.5f, kIconKey);
    LumJni::getInstance()->showOnLoadAd();
    return true;
}

// A member whose button the layout lacks stays null, and the code that uses it later
// (switchSound(), updateicon(), the movement listener) tests for that.
void HomeForm::setUpButtons() {
    ui::Widget* start = findWidget("Button_start", Stretch::kBoth);
    ui::Widget* share = findWidget("Button_share", Stretch::kBoth);
    ui::Widget* musicOn = findWidget("Button_music_on", Stretch::kBoth);
    ui::Widget* musicOff = findWidget("Button_music_off", Stretch::kBoth);
    ui::Widget* more = findWidget("Button_more", Stretch::kBoth);
    ui::Widget* rate = findWidget("Button_rate", Stretch::kBoth);
    ui::Widget* forParent = findWidget("Button_ForParent", Stretch::kBoth);
    ui::Widget* dev = findWidget("Button_dev", Stretch::kBoth);
    // Two barriers in a row: a full hold only asks the sum, and the right answer shows the page.
    // The button's listener holds the ring object by raw pointer, so grownUps_ must keep it for as
    // long as the button can be touched.
    if (ui::Widget* corner = findWidget("Button_grownups", Stretch::kBoth))
        grownUps_ = engine::RefPtr<HoldRing>::adopt(new HoldRing(
            corner, this, [this] { GateForm::ask(this, "parents", [] { ParentsForm::show(); }); }));
    // One of the two music buttons shows at a time, and it names the present state: the "on"
    // button is seen while the sound is on, and releasing it switches the sound off.
    bool soundOn = SoundManage::getInstance()->isSoundOn();
    if ((startButton = start)) {
        start->addTouchEventListener(touchHandler(&HomeForm::onStartButtonClicked));
        // One pulse takes 2 s, down to 0.9 and back to full size, and repeats until a press stops
        // it.
        start->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.0f, 0.9f), ScaleTo::create(1.0f, 1.0f))));
    }
    if (share) share->addTouchEventListener(touchHandler(&HomeForm::onShareButtonClicked));
    if ((musicOnButton = musicOn)) {
        musicOn->addTouchEventListener(touchHandler(&HomeForm::onMusicOnButtonClicked));
        musicOn->setVisible(soundOn);
    }
    if ((musicOffButton = musicOff)) {
        musicOff->addTouchEventListener(touchHandler(&HomeForm::onMusicOffButtonClicked));
        musicOff->setVisible(!soundOn);
    }
    if (more) {
        more->addTouchEventListener(touchHandler(&HomeForm::onMoreButtonClicked));
        more->setVisible(false);
    }
    if (rate) rate->addTouchEventListener(touchHandler(&HomeForm::onRateButtonClicked));
    if (forParent) forParent->addTouchEventListener(touchHandler(&HomeForm::onForParentButtonClicked));
    // This form never shows the button; updateicon() only reads its position and size.
    if ((devButton = dev)) dev->setVisible(false);
}

void HomeForm::addCharacters(const Size& win) {
    // No listener here: the movement listener hides an armature when a movement outside the idle
    // cycle completes, and this character has to stay.
    if (Armature* upper = createArmature(kUpperAni, false)) {
        upper->setPosition(Vec2(0.5f * win.width, 0.78f * win.height));
        addChild(upper, 2);
        // player() is not null here, since createArmature() returns an armature only when there is
        // a player.
        upper->getAnimation()->play(player()->getAnimationName(kUpperAni), -1, -1);
    }
    // Waits hidden until the start button is pressed. It listens, so that the end of its movement
    // can hide it again and bring the button back.
    if ((startArmature = createArmature(kStartAni, true))) {
        startArmature->setPosition(Vec2(322, 503));
        startArmature->setVisible(false);
        addChild(startArmature, 4);
    }
}

Armature* HomeForm::createArmature(int aniId, bool listen) {
    Player* owner = player();
    Armature* armature = owner ? owner->getAnimationArmature(aniId) : nullptr;
    if (armature && listen) {
        armature->getAnimation()->setMovementEventListener(
            [this](Armature* a, MovementEventType type, const std::string& movement) {
                AnimationMovementEventListener(a, type, movement);
            });
    }
    return armature;
}

void HomeForm::playRoleAni() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if ((manArmature = createArmature(kManAni, true))) {
        Armature* man = manArmature;
        const Size box = man->getContentSize();
        addChild(man, 1);
        man->setRotation(10);
        man->setScale(0.5f);
        // At half scale a quarter of the content width is half the width seen, so, taken about its
        // centre and without the tilt, the man starts just off the left edge. With a box 400 wide
        // he is 200 wide on screen and starts at x = -100; on a 640 wide screen he stops at 320 -
        // 100 - 20 = 200.
        man->setPosition(Vec2(-0.25f * box.width, 0.25f * box.height + 100));
        // The man arrives at 0.5 s and starts idling at 2.5 s.
        man->runAction(Sequence::create(
            CallFunc::create([] { playSound(SOUND_EFFECT_KAIXIN_MAN); }),
            engine::MoveTo::create(0.5f,
                                   Vec2(0.5f * visible.width - 0.25f * box.width - 20, man->getPositionY())),
            DelayTime::create(2.0f), CallFunc::create([man] { man->getAnimation()->play(kIdle, -1, -1); })));
    }
    if ((womanArmature = createArmature(kWomanAni, true))) {
        Armature* woman = womanArmature;
        const Size box = woman->getContentSize();
        addChild(woman, 1);
        woman->setRotation(-10);
        woman->setScale(0.5f);
        woman->setPosition(Vec2(visible.width + 0.25f * box.width, 0.25f * box.height + 100));
        // The woman sets off as the man arrives and idles from 1.0 s, so the two cycles do not run
        // in step. With the man's numbers she stops at 320 + 100 + 20 = 440, which leaves 40
        // between them.
        woman->runAction(Sequence::create(
            DelayTime::create(0.5f), CallFunc::create([] { playSound(SOUND_EFFECT_KAIXIN_WOMAN); }),
            engine::MoveTo::create(
                0.5f, Vec2(0.5f * visible.width + 0.25f * box.width + 20, woman->getPositionY())),
            CallFunc::create([woman] { woman->getAnimation()->play(kIdle, -1, -1); })));
    }
}

// Each call adds a wait of its own and cancels no earlier one, so a caller must not ask twice for
// the same step.
void HomeForm::playLater(Armature* armature, float delay, const std::string& movement) {
    armature->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([armature, movement] {
                                             armature->getAnimation()->play(movement, -1, -1);
                                         })));
}

// The idle cycle, one step per finished movement: a loop of kIdle, 5 s rest, kSmile, 2 s rest,
// kBlink, 5 s rest, kIdle again. The walkers share this code but keep no state in the form, so
// each runs its own cycle.
void HomeForm::AnimationMovementEventListener(Armature* armature, MovementEventType type,
                                              const std::string& movementID) {
    if (!armature) return;
    if (type == MovementEventType::LOOP_COMPLETE) {
        if (movementID != kIdle) return;
        // Without the stop, kIdle would go on looping through the 5 s rest, and each further loop
        // would queue another smile.
        armature->getAnimation()->stop();
        playLater(armature, 5.0f, kSmile);
        return;
    }
    if (type != MovementEventType::COMPLETE) return;
    if (movementID == kSmile) {
        playLater(armature, 2.0f, kBlink);
    } else if (movementID == kBlink) {
        playLater(armature, 5.0f, kIdle);
    } else if (movementID != kIdle) {
        // A completed movement outside the cycle is taken for the start armature's. A new movement
        // for the walkers needs its own branch above, or its end would hide them.
        armature->setVisible(false);
        if (startButton) startButton->setVisible(true);
    }
}

void HomeForm::onStartButtonClicked(Ref* sender, TouchType type) {
    auto* button = static_cast<ui::Widget*>(sender);
    // The press already swaps the button for the start armature; only a release on it changes the
    // scene. If the finger slides off instead, the armature plays to its end and the listener
    // shows the button again.
    if (type == TouchType::BEGAN) {
        button->stopAllActions();
        button->setVisible(false);
        if (startArmature) {
            startArmature->setVisible(true);
            startArmature->getAnimation()->play(player()->getAnimationName(kStartAni), -1, -1);
        }
    } else if (type == TouchType::ENDED) {
        // The press stopped the pulse somewhere between 0.9 and 1.0, so the full size is put back.
        button->setScale(1.0f);
        playSound(SOUND_BTN_START);
        Mendora::getInstance()->onStatusChanged(SCENE_SELECT);
    }
}

void HomeForm::onShareButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    // The lambda may use this form's pointer because the gate runs it only while its owner, this
    // form, is still on the stage. The share itself comes 0.3 s after the right answer.
    GateForm::ask(this, "share", [this] { scheduleDeferred(kShareKey, &HomeForm::onShareButtonCallback); });
}

// The sound switch makes no click of its own.
void HomeForm::onMusicOnButtonClicked(Ref* sender, TouchType type) {
    if (buttonReleased(sender, type)) switchSound(false);
}

void HomeForm::onMusicOffButtonClicked(Ref* sender, TouchType type) {
    if (buttonReleased(sender, type)) switchSound(true);
}

void HomeForm::switchSound(bool on) {
    if (musicOffButton) musicOffButton->setVisible(!on);
    if (musicOnButton) musicOnButton->setVisible(on);
    SoundManage::getInstance()->setSoundOn(on);
}

void HomeForm::onMoreButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    // Called as soon as the gate is passed, without the 0.3 s wait of share and rate; the parents'
    // mail does the same.
    GateForm::ask(this, "more", [] { LumJni::getInstance()->More(); });
}

void HomeForm::onRateButtonClicked(Ref* sender, TouchType type) {
    // Unlike the other buttons, the rate button keeps the scale its press left.
    if (type == TouchType::BEGAN) {
        ButtonAction(static_cast<ui::Widget*>(sender), nullptr);
    } else if (type == TouchType::ENDED) {
        playSound(SOUND_BUTTON);
        GateForm::ask(this, "rate", [this] { scheduleDeferred(kRateKey, &HomeForm::onRateButtonCallback); });
    }
}

void HomeForm::onForParentButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    GateForm::ask(this, "mail", [] { LumJni::getInstance()->showParentsMail(); });
}

// The timer set here repeats, so each callback given to it has to unschedule its own key; one that
// did not would call the host again every 0.3 s.
void HomeForm::scheduleDeferred(const char* key, void (HomeForm::*callback)(float)) {
    // A release while the call is pending starts the 0.3 s again: the new
    // timer replaces the old one under its key.
    schedule([this, callback](float dt) { (this->*callback)(dt); }, 0.3f, key);
}

void HomeForm::onShareButtonCallback(float) {
    unschedule(kShareKey);
    LumJni::getInstance()->share();
}

void HomeForm::onRateButtonCallback(float) {
    unschedule(kRateKey);
    LumJni::getInstance()->comment();
}

void HomeForm::updateicon(float) {
    if (!LumJni::getInstance()->CanShowOptAD() || !devButton) return;
    // The position is the one inside the button's parent, handed on unconverted; the casts drop
    // fractions, so 100.7 becomes 100.
    const Vec2& at = devButton->getPosition();
    const Size& size = devButton->getCustomSize();
    LumJni::getInstance()->showOptAD(static_cast<int>(at.x), static_cast<int>(at.y),
                                     static_cast<int>(size.width), static_cast<int>(size.height));
}
