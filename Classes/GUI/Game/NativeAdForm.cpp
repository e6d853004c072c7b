#include "Classes/GUI/Game/NativeAdForm.h"

#include "Classes/GUI/Game/CaseForm.h"
#include "Classes/GameScene.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {
constexpr const char* kLayoutFile = "UI_NativeAd.json";
constexpr const char* kLoadingFile = "Ani/LoadAnimation/LoadAnimation.ExportJson";
constexpr const char* kCompleteKey = "NativeAdForm.complete";
constexpr float kHandOver = 4.0f;
constexpr float kAdDelay = 0.2f;
// The picture moves down this far to leave the top of the screen to the ad.
constexpr float kAdRoom = 210.0f;
}  // namespace

NativeAdForm::NativeAdForm() : Form(WND_NATIVEAD) { setKeyboardEnabled(false); }

NativeAdForm::~NativeAdForm() { LumJni::getInstance()->HideNativeAd(); }

bool NativeAdForm::init() {
    if (!Form::init()) return false;
    GameScene::enterStage(GameScene::Stage::Loading);
    const Size win = Director::getInstance()->getWinSize();
    LumJni* host = LumJni::getInstance();

    // Without its layout the screen still shows its background and hands over.
    if (loadRootLayout(kLayoutFile)) reorderChild(rootLayout, 1);
    coverWindow();
    auto* background = ui::ImageView::create("ui_loading_bg.png", ui::TextureResType::PLIST);
    background->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    background->setScale(SCALE_W, SCALE_H);
    addChild(background, 0);

    host->hideBannerAD();

    ui::Widget* picture = ui::Helper::seekWidgetByName(rootLayout, "Image_1");
    if (!picture && rootLayout)
        log("%s: no widget \"Image_1\"; the loading picture is left out", kLayoutFile);
    if (host->HaveNativeAd()) {
        if (picture) picture->setPositionY((picture->getPositionY() - kAdRoom) * SCALE_H);
        runAction(Sequence::create(DelayTime::create(kAdDelay), CallFunc::create([] {
                                       LumJni::getInstance()->ShowNativeAdForLoading();
                                   })));
    } else if (picture) {
        picture->setPositionY(picture->getPositionY() * SCALE_H);
    }

    if (picture) {
        // The loading screen at start-up brought the same armature from its own
        // file; loading this one again would only be refused with a log line.
        auto* armatures = armature::ArmatureDataManager::getInstance();
        if (!armatures->getArmatureDef("LoadAnimation")) armatures->addArmatureFileInfo(kLoadingFile);
        if (auto* loading = armature::Armature::create("LoadAnimation")) {
            loading->setPosition(Vec2(120, -45));
            picture->addChild(loading, 2);
            loading->getAnimation()->play("Ani_loading1", -1, -1);
        }
    }

    schedule([this](float dt) { updateComplete(dt); }, kHandOver, kCompleteKey);
    return true;
}

void NativeAdForm::updateComplete(float /*dt*/) {
    LumJni::getInstance()->HideNativeAd();
    // The scene held the last reference; this one lets the form go only once
    // the treatment screen stands, so the child never sees an empty scene.
    RefPtr<NativeAdForm> self(this);
    removeFromParent(true);

    GameScene::enterStage(GameScene::Stage::Treatment);
    Form* game = UIFactory::getInstance()->showFormByID(WND_GAME);
    if (!game) return;
    CaseForm* card = Form::make<CaseForm>();
    if (Scene* scene = Mendora::getInstance()->currentScene) {
        scene->addChild(game);
        if (card) scene->addChild(card);
    }
    NotificationCenter::getInstance()->postNotification(notify::kNotPopAdShow);
}
