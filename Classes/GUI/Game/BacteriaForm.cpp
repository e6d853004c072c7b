/*
 * Builds a view of moving germs for one monster scene and takes each germ through to its end.
 * Setup turns the player's monster records into widgets on the background, and a tap on a germ's
 * picture passes a hit to its widget. Once no hits remain, a delayed action removes the record
 * from the player's list and then tests that list, which also decides when the view is clean.
 * Cleaning up marks the current tool complete, posts a notification and schedules the form's own
 * removal.
 */
#include "Classes/GUI/Game/BacteriaForm.h"

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/MagnifiedView.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ToolTray.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Bacteria.json";

}  // namespace

// The cast does no range check, so the caller must pass a value of EGameMonsterScene.
BacteriaForm::BacteriaForm(int scene)
    : Form(WND_BACTERIA), monsterScene(static_cast<EGameMonsterScene>(scene)) {}

// Hides the base class's findWidget and its stretch argument, so init scales widget positions by
// hand. With no root layout the result is null and nothing is logged.
ui::Widget* BacteriaForm::findWidget(const char* name) const {
    ui::Widget* widget = ui::Helper::seekWidgetByName(rootLayout, name);
    if (!widget && rootLayout) log("%s: no widget \"%s\"; the germ view goes without it", kLayoutFile, name);
    return widget;
}

bool BacteriaForm::init() {
    if (!Form::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    background = ui::ImageView::create("xueban_di.jpg", ui::TextureResType::PLIST);
    background->setPosition(Vec2(win.width / 2, win.height / 2));
    background->setScale(SCALE_W, SCALE_H);
    if (!loadRootLayout(kLayoutFile)) return false;
    reorderChild(rootLayout, 1);
    rootLayout->addChild(background, 1);
    coverWindow();

    addBannerStrip();

    if ((nextButton = findWidget("Button_next"))) {
        nextButton->addTouchEventListener(touchHandler(&BacteriaForm::onNextButtonClicked));
        nextButton->setPosition(
            Vec2(nextButton->getPositionX() * SCALE_W, nextButton->getPositionY() * SCALE_H));
        nextButton->setVisible(false);
    }
    if ((eyepiece = dynamic_cast<ui::ImageView*>(findWidget("Image_fangdaqi"))))
        eyepiece->setPositionX(eyepiece->getPositionX() * SCALE_W);
    ui::Widget* panel = findWidget("Panel_geceng");
    if (panel) panel->setPositionX(panel->getPositionX() * SCALE_W);

    Player* owner = player();
    if (MonsterList::TypeMap* types =
            owner ? owner->getMonsterList()->getMonsterType(monsterScene) : nullptr) {
        // The count restarts for each type, so the first germ of every type moves at 100 units per
        // second, the second at 250 and the third at 400.
        for (auto& [type, records] : *types) {
            int k = 0;
            for (auto& record : records) addGerm(*record, k++);
        }
    }

    // This comes after the eyepiece and panel have been moved, because the overlay is built from
    // both. The stencil cast is unchecked and relies on the overlay being made with a DrawNode.
    if (eyepiece && panel) {
        darkOverlay = MagnifiedView::addDarkOverlay(panel, eyepiece, win, Vec2(SCALE_W, SCALE_H));
        lensStencil = static_cast<DrawNode*>(darkOverlay->getStencil());
    }
    return true;
}

void BacteriaForm::addGerm(const Monster& record, int k) {
    MonsterWidget* germ = MonsterWidget::create(record);
    if (!germ) return;
    background->addChild(germ, 10);
    germ->setPosition(record.Pos);

    if (const MagnifiedView::MovePath* path = MagnifiedView::movePath(record.Rotation)) {
        const float speed = germSpeed(k);
        // Dividing length by speed keeps the pace even across legs of different length: an offset
        // of (300, 400) is 500 long and takes 2 s at speed 250. The offsets are relative, so a
        // path whose three legs don't sum to zero drifts further each round.
        auto move = [speed](const Vec2& by) { return MoveBy::create(by.length() / speed, by); };
        germ->runAction(
            RepeatForever::create(Sequence::create(move((*path)[0]), move((*path)[1]), move((*path)[2]))));
    } else {
        int role = player() ? player()->currentRole : 0;
        log("%s: germ %d: \"Rotation\" %d names no path (0..5); it stays where it is",
            ConfigDataCenter::monsterPath(role).c_str(), record.ID, record.Rotation);
    }
    // The picture takes the touch, not the germ. The tap handler finds the germ as the picture's
    // parent, so the picture must stay its direct child.
    if (ui::ImageView* picture = germ->getImg()) {
        picture->setTouchEnabled(true);
        picture->addTouchEventListener(touchHandler(&BacteriaForm::onXiJunButtonClicked));
    }
}

void BacteriaForm::onXiJunButtonClicked(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    auto* picture = dynamic_cast<Node*>(sender);
    auto* germ = picture ? dynamic_cast<MonsterWidget*>(picture->getParent()) : nullptr;
    if (!germ) return;
    germ->onHitStart(nullptr, HIT_FADE_ANIMATION, false);
    // A germ ends once: taps during its last second count for nothing.
    // A germ that needs no hit (DoneNum 0) goes at the first tap rather
    // than holding the view, which has no way out, open for good.
    if (germ->getRemaining() > 0 || germ->getActionByTag(kGermEndActionTag)) return;
    // The action runs on the germ, which sits under this form, so removing the form with cleanup
    // also drops the pending call and its captured pointers.
    auto* end = Sequence::create(DelayTime::create(kGermEndDelay),
                                 CallFunc::create([this, germ] { onHitComplete(germ); }));
    end->setTag(kGermEndActionTag);
    germ->runAction(end);
}

// Tests the map of types, not the lists inside it: a type left with an empty list still counts as
// a monster remaining.
bool BacteriaForm::isEmpty(EGameMonsterScene scene) {
    Player* owner = player();
    MonsterList::TypeMap* types = owner ? owner->getMonsterList()->getMonsterType(scene) : nullptr;
    return !types || types->empty();
}

void BacteriaForm::onHitComplete(MonsterWidget* germ) {
    if (!germ) return;
    Player* owner = player();
    const Monster& record = germ->getMonster();
    if (owner)
        owner->getMonsterList()->removeMonster(static_cast<EGameMonsterScene>(record.SceneID),
                                               static_cast<EGameMonsterType>(record.Type), record.ID);
    // The germ lives in the scaled background's space while the sparkles need form space, hence
    // the trip through world coordinates.
    addMonsterCompletePart(convertToNodeSpace(germ->convertToWorldSpace(Vec2(0, 0))));
    germ->removeAllChildrenWithCleanup(true);
    germ->setImg(nullptr);
    playSound(SOUND_SIWANG);

    // Both scenes must be empty: clearing A while B still has germs closes this view but leaves
    // the microscope's state alone.
    if (owner && isEmpty(MONSTER_SCENE_BACTERIA_A) && isEmpty(MONSTER_SCENE_BACTERIA_B))
        owner->setItemUse(ITEM_MICROSCOPE, ITEM_USE_DONE);
    if (isEmpty(monsterScene)) onSceneCleaned();
}

void BacteriaForm::onSceneCleaned() {
    playSound(SOUND_MENU_COMPLETE);
    removeChildByTag(kRemovedParticleTag, true);
    if (ParticleSystemQuad* burst = ParticleSystemQuad::create("Particles/yizu2.plist")) {
        burst->setPosition(Vec2(0.5f * DEFAULT_W, 50));
        addChild(burst, 11);
    }
    if (auto* hand = dynamic_cast<ToolTray*>(UIManager::getInstance()->findForm(WND_GAME)))
        if (ItemWidget* tool = hand->getCurrentTool()) tool->setUserComplete();
    if (Player* owner = player()) owner->setCleanXiJun(true);
    NotificationCenter::getInstance()->postNotification(notify::kRemoveDingWei);
    // Keeps a tap on the button from removing the form before the delayed removal below.
    if (nextButton) nextButton->setTouchEnabled(false);
    runAction(Sequence::create(DelayTime::create(kCloseDelay), RemoveSelf::create(true)));
}

void BacteriaForm::onNextButtonClicked(Ref* sender, TouchType type) {
    if (type == TouchType::BEGAN) {
        ButtonAction(dynamic_cast<Node*>(sender), nullptr);
        return;
    }
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    if (auto* button = dynamic_cast<Node*>(sender)) button->setScale(1.0f);
    // Must stay last, since the removal can destroy this form. Germs that have not ended keep
    // their records in the player's list.
    removeFromParent(true);
}
