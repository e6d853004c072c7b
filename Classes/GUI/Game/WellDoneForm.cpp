#include "Classes/GUI/Game/WellDoneForm.h"

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_WellDone.json";

}  // namespace

WellDoneForm::WellDoneForm() : Form(WND_WELLDONE) {}

WellDoneForm::~WellDoneForm() {
    LumJni::getInstance()->HideNativeAd();
    if (Player* owner = EntityMgr::peekInstance() ? EntityMgr::peekInstance()->getPlayer() : nullptr)
        owner->backKeyEnabled = true;
}

bool WellDoneForm::init() {
    if (!Form::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (!loadRootLayout(kLayoutFile, "the well-done screen")) return false;
    coverWindow();

    if (!(panel = findRequiredWidget("Image_bg"))) return false;
    if ((glow = ui::Helper::seekWidgetByName(panel, "Image_Guang"))) glow->setVisible(false);

    LumJni* host = LumJni::getInstance();
    host->hideBannerAD();
    if (host->HaveNativeAd() && host->IsNativeWithPop()) {
        // The upper half for the panel, the lower half for the ad.
        panel->setPositionY(0.5f * win.height + 0.5f * panel->getContentSize().height);
        host->ShowNativeAd();
    } else {
        panel->setPositionY(panel->getPositionY() * SCALE_H);
    }

    ui::Widget* title = ui::Helper::seekWidgetByName(panel, "Image_title");
    ui::Widget* words = title ? ui::Helper::seekWidgetByName(title, "Image_words") : nullptr;

    if ((resetButton = ui::Helper::seekWidgetByName(panel, "Button_reset"))) {
        resetButton->addTouchEventListener(touchHandler(&WellDoneForm::onResetButtonClicked));
        // Spun in after the panel has bounced up; not shown at full size before.
        resetButton->setScale(0);
    } else {
        log("%s: no \"Button_reset\"; the patient cannot be treated again from here", kLayoutFile);
    }
    if ((nextButton = ui::Helper::seekWidgetByName(panel, "Button_next"))) {
        nextButton->addTouchEventListener(touchHandler(&WellDoneForm::onNextButtonClicked));
        nextButton->setScale(0);
    } else {
        log("%s: no \"Button_next\"; the next patient is not offered here", kLayoutFile);
    }
    // The back key is off while this screen is up: without either button
    // there would be no way out of it.
    if (!resetButton && !nextButton) return false;

    NodeElasticAppear(panel, nullptr, 0);
    NodeElasticAppear(title, nullptr, 0.1f);
    NodeElasticAppear(words, nullptr, 0.2f);

    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                   RotateScaleIn(resetButton, nullptr);
                                   RotateScaleIn(nextButton, nullptr);
                                   if (glow) {
                                       glow->setVisible(true);
                                       glow->runAction(RepeatForever::create(RotateBy::create(5, 360)));
                                   }
                               })));

    if (Player* owner = player()) owner->backKeyEnabled = false;
    return true;
}

void WellDoneForm::onResetButtonClicked(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    if (type != TouchType::ENDED) return;
    // One way out: neither button works while the panel goes.
    for (ui::Widget* button : {resetButton, nextButton})
        if (button) button->setTouchEnabled(false);
    NodeElasticDisAppear(
        panel, [this] { replay(); }, 0);
}

void WellDoneForm::replay() {
    Scene* scene = Director::getInstance()->getRunningScene();
    UIManager* windows = UIManager::getInstance();
    for (WINDOW_ID id : {WND_DRAW, WND_GAME, WND_PHOTO})
        if (Form* open = windows->findForm(id)) open->removeFromParent(true);
    // This form may be destroyed here; what follows uses nothing of it.
    removeFromParent(true);

    if (Player* owner = player()) {
        owner->releaseMonsterList();
        owner->getMonsterList()->initMonsterList();
        owner->initUseArr();
        // The germs come back with the monsters.
        owner->setCleanXiJun(false);
    }
    LumJni::getInstance()->HideNativeAd();
    // As at the start of every treatment: the loading screen hands over to
    // the treatment form with the case picture on top.
    if (!scene) return;
    if (NativeAdForm* loading = UIFactory::getInstance()->showNativeAdForm()) scene->addChild(loading, 100);
}

void WellDoneForm::onNextButtonClicked(Ref*, TouchType type) {
    if (type == TouchType::BEGAN) playSound(SOUND_BUTTON);
    if (type != TouchType::ENDED) return;
    SoundManage* sound = SoundManage::getInstance();
    sound->stopMusic();
    sound->playMusic(SOUND_MUSIC_PLAY);
    if (Player* owner = player()) owner->currentRole = nextRole(owner->currentRole);
    Mendora::getInstance()->onStatusChanged(SCENE_SELECT);
}
