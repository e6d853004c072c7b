/*
 * Builds the praise screen and leads on to the draw form. init() gives up when the layout, its
 * panel or the next button is missing, but goes on without the patient's picture or the
 * celebration. Releasing the button hides the native ad and calls showDrawForm(), which puts the
 * new form into the running scene before this one leaves.
 */
#include "Classes/GUI/Game/PerfectForm.h"

#include "Classes/Entity/Player.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/UIFactory.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Perfect.json";
constexpr const char* kRoomFrame = "game_bg.png";
// The celebration armature's animation record.
constexpr int kCelebrationAni = 122;

}  // namespace

PerfectForm::PerfectForm() : Form(WND_PERFECT) { setKeyboardEnabled(false); }

// Covers removal by a way other than the next button, which hides the ad itself.
PerfectForm::~PerfectForm() { LumJni::getInstance()->HideNativeAd(); }

bool PerfectForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, "the perfect screen")) return false;
    // The layout goes to level 1, between the room at 0 and the celebration at 10.
    reorderChild(rootLayout, 1);

    const Size win = Director::getInstance()->getWinSize();
    coverWindow();
    // The treatment screen this form replaces is gone: the room stays
    // behind the dimmed layout instead of a black screen.
    auto* room = ui::ImageView::create(kRoomFrame, ui::TextureResType::PLIST);
    room->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    room->setScale(SCALE_W, SCALE_H);
    addChild(room, 0);

    addBannerStrip();

    ui::Widget* panel = findRequiredWidget("Image_bg");
    if (!panel) return false;
    panel->setScale(SCALE_W, SCALE_H);
    // The position is scaled along with the size, so the panel keeps its relative place on windows
    // of another shape.
    panel->setPosition(Vec2(panel->getPositionX() * SCALE_W, panel->getPositionY() * SCALE_H));

    // The back key is not heard here: without its button this screen would
    // be a dead end, so it is not shown at all.
    ui::Widget* next = ui::Helper::seekWidgetByName(panel, "Button_Next");
    if (!next) {
        log("%s: no \"Button_Next\"; the perfect screen would have no way on", kLayoutFile);
        return false;
    }
    next->addTouchEventListener(touchHandler(&PerfectForm::btnNextCallBack));

    Player* owner = player();
    Role* role = owner ? owner->getCurrRole() : nullptr;
    auto* picture = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(panel, "Image_role"));
    if (picture && role) picture->loadTexture(role->PerfectImg, ui::TextureResType::PLIST);

    if (armature::Armature* celebration = owner ? owner->getAnimationArmature(kCelebrationAni) : nullptr) {
        // The celebration is a child of the form, not of the panel, so it takes the panel's
        // position, which must already be scaled here.
        celebration->setPosition(panel->getPosition());
        addChild(celebration, 10);
        celebration->getAnimation()->play(owner->getAnimationName(kCelebrationAni), -1, -1);
    }
    playSound(SOUND_HUANHU);
    return true;
}

void PerfectForm::btnNextCallBack(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    // The press only makes the sound. The change of screen waits for the release, so a cancelled
    // touch leaves this form standing.
    if (type != TouchType::ENDED) return;
    LumJni::getInstance()->HideNativeAd();
    showDrawForm(0);
}

void PerfectForm::showDrawForm(float) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    DrawForm* draw = UIFactory::getInstance()->showDrawForm();
    // Without a draw form this one stays, and the button can be pressed again.
    if (!draw) return;
    scene->addChild(draw);
    // Removal comes last, since it may destroy this form; by then the draw form is already in the
    // scene.
    removeFromParent(true);
}
