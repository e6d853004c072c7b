/*
 * Sets up the close-up in init, in turn the layout, the tray, the face, the monsters and the lens,
 * and then runs on touches until another screen takes over. Tray and monsters meet in the tools
 * slots, where a monster is filed under the tool its type names. playCompleteAction marks the
 * magnifier used and, after a delay, goes back to the treatment screen or on to the perfect
 * screen, depending on whether all tools are used. handOver brings in a following form and removes
 * this one, so its callers touch no member afterwards.
 */
#include "Classes/GUI/Game/ZoomForm.h"

#include <string>

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Item.h"
#include "Classes/Entity/Role.h"
#include "Classes/Entity/ToolTable.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/MagnifiedView.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/PerfectForm.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Zoom.json";
constexpr const char* kRoleFile = "Config/Role.json";

// Serves the log messages, which name the monster file of the role; without a player it gives 0.
int currentRoleId() {
    Player* owner = Form::player();
    return owner ? owner->currentRole : 0;
}

}  // namespace

ZoomForm::ZoomForm(int scene, int itemType)
    : Form(WND_ZOOM),
      itemType(static_cast<EGameItemType>(itemType)),
      monsterScene(static_cast<EGameMonsterScene>(scene)) {
    NotificationCenter::getInstance()->addObserver(this, &ZoomForm::hideItemUserTipZoom,
                                                   notify::kHideItemTipsZoom);
}

ZoomForm::~ZoomForm() = default;

// The draws are separate statements, so x takes the first and y the second; as arguments of one
// call their order would be unspecified. A draw of 250 leaves the remainder 50 and gives 0.
Vec2 ZoomForm::randomOffset() {
    int x = static_cast<int>(engine::Random::next() % 100) - 50;
    int y = static_cast<int>(engine::Random::next() % 100) - 50;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Both axes are divided by SCALE_W, not each by its own factor. With SCALE_W at 1.5, the middle of
// a window 960 wide, 480, lands at 320.
Vec2 ZoomForm::facePoint(const Vec2& viewPoint) { return viewPoint / SCALE_W; }

bool ZoomForm::init() {
    if (!Form::init()) return false;
    windowSize = Director::getInstance()->getWinSize();
    if (!loadRootLayout(kLayoutFile, "the zoom view")) return false;
    // Lifts the layout above children of order 0; the burst of playCompleteAction goes in at 11,
    // over it.
    reorderChild(rootLayout, 1);
    // The close-up of the skin ends at 640 units: its outer colour fills the rest.
    coverWindow(Color4B(235, 198, 167, 255));

    addBannerStrip();

    if ((returnButton = findWidget("Button_return", Stretch::kBoth)))
        returnButton->addTouchEventListener(touchHandler(&ZoomForm::onReturnButtonClicked));
    if ((nextButton = findWidget("Button_Next", Stretch::kBoth)))
        nextButton->addTouchEventListener(touchHandler(&ZoomForm::onNextButtonClicked));
    if ((tipPicture = dynamic_cast<ui::ImageView*>(findWidget("Image_tips")))) {
        tipPicture->setVisible(false);
        tipPicture->setPositionY(tipPicture->getPositionY() * SCALE_H);
    }
    lens = dynamic_cast<ui::ImageView*>(findWidget("Image_zoom", Stretch::kAcross));
    ui::Widget* panel = findWidget("Panel_geceng", Stretch::kAcross);
    // The tray spans a wider window, its tools spread with it as on the treatment screen.
    if (ui::Widget* tray = findWidget("Image_tray", Stretch::kAcross))
        tray->setScaleX(tray->getScaleX() * SCALE_W);

    initItem();

    if ((face = dynamic_cast<ui::ImageView*>(findWidget("Image_face")))) {
        // Across, the two factors cancel and the layout's own x remains; y becomes y * SCALE_H /
        // SCALE_W. With SCALE_W 1.5 and SCALE_H 1.2, a face at 320,480 goes to 320,384.
        face->setPosition(facePoint(Vec2(face->getPositionX() * SCALE_W, face->getPositionY() * SCALE_H)));
        face->setScale(SCALE_H);
    }

    placeMonsters();

    // The magnifier looks through its lens; the microscope brings no lens along.
    const ToolScreen opener = toolRow(itemType).screen;
    if (opener == ToolScreen::ZoomView)
        buildLens(panel);
    else if (opener == ToolScreen::BacteriaView && lens)
        lens->setVisible(false);
    return true;
}

void ZoomForm::initItem() {
    windowSize = Director::getInstance()->getWinSize();
    // Slots are counted from the start again, so the first tool that is kept takes the first entry
    // of ZoomItemPos.
    trayCount = 0;
    Player* owner = player();
    Role* role = owner ? owner->getCurrRole() : nullptr;
    if (!role) return;
    for (size_t i = 0; i < role->InsideItemID.size(); ++i) {
        int id = role->InsideItemID[i];
        const Item* item = owner->getItemList()->getItemByID(id);
        if (!item) {
            log("%s: role %d: zoom tool %d has no record in Config/Item.json; it is left out", kRoleFile,
                role->ID, id);
            // A skipped tool uses up no slot: with the second of three missing, the third stands
            // at the second place.
            continue;
        }
        initNormalItem(item, static_cast<int>(i));
    }
}

void ZoomForm::initNormalItem(const Item* item, int) {
    Role* role = player() ? player()->getCurrRole() : nullptr;
    if (!item || !role) return;
    if (!isToolType(item->ID)) {
        log("Config/Item.json: tool %d is no tool type (0..22); the zoom tray leaves it out", item->ID);
        return;
    }
    // Counted only after the checks, so a rejected tool leaves no gap. The first tool makes the
    // count 1 and its slot 0.
    ++trayCount;
    // The slot indexes both position lists. Where no place is configured, slots 0, 1 and 2 stand
    // at x 80, 240 and 400.
    auto slot = static_cast<size_t>(trayCount - 1);
    // A missing place would put the tool off the tray; it gets the next
    // place along the bottom instead, so the view can still be finished.
    Vec2 place(80.0f + 160.0f * static_cast<float>(slot), 5.0f);
    if (slot < role->ZoomItemPos.size())
        place = role->ZoomItemPos[slot];
    else
        log("%s: role %d: \"ZoomItemPos\" has no entry %zu for tool %d; it stands at %.0f,%.0f", kRoleFile,
            role->ID, slot + 1, item->ID, static_cast<double>(place.x), static_cast<double>(place.y));
    Vec2 star;
    if (slot < role->ZoomStarPos.size())
        star = role->ZoomStarPos[slot];
    else
        log("%s: role %d: \"ZoomStarPos\" has no entry %zu for tool %d; its star sits at its corner",
            kRoleFile, role->ID, slot + 1, item->ID);
    placeTool(rootLayout, *item, place, star, monsterScene, touchHandler(&ZoomForm::onItemTouchListener));
}

void ZoomForm::placeMonsters() {
    Player* owner = player();
    MonsterList::TypeMap* types = owner ? owner->getMonsterList()->getMonsterType(monsterScene) : nullptr;
    if (!types) return;
    for (auto& [type, records] : *types)
        for (auto& record : records) addMonster(*record);
}

void ZoomForm::addMonster(const Monster& record) {
    // Drawn before the widget is created, so a record takes its two draws even when creation
    // fails.
    Vec2 offset = randomOffset();
    MonsterWidget* monster = MonsterWidget::create(record);
    if (!monster) return;
    rootLayout->addChild(monster, 0);
    monster->setPosition(facePoint(Vec2(windowSize.width / 2, windowSize.height / 2) + record.Pos + offset));
    // Filed under its tool whether or not that tool stands on the tray. A monster of any other
    // type is still shown, but belongs to no slot.
    if (isToolType(record.Type))
        tools[static_cast<size_t>(record.Type)].addMonsterWidget(monster);
    else
        log("%s: monster %d of the zoom view has type %d, which no tool treats",
            ConfigDataCenter::monsterPath(currentRoleId()).c_str(), record.ID, record.Type);
    // The germs of the zoom spray wander, shown only by their animation.
    if (!toolRow(record.Type).killsGerms) return;

    // The moves are relative, so the path starts wherever the random offset put the monster. Three
    // moves of 3 seconds make a cycle of 9 seconds, repeated without end.
    if (const MagnifiedView::MovePath* path = MagnifiedView::movePath(record.Flag)) {
        auto* cycle = Sequence::create(MoveBy::create(kWanderMoveSeconds, (*path)[0]),
                                       MoveBy::create(kWanderMoveSeconds, (*path)[1]),
                                       MoveBy::create(kWanderMoveSeconds, (*path)[2]));
        monster->runAction(RepeatForever::create(cycle));
    } else {
        log("%s: monster %d: \"Flag\" %d names no path (0..5); it stays where it is",
            ConfigDataCenter::monsterPath(currentRoleId()).c_str(), record.ID, record.Flag);
    }
    // This holds for a germ without a path too: it stays in place, but its still picture gives way
    // to the animation.
    if (monster->getImg()) monster->getImg()->setVisible(false);
    monster->runAnimation(true);
}

void ZoomForm::buildLens(ui::Widget* panel) {
    // Without the lens or the panel the view still opens, only with no dark screen and no listener
    // on the lens, which then cannot be dragged.
    if (!lens || !panel) return;
    darkOverlay = MagnifiedView::addDarkOverlay(panel, lens, windowSize, Vec2(SCALE_W, SCALE_H));
    // The cast is unchecked: it relies on addDarkOverlay giving the overlay a DrawNode as its
    // stencil.
    lensStencil = static_cast<DrawNode*>(darkOverlay->getStencil());
    lens->addTouchEventListener(touchHandler(&ZoomForm::onFangdaqiClicked));
}

void ZoomForm::onFangdaqiClicked(Ref*, TouchType type) {
    if (!lens) return;
    switch (type) {
        case TouchType::BEGAN:
            // Remembers where the lens was grabbed, so that it does not jump to the finger.
            // Touched at x 300 while standing at 250, it keeps an offset of 50; a finger at 340
            // then puts it at 290.
            lensGrabOffset = lens->getTouchBeganPosition() - lens->getPosition();
            break;
        case TouchType::MOVED:
            lens->setPosition(lens->getTouchMovePosition() - lensGrabOffset);
            // Follows the move, because the hole is centred on the lens where it now stands.
            MagnifiedView::centreHoleOn(darkOverlay, lens);
            break;
        case TouchType::ENDED:
        case TouchType::CANCELED:
            SoundManage::getInstance()->stopSound();
            break;
    }
}

void ZoomForm::onItemTouchListener(Ref* sender, TouchType type) {
    ItemWidget* tool = touchedTool(sender);
    if (!tool) return;
    makeCurrent(*tool);
    switch (type) {
        case TouchType::BEGAN:
            showTip();
            // Hidden while a tool is held. Both ENDED and CANCELED show it again; otherwise a
            // cancelled touch would leave the view without its way back.
            if (returnButton) returnButton->setVisible(false);
            tool->TouchBegin();
            break;
        case TouchType::MOVED:
            tool->TouchMove();
            break;
        case TouchType::ENDED:
        case TouchType::CANCELED:
            hideTip();
            if (returnButton) returnButton->setVisible(true);
            tool->TouchEnd();
            break;
    }
}

void ZoomForm::hideItemUserTipZoom(Ref*) {
    Player* owner = player();
    if (!owner) return;
    int i = owner->tipItemIndex;
    if (!isToolType(i)) return;
    ItemWidget& tool = tools[static_cast<size_t>(i)];
    // The slot may belong to a tool that was never set up here. It has no hint to hide, but its
    // playing mark is cleared all the same.
    if (tool.isSetUp()) tool.hideTips();
    tool.setTipPlaying(false);
    // Uses up the index, so that a repeated notification finds no tool to act on.
    owner->tipItemIndex = -1;
}

void ZoomForm::disableReturn() {
    if (returnButton) returnButton->setEnabled(false);
}

void ZoomForm::playCompleteAction() {
    Player* owner = player();
    if (!owner) return;
    // Marked before getAllItemUse is asked, so that the answer already takes the magnifier into
    // account.
    owner->setItemUse(ITEM_MAGNIFIER, ITEM_USE_DONE);
    // Returning now would cancel the next screen for good.
    disableReturn();
    if (!owner->getAllItemUse()) {
        // The remaining tools can be used up during this delay, which is why returnToTreatment
        // asks getAllItemUse again.
        scheduleOnce([this](float dt) { returnToTreatment(dt); }, kHandOverDelay, "returnToTreatment");
        return;
    }
    // Cleared view and last tool can both report; one celebration.
    if (completed) return;
    playSound(SOUND_MENU_COMPLETE);
    // Spray particles can hang on the form or on the spray's own picture, under the same tag; both
    // places are cleared before the burst.
    removeChildByTag(kSprayParticleTag, true);
    if (ui::ImageView* spray = tools[ITEM_ZOOM_SPRAY].getItemImg())
        spray->removeChildByTag(kSprayParticleTag, true);
    if (ParticleSystemQuad* burst = ParticleSystemQuad::create("Particles/yizu2.plist")) {
        burst->setPosition(Vec2(0.5f * DEFAULT_W, 50));
        addChild(burst, 11);
    }
    // Turns away a second report, and lets the next button open the perfect screen without waiting
    // out the delay.
    completed = true;
    scheduleOnce([this](float dt) { showPerfectForm(dt); }, kHandOverDelay, "showPerfectForm");
}

void ZoomForm::closeTreatmentForm() {
    if (Form* game = UIManager::getInstance()->findForm(WND_GAME)) game->removeFromParent(true);
}

// The next form joins the scene before the two old ones leave. Call this as the last step, since
// the form may be gone on return.
void ZoomForm::handOver(Form* next) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) scene->addChild(next);
    closeTreatmentForm();
    // Last: this form may be destroyed here.
    removeFromParent(true);
}

void ZoomForm::showPerfectForm(float) {
    // Created with new, so this method holds the first reference: release gives it up when init
    // fails, autorelease passes it on once the scene is to keep the form.
    auto* perfect = new PerfectForm();
    if (!perfect->init()) {
        perfect->release();
        return;
    }
    perfect->autorelease();
    handOver(perfect);
}

// The lookup yields a Form, and dynamic_cast goes across to its ToolTray side. It gives null when
// the treatment form is closed, and then only this view goes.
void ZoomForm::returnToTreatment(float) {
    Player* owner = player();
    // The hand's last tool was used meanwhile: the perfect screen follows instead.
    if (owner && owner->getAllItemUse()) return;
    // The magnifier shows its star on the tray, and the child finishes the hand.
    if (auto* hand = dynamic_cast<ToolTray*>(UIManager::getInstance()->findForm(WND_GAME)))
        if (ItemWidget* magnifier = hand->getTool(ITEM_MAGNIFIER)) magnifier->setUserComplete();
    removeFromParent(true);
}

// keepForDecoration has to come before handOver, which removes the very form it is called on.
void ZoomForm::openDrawForm() {
    // As the treatment form's own way to the decoration stage: the water
    // drops still on the hand go along.
    if (auto* hand = dynamic_cast<ToolTray*>(UIManager::getInstance()->findForm(WND_GAME)))
        hand->keepForDecoration();
    DrawForm* draw = UIFactory::getInstance()->showDrawForm();
    if (!draw) {
        // Nothing to hand over to: the child must be able to go back.
        if (returnButton) returnButton->setEnabled(true);
        return;
    }
    handOver(draw);
}

// Leaves early: the magnifier is not marked used, and the treatment form underneath stays open,
// unlike after handOver.
void ZoomForm::onReturnButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    removeFromParent(true);
}

void ZoomForm::onNextButtonClicked(Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    // With the view completed the perfect screen is due and comes at once; before that, this
    // button skips ahead to the decoration stage.
    if (completed) {
        if (Player* owner = player()) owner->setItemUse(ITEM_MAGNIFIER, ITEM_USE_DONE);
        showPerfectForm(0);
        return;
    }
    openDrawForm();
}
