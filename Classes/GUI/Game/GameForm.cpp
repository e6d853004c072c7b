/*
 * Runs the treatment screen: it fills a paged tray with the current role's tools, puts the patient
 * and the monsters on the layout, and steers the child from tool to tool. Touches on a tool arrive
 * in onItemImgTouch, where the shared `targeting` state decides their path: a free tray, a tool at
 * work on its target, a shaker waiting for a shake, or a wait in which touches are ignored. That
 * state changes mostly through notifications, and the callbacks work on `currentTool`, which a
 * touch in a free tray sets. A repeating tick drives the help for an idle child. The screen ends
 * by removing itself after putting up the drawing stage or the final form.
 */
#include "Classes/GUI/Game/GameForm.h"

#include <algorithm>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/ToolTable.h"
#include "Classes/GUI/Game/BacteriaForm.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/MenuControl.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/PerfectForm.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/Game/ShaBuForm.h"
#include "Classes/GUI/Game/ZoomForm.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::armature::Armature;
using engine::armature::MovementEventType;

namespace {

constexpr const char* kLayoutFile = "UI_Game.json";
constexpr const char* kRoleFile = "Config/Role.json";
constexpr const char* kPerfectKey = "GameForm.perfect";
// Animation ids looked up through the player, both for the armature and for the name of the
// movement to play.
constexpr int kClockAni = 33;
constexpr int kShakeAni = 34;
constexpr const char* kWiggleHintPicture = "hint_shake_wiggle.png";
// Shared by the slide of the tools and by the pause before the page buttons work again; the two
// have to stay equal.
constexpr float kPageSlide = 0.5f;
// Distance from where the finger first touched, not from its last position: a drag of (12, 16) has
// length 20 and just reaches it.
constexpr float kEyeDragThreshold = 20.0f;
constexpr float kPerfectDelay = 3.0f;
constexpr float kWaterFadeIn = 1.5f;
constexpr const char* kTurnedTipKey = "GameForm.turnedTip";
constexpr float kTurnedTipSeconds = 3.0f;
constexpr const char* kHelpKey = "GameForm.help";
// Idle time is counted in steps of about this length, so the help can come up to a quarter of a
// second late.
constexpr float kHelpInterval = 0.25f;
constexpr const char* kTapFingerPicture = "hint_tap_finger.png";

bool isUsed(EGameItemType type) {
    Player* p = Form::player();
    return p && p->getItemUse(type) == ITEM_USE_DONE;
}

// A hidden picture appears from nothing over 1.5 s.
void fadeInIfHidden(ui::ImageView* picture) {
    // The picture turns visible at once, with opacity 0, so a second call during the fade returns
    // here and doesn't start it over.
    if (!picture || picture->isVisible()) return;
    picture->setVisible(true);
    picture->setOpacity(0);
    picture->runAction(FadeIn::create(kWaterFadeIn));
}

// The posted side: right with an object, left without.
bool onSide(float x, float width, bool right) { return right ? x >= width / 2 : x < width / 2; }

Scene* runningScene() { return Director::getInstance()->getRunningScene(); }

// Choosers go into the scene held by Mendora when there is one; the running scene is the fallback.
Scene* controllerScene() {
    Scene* scene = Mendora::getInstance()->currentScene;
    return scene ? scene : runningScene();
}

}  // namespace

GameForm::GameForm() : Form(WND_GAME) {
    // The observers are set up with the object, before init builds the layout. Of these handlers
    // just the one for kItemTouchBeganHuaSa reads the posted object, and it asks no more than
    // whether there is one; the others work from `currentTool`, the tool slots or the player.
    auto* center = NotificationCenter::getInstance();
    center->addObserver(this, &GameForm::onItemTargerTrigger, notify::kItemTargetTrigger);
    center->addObserver(this, &GameForm::onItemTargerRelease, notify::kItemTargetNormal);
    center->addObserver(this, &GameForm::onItemBandAid, notify::kItemTargetBandAid);
    center->addObserver(this, &GameForm::bandAidCallback, notify::kSetBandAidImg);
    center->addObserver(this, &GameForm::onItemShakeDevice, notify::kItemTargetShake);
    center->addObserver(this, &GameForm::moveUpCallback, notify::kItemMoveUP);
    center->addObserver(this, &GameForm::openZoomForm, notify::kZoomFormOpen);
    center->addObserver(this, &GameForm::openBacteriaForm, notify::kBacteriaFormOpen);
    center->addObserver(this, &GameForm::creatMonsterShuiWhenUseItemHuaSa, notify::kItemTouchBeganHuaSa);
    center->addObserver(this, &GameForm::createMonsterWhenUseYaoShui, notify::kChangeMonsterCaShang);
    center->addObserver(this, &GameForm::createMonsterWhenUseMianHua, notify::kChangeMonsterZhuaShange);
    center->addObserver(this, &GameForm::showItemUserTip, notify::kShowItemTips);
    center->addObserver(this, &GameForm::hideItemUserTip, notify::kHideItemTips);
    center->addObserver(this, &GameForm::onItemShaBu, notify::kItemTargetShaBu);
    center->addObserver(this, &GameForm::shaBuCallback, notify::kSetShaBuImg);
    center->addObserver(this, &GameForm::removeXianWeiJingDingWei, notify::kRemoveDingWei);
    center->addObserver(this, &GameForm::onPopAdShow, notify::kNotPopAdShow);
}

// Ends a shake wait that is still on if the form goes without onExit; after onExit there is no
// listener left to remove.
GameForm::~GameForm() { stopShakeWait(); }

bool GameForm::init() {
    if (!Form::init()) return false;
    winSize = Director::getInstance()->getWinSize();

    auto* background = ui::ImageView::create("game_bg.png", ui::TextureResType::PLIST);
    background->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    background->setScale(SCALE_W, SCALE_H);
    if (loadRootLayout(kLayoutFile, "the treatment screen")) {
        // The layout goes to z 1 and the menu, added further down, to z 3. The hints and the clock
        // use 10 and 11, so they lie over both.
        reorderChild(rootLayout, 1);
    } else {
        // Without its layout the screen still shows the patient and its
        // monsters, and the back key still leads home: never a dead end.
        rootLayout = ui::Layout::create();
        rootLayout->setContentSize(winSize);
        addChild(rootLayout, 1);
    }
    // The background is a child of the layout, not of the form, because the photo renders the
    // layout alone. At -2 it lies behind the patient at -1 and the monsters at 0 and above.
    rootLayout->addChild(background, -2);

    addBannerStrip();
    delayExecute(rootLayout, 4.0f, [] { LumJni::getInstance()->showBannerAD(); });

    // The tray stretches across a wider window, its slot marks and its tools with it.
    for (const char* name : {"Image_prop_bg", "Panel_First", "Panel_Second", "Panel_Third", "Panel_Four"})
        if (ui::Widget* part = findWidget(name, Stretch::kAcross)) part->setScaleX(SCALE_W);
    if ((tipPicture = dynamic_cast<ui::ImageView*>(findWidget("Image_tips", Stretch::kBoth))))
        tipPicture->setVisible(false);
    if ((nextButton = findWidget("Button_right", Stretch::kBoth)))
        nextButton->addTouchEventListener(touchHandler(&GameForm::onNextButtonClicked));
    if ((returnButton = findWidget("Button_left", Stretch::kBoth))) {
        returnButton->addTouchEventListener(touchHandler(&GameForm::onReturnButtonClicked));
        // The tray starts on page 1, where there is nothing to go back to.
        returnButton->setVisible(false);
    }

    // The tools must have their slots before initMonsters hands each slot its monsters and before
    // the first steps.refresh.
    initItem();

    // A fresh patient for every treatment: a new role needs its own armature.
    PlayerControl::destroyInstance();
    patient = PlayerControl::getInstance();
    // A node can hang under one parent at a time, so the patient is taken out of any earlier one
    // before it is added here.
    patient->removeFromParent(false);
    rootLayout->addChild(patient.get(), -1);
    patient->setPosition(Vec2(winSize.width / 2, patient->getContentSize().height / 2));

    if ((menu = MenuControl::create())) addChild(menu, 3);

    initMonsters();
    // These are the records from which the wipe's drops are made later; no drop widget exists yet.
    // saveMonsterShui writes the remaining ones back to the same list.
    if (Player* p = player(); p && p->getMonsterList()) waterDrops = p->getMonsterList()->getVecMonsters();
    initTouchPanel();
    steps.refresh(tools);
    schedule([this](float dt) { onHelpTick(dt); }, kHelpInterval, kHelpKey);
    return true;
}

void GameForm::onEnter() {
    Form::onEnter();
    // Sees every touch before the widgets and claims none.
    idleListener = EventListenerTouchOneByOne::create();
    idleListener->onTouchBegan = [this](Touch*, Event*) {
        onAnyTouch();
        return false;
    };
    EventDispatcher::getInstance()->addEventListenerWithFixedPriority(idleListener.get(), -1);
}

void GameForm::onExit() {
    if (idleListener) {
        EventDispatcher::getInstance()->removeEventListener(idleListener.get());
        // Clearing the reference lets a later onEnter make a new listener and keeps a second
        // onExit from removing this one twice.
        idleListener = nullptr;
    }
    // Leaving mid-wait (the back key's way home) must not leave the
    // accelerometer on with a stale reference, nor the clock ticking on.
    stopShakeWait();
    stopClockSound();
    Form::onExit();
}

// --- The tray ---

void GameForm::initItem() {
    winSize = Director::getInstance()->getWinSize();
    trayCount = 0;
    pageCount = 0;
    // Pages count from 1; `pageCount` is the number of the last one.
    page = 1;
    Player* p = player();
    Role* role = p ? p->getCurrRole() : nullptr;
    if (!role) return;
    for (int id : role->ItemID) {
        // The type check comes first because the id is also used as an index into `tools` further
        // down.
        Item* item = isToolType(id) ? p->getItemList()->getItemByID(id) : nullptr;
        if (!item) {
            log("%s: role %d: \"ItemID\" %d names no tool; the tray goes without it", kRoleFile, role->ID,
                id);
            continue;
        }
        // One slot per tool type: a second picture would share the first one's slot.
        if (tools[static_cast<size_t>(id)].isSetUp()) {
            log("%s: role %d: \"ItemID\" lists tool %d twice; the tray shows it once", kRoleFile, role->ID,
                id);
            continue;
        }
        initNormalItem(*item);
    }
    // Adds one page to those counted while the tools were placed: six tools make two pages, and
    // with this flag three.
    if (role->HaveInsideItem) pageCount += 1;
}

void GameForm::initNormalItem(const Item& item) {
    Role* role = player()->getCurrRole();
    // The slot index is the number of tools placed so far, not the position in "ItemID", so an id
    // that was skipped leaves no gap in the tray. The caller has already made sure that there is a
    // player with a role.
    auto index = static_cast<size_t>(trayCount);
    if (index >= role->InitPos.size() || index >= role->StarPos.size()) {
        log("%s: role %d: no \"InitPos\" or \"StarPos\" entry for tool %d; the tray goes without it",
            kRoleFile, role->ID, item.ID);
        return;
    }
    placeTool(rootLayout, item, role->InitPos[index], role->StarPos[index], MONSTER_SCENE_MAIN,
              touchHandler(&GameForm::onItemImgTouch));
    trayCount += 1;
    // A page is counted when its third tool is placed: the count goes to 1 at the third tool and
    // to 2 at the sixth.
    if (trayCount % 3 == 0) pageCount += 1;
}

void GameForm::initMonsters() {
    Player* p = player();
    MonsterList* monsters = p ? p->getMonsterList() : nullptr;
    MonsterList::TypeMap* types = monsters ? monsters->getMonsterType(MONSTER_SCENE_MAIN) : nullptr;
    if (!types) return;
    // Monster positions are offsets from the patient, so the patient must have its place before
    // this runs. A patient at (320, 400) and a "Pos" of (-50, 30) put the monster at (270, 430).
    const Vec2 origin = patient->getPosition();
    for (auto& [type, records] : *types) {
        if (!isToolType(type)) {
            log("monster file: main-view monsters of type %d have no tool; they are left off the hand", type);
            continue;
        }
        // Where monsters overlap, those for the band-aid lie on top, those for the gauze scrape
        // under them, and the rest at the bottom.
        int z = 0;
        if (type == MONSTER_FOR_BANDAID) z = 3;
        if (type == MONSTER_FOR_GAUZE_SCRAPE) z = 2;
        for (auto& record : records) {
            MonsterWidget* monster = MonsterWidget::create(*record);
            if (!monster) continue;
            rootLayout->addChild(monster, z);
            monster->setPosition(origin + record->Pos);
            // The tool's slot now lists the monster too: the arrows, the mass show and the idle
            // help find it through the tool, while the layout draws it.
            tools[static_cast<size_t>(type)].addMonsterWidget(monster);
        }
    }
}

void GameForm::initTouchPanel() {
    ui::Widget* panel = ui::Helper::seekWidgetByName(rootLayout, "Panel_touch");
    if (!panel) {
        log("%s: no widget \"Panel_touch\"; the patient's eyes stay still", kLayoutFile);
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    // The panel only watches the finger: without this the tools and buttons under it would get no
    // touches.
    listener->setSwallowTouches(false);
    // Claiming the touch is what makes the later move and end events arrive at this listener.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        Vec2 drag = touch->getLocation() - touch->getStartLocation();
        if (drag.length() >= kEyeDragThreshold && patient) patient->moveRoleEye(drag);
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        // A zero drag is the request to let the eyes go back to rest.
        if (patient) patient->moveRoleEye(Vec2(0, 0));
    };
    listener->onTouchCancelled = listener->onTouchEnded;  // a finger taken away lets the eyes go too
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener, panel);
}

void GameForm::onItemImgTouch(Ref* sender, TouchType type) {
    ItemWidget* touched = touchedTool(sender);
    if (!touched) return;
    // While a shaker waits, its picture takes the touches as a wiggle; the other tools stay dead
    // until the wait is over.
    if (targeting == TARGETING_SHAKE) {
        if (auto* widget = dynamic_cast<ui::Widget*>(sender); widget && currentTool == touched)
            onShakerTouch(*widget, type);
        return;
    }
    if (targeting == TARGETING_TOOL) {
        if (currentTool == touched) routeTargetTouch(type);
        return;
    }
    // What is left here besides a free tray is the wait for a chooser or the clock, when a touch
    // must not change `currentTool`: the callbacks that follow still need the tool that started
    // the wait.
    if (targeting != TARGETING_FREE) return;

    makeCurrent(*touched);
    if (type == TouchType::BEGAN) {
        showTips();
        currentTool->TouchBegin();
        if (const Item* item = currentTool->getItem(); item && patient) {
            if (!patient->hasExpression(item->RoleAniType))
                log("Config/Item.json: tool %d: \"RoleAniType\" %d is no face of the patient; it keeps its "
                    "face",
                    item->ID, item->RoleAniType);
            patient->setExpression(item->RoleAniType);
        }
    } else if (type == TouchType::MOVED) {
        currentTool->TouchMove();
    } else {
        // A cancelled touch ends here as well as a lifted finger, so a tool is let go in both
        // cases.
        hideTips();
        currentTool->TouchEnd();
        if (patient) patient->stopRoleAnimation();
    }
}

void GameForm::onNextButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    showPlayPopAD(0.5f, false);
    playSound(SOUND_BUTTON);
    int old = page;
    page += 1;
    // The arrow on the last page leads out of the screen: with two pages, a tap on page 1 turns
    // the tray and a tap on page 2 opens the drawing stage.
    if (old == pageCount) {
        // Must come before the drawing stage is built, so that the player's list already holds the
        // drops that remain.
        saveMonsterShui();
        Scene* scene = runningScene();
        if (DrawForm* draw = UIFactory::getInstance()->showDrawForm(); draw && scene) scene->addChild(draw);
        // This can destroy the form, so no member may be used after it; the scene was fetched
        // beforehand for the same reason.
        removeFromParent(true);
        return;
    }
    if (returnButton) returnButton->setVisible(true);
    moveAllItem(true);
}

void GameForm::onReturnButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    page -= 1;
    if (page == 1 && returnButton) returnButton->setVisible(false);
    if (nextButton) nextButton->setVisible(true);
    moveAllItem(false);
}

// Turns the tray one page towards a tool whose slot lies outside the window, and returns true if
// it did. In a window 640 wide a home at x 800 asks for the next page, one at -480 for the
// previous page, and one at 160 is already in view. At the first or last page it returns false, so
// unlike the next button it can't leave the screen.
bool GameForm::pageTowards(ItemWidget& tool) {
    const float x = tool.getHome().x;
    const bool forward = x > winSize.width;
    if (!forward && x >= 0) return false;
    if (forward ? page >= pageCount : page <= 1) return false;
    page += forward ? 1 : -1;
    if (returnButton) returnButton->setVisible(page != 1);
    if (nextButton) nextButton->setVisible(true);
    moveAllItem(forward);
    return true;
}

void GameForm::moveAllItem(bool left) {
    // Both page buttons are dead while the tools slide: a second tap would start another slide
    // before the first has ended.
    if (nextButton) nextButton->setTouchEnabled(false);
    if (returnButton) returnButton->setTouchEnabled(false);
    // `left` is the direction the tools travel, which is the next page. In a window 640 wide, a
    // tool at x 800 moves by -640 to 160.
    const float dx = left ? -winSize.width : winSize.width;
    // Each tool keeps to its own slot: one on its way home or away on a
    // monster while the page turns comes back to the slot on its page.
    for (size_t i = 0; i < tools.size(); ++i)
        if (!toolRow(static_cast<int>(i)).staysOnPageTurn) tools[i].slideWithPage(dx, kPageSlide);
    ui::Widget* next = nextButton;
    ui::Widget* back = returnButton;
    // The action runs on this form and goes with it, so the two button pointers copied for the
    // callback aren't used after the form has been cleaned up.
    runAction(Sequence::create(DelayTime::create(kPageSlide), CallFunc::create([next, back] {
                                   if (next) next->setTouchEnabled(true);
                                   if (back) back->setTouchEnabled(true);
                               })));
}

// --- Hints ---

bool GameForm::currentToolIs(EGameItemType type) const {
    return currentTool && currentTool->getType() == type;
}

void GameForm::showTips() {
    showTip();
    // The menu and the page buttons are out of reach while a tool is in hand; hideTips brings them
    // back, so each path that ends the use of a tool has to come to it.
    if (menu) menu->setVisible(false);
    if (nextButton) nextButton->setVisible(false);
    if (returnButton) returnButton->setVisible(false);
    if (!currentTool) return;
    // The arrows point at the tool's monsters once the tool can work on them.
    const ToolRow& tool = toolRow(currentTool->getType());
    // A negative prerequisite means that the tool needs no other one first.
    if (tool.monsterArrows &&
        (tool.prerequisite < 0 || isUsed(static_cast<EGameItemType>(tool.prerequisite))))
        currentTool->showMonsterArrow();
}

void GameForm::hideTips() {
    hideTip();
    if (menu) menu->setVisible(true);
    if (nextButton) nextButton->setVisible(true);
    // Not simply shown again: on page 1 the way back stays hidden.
    if (returnButton) returnButton->setVisible(page != 1);
    if (currentTool && toolRow(currentTool->getType()).monsterArrows) currentTool->hideMonsterArrow();
}

// --- Notifications ---

void GameForm::onItemTargerTrigger(Ref* /*object*/) { targeting = TARGETING_TOOL; }

void GameForm::onItemTargerRelease(Ref* /*object*/) {
    targeting = TARGETING_FREE;
    hideTips();
    if (patient) patient->stopRoleAnimation();
}

void GameForm::onItemBandAid(Ref* /*object*/) {
    // Has to be set before the chooser is opened. If the chooser can't be built, openChooser frees
    // the tray through moveUpCallback, and a wait set after that would shut it again.
    targeting = TARGETING_WAITING;
    Form* chooser = UIFactory::getInstance()->showBandAidForm();
    openChooser(chooser, WND_BANDAID);
}

void GameForm::openChooser(Form* chooser, WINDOW_ID id) {
    if (chooser) {
        if (Scene* scene = controllerScene()) scene->addChild(chooser);
        return;
    }
    // A chooser that could not be built never answers: the tool goes back
    // to the tray as if the child had closed it.
    if (!UIManager::getInstance()->findForm(id)) moveUpCallback(nullptr);
}

void GameForm::bandAidCallback(Ref* /*object*/) {
    targeting = TARGETING_WAITING;
    if (!currentTool) return;
    // The child has chosen, but the tray stays shut: the tool finishes its work here, and
    // onClockMovement frees the tray when the clock has run out.
    currentTool->bandAidEnd();
    if (patient) patient->stopRoleAnimation();
    showTimeAni();
}

void GameForm::onItemShaBu(Ref* /*object*/) {
    targeting = TARGETING_WAITING;
    Form* chooser = UIFactory::getInstance()->showShaBuForm();
    openChooser(chooser, WND_SHABU);
}

void GameForm::shaBuCallback(Ref* /*object*/) {
    targeting = TARGETING_WAITING;
    if (!currentTool) return;
    currentTool->shaBuEnd();
    if (patient) patient->stopRoleAnimation();
    showTimeAni();
}

void GameForm::moveUpCallback(Ref* /*object*/) {
    // Reached both by notification and directly from openChooser with null, so the argument must
    // stay unused.
    targeting = TARGETING_FREE;
    if (!currentTool) return;
    currentTool->moveUp();
    hideTips();
}

void GameForm::openZoomForm(Ref* /*object*/) {
    // Without a current tool the view opens as for the magnifier.
    int tool = currentTool ? currentTool->getType() : ITEM_MAGNIFIER;
    Scene* scene = runningScene();
    if (ZoomForm* zoom = UIFactory::getInstance()->showZoomForm(MONSTER_SCENE_ZOOM, tool); zoom && scene)
        scene->addChild(zoom);
    hideTips();
}

void GameForm::openBacteriaForm(Ref* /*object*/) {
    Player* p = player();
    int view = p ? p->bacteriaScene : MONSTER_SCENE_BACTERIA_A;
    Scene* scene = runningScene();
    if (BacteriaForm* germs = UIFactory::getInstance()->showBacteriaForm(view); germs && scene)
        scene->addChild(germs);
    hideTips();
}

void GameForm::createMonsterWhenUseYaoShui(Ref* /*object*/) {
    tools[ITEM_GAUZE_SCRAPE].setAllMonsterVisible(true);
}

void GameForm::createMonsterWhenUseMianHua(Ref* /*object*/) {
    tools[ITEM_GAUZE_SCRATCH].setAllMonsterVisible(true);
}

void GameForm::showItemUserTip(Ref* /*object*/) {
    Player* p = player();
    // The index travels in the player: it has to be set there before the notification is posted.
    // The check also stops -1, which stands for no tip.
    if (p && isToolType(p->tipItemIndex)) tools[static_cast<size_t>(p->tipItemIndex)].showTips();
}

void GameForm::hideItemUserTip(Ref* /*object*/) {
    Player* p = player();
    if (!p || !isToolType(p->tipItemIndex)) return;
    ItemWidget& tool = tools[static_cast<size_t>(p->tipItemIndex)];
    // The tool the child needs first is on the other page: the tray turns
    // to it, and its arrow stays a while, so the child sees where to go.
    if (tool.getItemImg() && pageTowards(tool)) {
        // Copied because the player's index is cleared two lines on, long before the timer asks
        // which arrow to hide.
        const int type = p->tipItemIndex;
        // The tip counts as over from now on, although the arrow stays on screen until the timer
        // hides it.
        tool.setTipPlaying(false);
        p->tipItemIndex = -1;
        scheduleOnce([this, type](float) { tools[static_cast<size_t>(type)].hideTips(); }, kTurnedTipSeconds,
                     kTurnedTipKey);
        return;
    }
    tool.hideTips();
    tool.setTipPlaying(false);
    p->tipItemIndex = -1;
}

void GameForm::removeXianWeiJingDingWei(Ref* /*object*/) { tools[ITEM_MICROSCOPE].removeDingWei(); }

void GameForm::onPopAdShow(Ref* /*object*/) {
    if (Player* p = player()) p->popAdMissed = true;
}

// --- Water drops ---

void GameForm::creatMonsterShuiWhenUseItemHuaSa(Ref* object) {
    // The side comes as the presence of an object: any object means the right half, null the left.
    const bool right = object != nullptr;
    ItemWidget& wipe = tools[ITEM_WIPE];
    // A copy, so the drops added below change neither this list nor its size.
    std::vector<MonsterWidget*> shown = wipe.getMonWidgets();
    std::vector<int> ids;
    for (MonsterWidget* drop : shown) {
        // Ids are collected from both sides, shown or hidden, so that the loop below doesn't make
        // a second widget for the same record.
        ids.push_back(drop->getMonster().ID);
        if (onSide(drop->getPositionX(), winSize.width, right)) fadeInIfHidden(drop->getImg());
    }
    // With two drops already on the hand there are no more to make; the fade above was all this
    // touch needed.
    if (shown.size() == 2) return;
    const Vec2 middle(320 * SCALE_W, 480 * SCALE_H);
    for (const Monster& record : waterDrops) {
        if (std::find(ids.begin(), ids.end(), record.ID) != ids.end()) continue;
        // "Pos" is measured from the middle of the hand; the side is where the drop will lie.
        const Vec2 place = middle + record.Pos;
        // Worked through for a scale of 1 and a window 640 wide: a "Pos" x of -100 gives 220, left
        // of 320, so the drop is made just when no object was posted.
        if (!onSide(place.x, winSize.width, right)) continue;
        MonsterWidget* drop = MonsterWidget::create(record);
        if (!drop) continue;
        rootLayout->addChild(drop);
        drop->setPosition(place);
        wipe.addMonsterWidget(drop);
        fadeInIfHidden(drop->getImg());
        // Without this mark saveMonsterShui treats the drops as never made and keeps none of them.
        if (Player* p = player(); p && p->getMonsterList()) p->getMonsterList()->sethasNewMonsterShui(true);
    }
}

// Keeps the records whose widgets the wipe still holds: with records 1 and 2 and a widget left for
// 2, the list becomes just record 2. If no drop was ever made, `kept` stays empty and the player's
// list is emptied with it.
void GameForm::saveMonsterShui() {
    Player* p = player();
    MonsterList* monsters = p ? p->getMonsterList() : nullptr;
    if (!monsters) return;
    std::vector<int> ids;
    for (MonsterWidget* drop : tools[ITEM_WIPE].getMonWidgets()) ids.push_back(drop->getMonster().ID);
    std::vector<Monster> kept;
    if (monsters->gethasNewMonsterShui()) {
        for (const Monster& record : waterDrops)
            if (std::find(ids.begin(), ids.end(), record.ID) != ids.end()) kept.push_back(record);
    }
    waterDrops = kept;
    monsters->setVecMonsters(kept);
}

// --- Clock and shake ---

Armature* GameForm::createArmature(int aniId) {
    Player* p = player();
    return p ? p->getAnimationArmature(aniId) : nullptr;
}

void GameForm::showTimeAni() {
    // The clock is built once and then reused, so its two listeners are set a single time; a
    // failed build is tried again at the next wait.
    if (!clock && (clock = createArmature(kClockAni))) {
        addChild(clock, 10);
        clock->getAnimation()->setMovementEventListener(
            [this](Armature*, MovementEventType type, const std::string&) { onClockMovement(type); });
        clock->getAnimation()->setFrameEventListener(
            [this](armature::Bone*, const std::string& event, int, int) { onClockFrameEvent(event); });
    }
    const std::string movement = player()->getAnimationName(kClockAni);
    if (!clock || !clock->getAnimation()->hasMovement(movement)) {
        // Waiting for a clock that never ends would leave the tray shut for good.
        log("Config/Ani.json: the clock (animation %d) can't be played; the band-aid or gauze needs no wait",
            kClockAni);
        // Plays the part of the clock's end at once: the tray is freed and the bell rings without
        // the wait.
        onClockMovement(MovementEventType::COMPLETE);
        return;
    }
    // Beside the patient's head, not over the face the child watches.
    const Size& visible = Director::getInstance()->getVisibleSize();
    clock->setPosition(patient ? patient->placeBesideFace(clock->getContentSize(), visible)
                               : Vec2(visible.width * 0.5f, visible.height * 0.9f));
    clock->setVisible(true);
    clock->getAnimation()->play(movement);
    stopClockSound();  // a second band-aid before the first clock rang
    SoundManage* sound = SoundManage::getInstance();
    sound->playSound(SOUND_TIME, true, true);
    // Read straight after the start, since a later kept sound would take its place. The id is how
    // stopClockSound tells the ticking from other sounds.
    clockSound_ = sound->getKeptEffect();
}

void GameForm::stopClockSound() {
    // Zero means that no ticking is on record, which makes repeated calls harmless.
    if (clockSound_ == 0) return;
    SoundManage* sound = SoundManage::getInstance();
    // The kept effect is the ticking unless a later sound took its place. With
    // the sound switched off meanwhile the manager stops nothing, and the
    // ticking would go on for good: the engine stops it then.
    if (sound->isSoundOn() && sound->getKeptEffect() == clockSound_) {
        // The manager is asked only while the ticking is its kept effect; otherwise it would stop
        // some other sound. In the remaining cases the engine stops the ticking by its id.
        sound->stopSound();
    } else if (AudioEngine::isEffectPlaying(clockSound_)) {
        AudioEngine::stopEffect(clockSound_);
    }
    clockSound_ = 0;
}

void GameForm::onClockFrameEvent(const std::string& event) {
    // The clock's animation marks the moment to ring with this event; the ticking must end before
    // the bell starts.
    if (event != "time") return;
    stopClockSound();
    playSound(SOUND_NAOLING);
}

void GameForm::onClockMovement(MovementEventType type) {
    // Also called directly from showTimeAni when there is no clock to play, hence the test for
    // `clock` further down.
    if (type != MovementEventType::COMPLETE || !currentTool) return;
    // A chooser's tool is done waiting when the clock is: the tray is free again.
    if (toolRow(currentTool->getType()).action == ToolAction::Chooser) {
        targeting = TARGETING_FREE;
        hideTips();
        if (clock) {
            clock->getAnimation()->stop();
            clock->setVisible(false);
        }
    }
    playSound(SOUND_NAOLING);
}

void GameForm::onItemShakeDevice(Ref* /*object*/) {
    // Each wait starts from a cleared reference: a sample left from an
    // earlier wait must not count as the start of this shake.
    stopShakeWait();
    // Must follow stopShakeWait, which switches the accelerometer off if an earlier wait was still
    // on.
    Device::setAccelerometerEnabled(true);
    ui::ImageView* tool = currentTool ? currentTool->getItemImg() : nullptr;
    if (Device::hasAccelerometer()) {
        if (!shakeHint) {
            shakeHint = createArmature(kShakeAni);
            if (shakeHint) {
                const Size& visible = Director::getInstance()->getVisibleSize();
                shakeHint->setPosition(Vec2(visible.width / 2, visible.height / 2));
                addChild(shakeHint, 10);
            }
        }
        if (shakeHint) {
            shakeHint->setVisible(true);
            shakeHint->getAnimation()->play(player()->getAnimationName(kShakeAni));
        }
    } else {
        // The finger that brought the shaker may still be down: its next
        // moves are the first of the wiggle.
        if (tool) wiggle.begin(tool->getTouchMovePosition(), Director::getInstance()->getTotalTime());
        showWiggleHint();
    }
    // From here onItemImgTouch sends the tool's touches to onShakerTouch.
    targeting = TARGETING_SHAKE;
    // The listener hangs on the tool's picture when there is one, otherwise on this form.
    Node* anchor = tool ? static_cast<Node*>(tool) : this;
    // The accelerometer listens either way: a device that has one after all
    // (and the scripts' shake) still ends the wait.
    accListener =
        EventListenerAcceleration::create([this](Acceleration* sample, Event*) { onAcceleration(sample); });
    EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(accListener.get(), anchor);
}

void GameForm::showWiggleHint() {
    if (!wiggleHint) {
        wiggleHint = ui::ImageView::create(kWiggleHintPicture, ui::TextureResType::PLIST);
        if (!wiggleHint) return;
        addChild(wiggleHint, 10);
    }
    // Above the tool on the hair, inside the window whatever its shape.
    const Size& visible = Director::getInstance()->getVisibleSize();
    const Size size = wiggleHint->getContentSize();
    Vec2 at(visible.width / 2, visible.height / 2);
    if (currentTool && currentTool->getItemImg())
        at = currentTool->getItemImg()->convertToWorldSpaceAR(Vec2::ZERO) + Vec2(0, size.height);
    // Keeps the whole picture in view: 200 wide in a window of 640, its middle stays between 100
    // and 540. The inner max covers a picture wider than the window, where the upper bound would
    // fall below the lower one, which std::clamp doesn't allow.
    at.x = std::clamp(at.x, size.width / 2, std::max(size.width / 2, visible.width - size.width / 2));
    at.y = std::clamp(at.y, size.height / 2, std::max(size.height / 2, visible.height - size.height / 2));
    wiggleHint->setPosition(at);
    wiggleHint->setRotation(0);
    wiggleHint->setVisible(true);
    // An earlier wiggle must end first, or two loops would move the picture at once.
    wiggleHint->stopAllActions();
    // The three moves add up to nothing (-18 + 36 - 18) and the turn ends at 0, so the picture
    // doesn't drift however often the loop of 0.48 s repeats.
    auto* left = Spawn::create(RotateTo::create(0.12f, -14.0f), MoveBy::create(0.12f, Vec2(-18, 0)));
    auto* right = Spawn::create(RotateTo::create(0.24f, 14.0f), MoveBy::create(0.24f, Vec2(36, 0)));
    auto* back = Spawn::create(RotateTo::create(0.12f, 0.0f), MoveBy::create(0.12f, Vec2(-18, 0)));
    wiggleHint->runAction(RepeatForever::create(Sequence::create(left, right, back)));
}

void GameForm::onShakerTouch(ui::Widget& picture, TouchType type) {
    // The wiggle replaces the shake just on a device without an accelerometer, and just while a
    // wait is on.
    if (Device::hasAccelerometer() || !accListener) return;
    const double now = Director::getInstance()->getTotalTime();
    if (type == TouchType::BEGAN)
        wiggle.begin(picture.getTouchBeganPosition(), now);
    else if (type == TouchType::MOVED && wiggle.move(picture.getTouchMovePosition(), now))
        onShaken();
}

void GameForm::onAcceleration(Acceleration* sample) {
    Player* p = player();
    // A sample that still arrives after the wait has ended is dropped here, so it can't set the
    // tool off again.
    if (!p || !accListener) return;
    p->useAcc(sample);
    if (p->isShake(sample)) onShaken();
}

void GameForm::onShaken() {
    // Comes first so that one wait starts the tool once: with the listener gone, further samples
    // and finger moves are ignored. Shake and wiggle both end here.
    stopShakeWait();
    if (shakeHint) {
        shakeHint->getAnimation()->stop();
        shakeHint->setVisible(false);
    }
    if (wiggleHint) {
        wiggleHint->stopAllActions();
        wiggleHint->setVisible(false);
    }
    if (currentTool) currentTool->TargetBegin();
}

void GameForm::stopShakeWait() {
    // Peeks at the manager instead of asking for its instance: this also runs from the destructor,
    // when the manager may already be gone and must not be made anew.
    if (Player* p = EntityMgr::peekInstance() ? EntityMgr::peekInstance()->getPlayer() : nullptr)
        p->stopAcc();
    // With no wait on there is nothing to undo, and the accelerometer is left as it is.
    if (!accListener) return;
    Device::setAccelerometerEnabled(false);
    EventDispatcher::getInstance()->removeEventListener(accListener.get());
    accListener = nullptr;
}

// --- Help for a child who waits ---

bool GameForm::isCovered() const {
    for (int id = 0; id < WND_COUNT; ++id) {
        if (id == WND_GAME) continue;
        Form* form = UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(id));
        // A form that is known but hidden or not in the running scene doesn't cover the tray.
        if (form && form->isRunning() && form->isVisible()) return true;
    }
    return false;
}

// Goes through the tools in the role's order and returns the first one that can do something now:
// not used yet, visible in the tray, its prerequisite done, and with a visible monster that still
// needs work. `blemish` may be null; it is written only when a tool is returned.
ItemWidget* GameForm::nextUsefulTool(MonsterWidget** blemish) {
    Player* p = player();
    Role* role = p ? p->getCurrRole() : nullptr;
    if (!role) return nullptr;
    for (int id : role->ItemID) {
        if (!isToolType(id) || isUsed(static_cast<EGameItemType>(id))) continue;
        ItemWidget& tool = tools[static_cast<size_t>(id)];
        if (!tool.isSetUp() || !tool.getItemImg()->isVisible()) continue;
        const int first = ItemWidget::prerequisiteOf(tool.getType());
        // A prerequisite that this tray doesn't have can't be used first, so it doesn't hold the
        // tool back.
        if (first >= 0 && tools[static_cast<size_t>(first)].isSetUp() &&
            !isUsed(static_cast<EGameItemType>(first)))
            continue;
        for (MonsterWidget* monster : tool.monsters()) {
            if (!monster->isVisible() || !monster->getImg() || !monster->getImg()->isVisible() ||
                monster->getRemaining() < 1)
                continue;
            if (blemish) *blemish = monster;
            return &tool;
        }
    }
    return nullptr;
}

void GameForm::onAnyTouch() {
    // Any touch on the screen starts the wait for help over, whether or not it hits a widget.
    idleSeconds = 0;
    ghost.stop();
    if (tapFinger) tapFinger->setVisible(false);
}

void GameForm::onHelpTick(float dt) {
    steps.refresh(tools);
    updateTapFinger();
    const bool held = currentTool && currentTool->getState() != ItemWidget::STATE_IDLE;
    // A busy tray, a tool still away from rest or a form on top counts as activity: the idle time
    // starts from 0 once all of that is over.
    if (targeting != TARGETING_FREE || held || isCovered()) {
        idleSeconds = 0;
        ghost.stop();
        return;
    }
    idleSeconds += dt;
    if (idleSeconds < GhostHand::kIdleSeconds || ghost.isShowing()) return;
    MonsterWidget* blemish = nullptr;
    ItemWidget* tool = nextUsefulTool(&blemish);
    if (!tool || !blemish) return;
    // A tool on another page: the hand shows the arrow that turns to it.
    const float x = tool->getHome().x;
    // In a window 640 wide a home at x 800 gives the next button, one below 0 the return button,
    // and one between them no arrow at all. Without a visible arrow the hand shows the tool's way
    // to the blemish.
    ui::Widget* arrow = x > winSize.width ? nextButton : x < 0 ? returnButton : nullptr;
    if (arrow && arrow->isVisible())
        ghost.pointAtPage(*rootLayout, *tool, *arrow);
    else
        ghost.play(*rootLayout, *tool, *blemish);
}

void GameForm::updateTapFinger() {
    // A tool sitting on its blemish between taps.
    ui::ImageView* tool = currentTool ? currentTool->getItemImg() : nullptr;
    const bool waiting =
        targeting == TARGETING_TOOL && tool && currentTool->getState() != ItemWidget::STATE_TAPPED;
    if (!waiting) {
        if (tapFinger && tapFinger->isVisible()) {
            tapFinger->stopAllActions();
            tapFinger->setVisible(false);
        }
        return;
    }
    if (!tapFinger) {
        tapFinger = ui::ImageView::create(kTapFingerPicture, ui::TextureResType::PLIST);
        if (!tapFinger) return;
        addChild(tapFinger, 11);
        tapFinger->setVisible(false);
    }
    // The finger is placed once each time it appears; while it shows, the ticks leave its place
    // and its pulse alone.
    if (tapFinger->isVisible()) return;
    // The fingertip (the picture's top left) on the tool.
    tapFinger->setPosition(tool->convertToWorldSpaceAR(Vec2::ZERO) + Vec2(40, -40));
    tapFinger->setScale(1.0f);
    tapFinger->setVisible(true);
    // One pulse takes 0.9 s: a quarter down, a quarter up, then 0.4 s of rest.
    tapFinger->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.25f, 0.85f), ScaleTo::create(0.25f, 1.0f), DelayTime::create(0.4f))));
}

// --- Completion and photo ---

void GameForm::playCompleteAction() {
    Player* p = player();
    if (!p || !p->getAllItemUse()) return;
    // While the zoom view exists nothing is celebrated here, even if all the tools are used.
    if (UIManager::getInstance()->findForm(WND_ZOOM)) return;
    playSound(SOUND_MENU_COMPLETE);
    if (auto* sparkle = ParticleSystemQuad::create("Particles/yizu2.plist")) {
        sparkle->setPosition(Vec2(DEFAULT_W * 0.5f, -50));
        addChild(sparkle, 11);
    }
    Role* role = p->getCurrRole();
    // These two roles also have germ views to clear. The sound and the sparkle have come by now,
    // but the final form waits until neither view has germs left.
    if (role && (role->ID == ROLE_DARK_SKINNED || role->ID == ROLE_MAN)) {
        // A view the role's file gave no germs is empty but never "cleared".
        MonsterList* monsters = p->getMonsterList();
        auto germsLeft = [monsters](EGameMonsterScene view) {
            MonsterList::TypeMap* types = monsters ? monsters->getMonsterType(view) : nullptr;
            return types && !types->empty();
        };
        if (germsLeft(MONSTER_SCENE_BACTERIA_A) || germsLeft(MONSTER_SCENE_BACTERIA_B)) return;
    }
    // This method can run again during the delay; the key keeps the first timer going instead of
    // adding another or starting it over.
    if (!isScheduled(kPerfectKey))
        scheduleOnce([this](float dt) { showPerfectForm(dt); }, kPerfectDelay, kPerfectKey);
}

void GameForm::showPerfectForm(float /*dt*/) {
    auto* perfect = new PerfectForm();
    if (!perfect->init()) {
        // A form made with `new` isn't in the autorelease pool yet, so a failed one has to be
        // released by hand. The treatment screen then stays.
        perfect->release();
        return;
    }
    perfect->autorelease();
    Scene* scene = runningScene();
    // The form may be destroyed here, so only the local `scene` and `perfect` are used afterwards.
    removeFromParent(true);
    if (scene) scene->addChild(perfect);
}

void GameForm::photoSetting(bool visible) {
    if (returnButton) returnButton->setVisible(visible);
    if (nextButton) nextButton->setVisible(visible);
    // The tray panels are children of the layout that the photo renders, so they have to be hidden
    // one by one. The menu is a child of the form and isn't in the picture anyway.
    for (const char* name : {"Panel_First", "Panel_Second", "Panel_Third", "Panel_Four", "Image_prop_bg"})
        if (ui::Widget* widget = ui::Helper::seekWidgetByName(rootLayout, name)) widget->setVisible(visible);
}

RenderTexture* GameForm::getPictureRender() {
    // RGB565 takes two bytes a pixel and has no alpha: 640 by 960 comes to 1,228,800 bytes, half
    // of what four bytes a pixel would need.
    auto* picture = RenderTexture::create(static_cast<int>(winSize.width), static_cast<int>(winSize.height),
                                          PixelFormat::RGB565);
    if (!picture) return nullptr;
    picture->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    picture->begin();
    if (rootLayout) {
        // The tray must be gone while the layout is rendered and is put back right after, so the
        // change isn't seen on screen.
        photoSetting(false);
        picture->render(rootLayout);
    }
    picture->end();
    photoSetting(true);
    // photoSetting(true) has just shown both page buttons; on page 1 the way back has to be hidden
    // again.
    if (page == 1 && returnButton) returnButton->setVisible(false);
    return picture;
}
