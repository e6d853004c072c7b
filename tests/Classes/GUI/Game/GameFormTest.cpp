/*
 * Drives the treatment screen through gtest: the tests open a GameForm on a virtual clock, feed it
 * touches, notices, accelerometer samples or tool-use records, and read back its targeting state,
 * tray positions, sounds and the forms it opens. The TreatmentTest base supplies the clock, the
 * player and the trace of played effects, while the fixture here adds shortcuts for touching tools
 * and searching that trace. Table-driven tests open a fresh form per row. Each such row must take
 * its forms off the scene before the next one starts, because forms are looked up by window id and
 * a leftover would answer for its successor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Classes/GUI/Game/CaseForm.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/MenuControl.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/StepPictures.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "Classes/Notifications.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "support/LogCapture.h"

using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Handled before it returns: the tests read the form's state on the next line without stepping the
// clock. Some notices give the object a meaning; for kItemTouchBeganHuaSa a null one stands for
// the left side and a non-null one for the right.
void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// A stand-in for an open zoom view: any form holding its window slot.
class ZoomSlot : public Form {
public:
    // Construction alone is enough to block completion in the completion test, which never puts it
    // on a scene. The ghost-hand test adds it to the scene as well, to cover the treatment.
    ZoomSlot() : Form(WND_ZOOM) {}
};

}  // namespace

// The device has an accelerometer for the guard's life.
struct WithAccelerometer {
    WithAccelerometer() { engine::Device::setAccelerometerPresent(true); }
    // Runs on an early return from a failed ASSERT too, so the global presence flag does not stay
    // set for the tests that follow.
    ~WithAccelerometer() { engine::Device::setAccelerometerPresent(false); }
    // A copy would switch the accelerometer off when it is destroyed, while the original guard is
    // still in scope.
    WithAccelerometer(const WithAccelerometer&) = delete;
    WithAccelerometer& operator=(const WithAccelerometer&) = delete;
};

// Fixture whose tool helpers call the form's touch handler directly. That skips hit testing, so a
// tool can be touched wherever it lies; tests that depend on finger positions use the dispatcher
// or the base's down, move, up, tap and drag instead.
class GameFormTest : public TreatmentTest {
protected:
    // The tray picture of tool `type` as the form routes it.
    static void touchTool(GameForm* form, int type, TouchType phase) {
        // An ASSERT in a helper leaves only the helper. The failure is recorded, but the calling
        // test runs on, so a later failure in the same test may just be the echo of a tool that is
        // not on the tray.
        ItemWidget* tool = form->getTool(type);
        ASSERT_NE(tool, nullptr);
        ASSERT_NE(tool->getItemImg(), nullptr) << "tool " << type << " is not on this tray";
        form->onItemImgTouch(tool->getItemImg(), phase);
    }
    // A pick-up without any movement. The release hides the hint, but the tool stays the form's
    // current one, which is what the notices posted afterwards act on.
    static void pickAndPutDown(GameForm* form, int type) {
        touchTool(form, type, TouchType::BEGAN);
        touchTool(form, type, TouchType::ENDED);
    }
    static void shake(double y) {
        engine::Acceleration sample;
        // The tests vary y alone; the other axes keep their default values. Callers step the clock
        // after a sample before they ask whether the wait has ended.
        sample.y = y;
        engine::EventDispatcher::getInstance()->dispatchAcceleration(sample);
    }
    // "effect-stop H" for the first effect of `sound` that was played, or "".
    std::string stopOf(const std::string& sound) const {
        // The handle is the text after "handle=" up to the next space, or to the end of the line
        // when no space follows. With handle=7 in the play line the result is "effect-stop 7", the
        // exact line to look for in the trace.
        const std::string prefix = "effect-play Sound/android/" + sound + " handle=";
        for (const auto& line : trace_) {
            // rfind with position 0 can match only at the start of the line, so this is a
            // starts-with test.
            if (line.rfind(prefix, 0) != 0) continue;
            std::string rest = line.substr(prefix.size());
            return "effect-stop " + rest.substr(0, rest.find(' '));
        }
        // Callers assert that the result is not empty before searching for it; otherwise a sound
        // that never played would look like one that was never stopped.
        return "";
    }
    // The water-drop slot's monsters by "ID", with their picture shown or not.
    static std::set<int> dropIds(GameForm* form, bool shownOnly) {
        // A set makes the comparison independent of the order of the widgets, which changes when
        // wiped drops come back. With shownOnly, a drop that has no picture counts as hidden.
        std::set<int> ids;
        for (MonsterWidget* drop : form->getTool(ITEM_WIPE)->getMonWidgets())
            if (!shownOnly || (drop->getImg() && drop->getImg()->isVisible()))
                ids.insert(drop->getMonster().ID);
        return ids;
    }
};

// --- Touch routing by targeting state ---

TEST_F(GameFormTest, TrayTouchesFollowTheTargetingState) {
    struct Case {
        const char* label;
        const char* notification;  // puts the form into the state (null: stays free)
        int targeting;
        bool picksUp;  // a touch on another tool makes it the held one
    };
    // Only the free state lets a touch on another tool replace the held one. The other three rows
    // cover a tool on its target, the wait for a shake and the wait for a chooser.
    const Case cases[] = {
        {"free", nullptr, GameForm::TARGETING_FREE, true},
        {"targeting", notify::kItemTargetTrigger, GameForm::TARGETING_TOOL, false},
        {"shake", notify::kItemTargetShake, GameForm::TARGETING_SHAKE, false},
        {"side screen", notify::kItemTargetBandAid, GameForm::TARGETING_WAITING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameForm* form = openGame(ROLE_BOY);  // tray {5,6,4,3,0,1}
        ASSERT_NE(form, nullptr);
        // The wipe is made the current tool first, so that the touch on the spray has something to
        // replace or to leave alone.
        pickAndPutDown(form, ITEM_WIPE);
        ASSERT_EQ(form->getCurrentTool(), form->getTool(ITEM_WIPE));
        if (c.notification) post(c.notification);
        EXPECT_EQ(form->getTargeting(), c.targeting);

        touchTool(form, ITEM_SPRAY, TouchType::BEGAN);
        EXPECT_EQ(form->getCurrentTool(), form->getTool(c.picksUp ? ITEM_SPRAY : ITEM_WIPE));
        EXPECT_EQ(form->getTipPicture()->isVisible(), c.picksUp)
            << "the hint shows only for a tool picked up";
        touchTool(form, ITEM_SPRAY, TouchType::ENDED);
        EXPECT_FALSE(form->getTipPicture()->isVisible());

        // While targeting, the held tool's own picture goes to its target
        // handlers: no pick-up, so no hint either.
        touchTool(form, ITEM_WIPE, TouchType::BEGAN);
        // In the free row the spray has become the current tool by now, so this touch picks the
        // wipe up anew and its hint shows.
        EXPECT_EQ(form->getTipPicture()->isVisible(), c.picksUp);
        touchTool(form, ITEM_WIPE, TouchType::ENDED);

        // The band-aid row leaves a chooser on the scene beside the form. Removing the form alone
        // would keep that window open for the next row, which is why the asserts below look for
        // both.
        clock_.scene()->removeAllChildrenWithCleanup(true);  // the form and the chooser it opened
        clock_.step();
        ASSERT_EQ(openGameForm(), nullptr);
        ASSERT_EQ(UIManager::getInstance()->findForm(WND_BANDAID), nullptr);
    }
}

TEST_F(GameFormTest, TargetingReturnsToFreeOnTheToolsReleaseAndTheChoosersClose) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_WIPE);
    // Both notices must lead back to the free state, and the same form serves both passes. The
    // second pass therefore also shows that targeting can be entered again after a return.
    for (const char* back : {notify::kItemTargetNormal, notify::kItemMoveUP}) {
        SCOPED_TRACE(back);
        post(notify::kItemTargetTrigger);
        ASSERT_EQ(form->getTargeting(), GameForm::TARGETING_TOOL);
        post(back);
        EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_FREE);
        EXPECT_TRUE(form->getNextButton()->isVisible()) << "the hint was hidden and the buttons came back";
    }
}

TEST_F(GameFormTest, HeldToolShowsItsHintAndArrowsOnceItsPrerequisiteIsUsed) {
    struct Case {
        int role;
        int tool;
        int needs;  // the tool that must be used first, or -1
        bool needsUsed;
        bool arrows;
    };
    // The first four rows try two tools before and after their prerequisite. The last two need
    // nothing first, yet the gauze shows arrows and the potion does not, so a missing prerequisite
    // alone does not bring arrows.
    const Case cases[] = {
        {ROLE_DARK_SKINNED, ITEM_OINTMENT, ITEM_MICROSCOPE, false, false},
        {ROLE_DARK_SKINNED, ITEM_OINTMENT, ITEM_MICROSCOPE, true, true},
        {ROLE_GIRL, ITEM_GAUZE_SCRAPE, ITEM_POTION, false, false},
        {ROLE_GIRL, ITEM_GAUZE_SCRAPE, ITEM_POTION, true, true},
        {ROLE_GIRL, ITEM_GAUZE_SCRATCH, ITEM_COTTON, true, true},
        {ROLE_GIRL, ITEM_GAUZE, -1, false, true},
        {ROLE_GIRL, ITEM_POTION, -1, false, false},
    };
    // Counts the monsters whose arrow is visible. A monster without a picture, or a picture
    // without an arrow child, adds 0, so the result can be compared with the full number of
    // monsters.
    auto arrowsShown = [](ItemWidget* tool) {
        int shown = 0;
        for (MonsterWidget* monster : tool->getMonWidgets()) {
            engine::Node* arrow =
                monster->getImg() ? monster->getImg()->getChildByTag(ItemWidget::kMonsterArrowTag) : nullptr;
            shown += arrow && arrow->isVisible();
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tool " << c.tool << (c.needsUsed ? " after " : " before ") << c.needs);
        GameForm* form = openGame(c.role);
        ASSERT_NE(form, nullptr);
        // Recorded after the form is built, so the arrows cannot be settled once at build time:
        // the form has to take notice of a tool used later.
        if (c.needsUsed) player()->setItemUse(c.needs, ITEM_USE_DONE);
        ItemWidget* tool = form->getTool(c.tool);
        // With no monsters the expected and the counted arrows would both be 0, and the rows that
        // want arrows would pass without proving anything.
        ASSERT_FALSE(tool->getMonWidgets().empty());

        touchTool(form, c.tool, TouchType::BEGAN);
        EXPECT_TRUE(form->getTipPicture()->isVisible());
        EXPECT_GT(form->getTipPicture()->getNumberOfRunningActions(), 0u) << "the hint wiggles";
        EXPECT_FALSE(form->getNextButton()->isVisible());
        EXPECT_FALSE(form->getMenu()->isVisible());
        // All or none: an arrow on just some of the tool's monsters fails either kind of row.
        EXPECT_EQ(arrowsShown(tool), c.arrows ? static_cast<int>(tool->getMonWidgets().size()) : 0);

        touchTool(form, c.tool, TouchType::ENDED);
        EXPECT_FALSE(form->getTipPicture()->isVisible());
        EXPECT_TRUE(form->getNextButton()->isVisible());
        EXPECT_TRUE(form->getMenu()->isVisible());
        EXPECT_EQ(arrowsShown(tool), 0);
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
    }
}

TEST_F(GameFormTest, PatientsEyesFollowADragOnTheHandOnceItIsTwentyLong) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    clock_.stepSeconds(2.1);  // the first face has played: the patient is idle
    ASSERT_TRUE(form->getPatient()->isIdle());
    engine::Node* eye = form->getPatient()->getArmature()->getBone("Layer_eyeball_left");
    auto* input = engine::EventDispatcher::getInstance();
    // Goes through the dispatcher because the finger lands on the hand and not on a tool. The
    // distance is measured from this point: 339 - 320 = 19 stays under the limit of twenty, while
    // 640 - 320 = 320 is well over it.
    input->dispatchTouchBegan(1, engine::Vec2(320, 600));
    input->dispatchTouchMoved(1, engine::Vec2(339, 600));
    EXPECT_EQ(eye->getPosition(), engine::Vec2(0, 0)) << "19 is not yet a drag";
    input->dispatchTouchMoved(1, engine::Vec2(320 + 320, 600));
    // A finger travel of 320 moves the eyeball bone by 3.5, so the eyes follow on a much smaller
    // scale than the drag. The tolerance allows for float rounding.
    EXPECT_NEAR(eye->getPositionX(), 3.5, 1e-4);
    input->dispatchTouchEnded(1, engine::Vec2(320 + 320, 600));
    EXPECT_EQ(eye->getPosition(), engine::Vec2(0, 0)) << "lifting the finger centres the eyes";
}

TEST_F(GameFormTest, PhotoIsTheLayoutWithoutTheTrayFurniture) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    // The RefPtr keeps the picture alive for all the checks below.
    engine::RefPtr<engine::RenderTexture> photo(form->getPictureRender());
    ASSERT_NE(photo, nullptr);
    // RGB565 takes two bytes a pixel and has no alpha channel: 640 x 960 x 2 = 1,228,800 bytes,
    // half of what a 32-bit format would need for the whole window.
    EXPECT_EQ(photo->getPixelFormat(), engine::PixelFormat::RGB565);
    EXPECT_EQ(photo->getPixelsWide(), 640);
    EXPECT_EQ(photo->getPixelsHigh(), 960);
    EXPECT_TRUE(photo->saveToFile("treatment-photo.png", false));
    // Afterwards the screen looks as before: page 1 has no return button.
    EXPECT_TRUE(form->getNextButton()->isVisible());
    // Checked apart from the panels because it must stay hidden here. A restore that simply made
    // everything visible after the picture was taken would fail on this line.
    EXPECT_FALSE(form->getReturnButton()->isVisible());
    for (const char* name : {"Panel_First", "Panel_Second", "Panel_Third", "Panel_Four", "Image_prop_bg"})
        EXPECT_TRUE(engine::ui::Helper::seekWidgetByName(form->getRootLayout(), name)->isVisible()) << name;
}

TEST_F(GameFormTest, ToolNoticesOpenTheirSideScreensOnTheScene) {
    struct Case {
        const char* notification;
        int role;
        int tool;  // held when the notice comes
        WINDOW_ID opens;
        int targeting;
    };
    // The two choosers put the form into the waiting state until a pick is made. The zoom and
    // bacteria views leave it free, and the hint check below uses that difference to tell the two
    // kinds apart.
    const Case cases[] = {
        {notify::kItemTargetBandAid, ROLE_BOY, ITEM_BANDAID, WND_BANDAID, GameForm::TARGETING_WAITING},
        {notify::kItemTargetShaBu, ROLE_GIRL, ITEM_GAUZE, WND_SHABU, GameForm::TARGETING_WAITING},
        {notify::kZoomFormOpen, ROLE_WAITER, ITEM_MAGNIFIER, WND_ZOOM, GameForm::TARGETING_FREE},
        {notify::kBacteriaFormOpen, ROLE_DARK_SKINNED, ITEM_MICROSCOPE, WND_BACTERIA,
         GameForm::TARGETING_FREE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notification);
        GameForm* form = openGame(c.role);
        ASSERT_NE(form, nullptr);
        player()->bacteriaScene = MONSTER_SCENE_BACTERIA_A;
        // No ENDED follows on purpose: a release hides the hint by itself, and the check on who
        // takes the hint away would then say nothing.
        touchTool(form, c.tool, TouchType::BEGAN);
        ASSERT_EQ(form->getCurrentTool(), form->getTool(c.tool));
        post(c.notification);
        Form* opened = UIManager::getInstance()->findForm(c.opens);
        ASSERT_NE(opened, nullptr);
        // The side screen is a child of the scene and not of the form, so it has to be removed
        // through the scene as well.
        EXPECT_EQ(opened->getParent(), clock_.scene());
        EXPECT_EQ(form->getTargeting(), c.targeting);
        // The views take the hint away; a chooser leaves it up until its pick.
        EXPECT_EQ(form->getTipPicture()->isVisible(), c.targeting == GameForm::TARGETING_WAITING);
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
        ASSERT_EQ(UIManager::getInstance()->findForm(c.opens), nullptr);
    }
}

TEST_F(GameFormTest, AChooserThatCannotBeBuiltSendsTheToolBackInsteadOfWaitingForIt) {
    // A lone brace is not complete JSON, so the chooser's layout cannot be parsed. The treatment's
    // own layout is untouched and the form still opens normally.
    overrideFile("UI_Band_Aid.json", "{");
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_BANDAID);
    post(notify::kItemTargetBandAid);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_BANDAID), nullptr);
    // No chooser exists that could send the closing notice, so staying in the waiting state would
    // lock the tray for good.
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_FREE) << "the tray is free again";
}

// --- The tray and its pages ---

TEST_F(GameFormTest, PageCountFollowsTheToolsAndTheZoomViewsTools) {
    struct Case {
        std::vector<int> tools;
        bool insideItem;
        int pageCount;
    };
    // The expected counts agree with whole threes of tools, plus one page for inside tools: 6 / 3
    // = 2, or 3 with inside tools; 4 / 3 rounds down to 1, plus 1 makes 2; 2 / 3 rounds down to 0.
    const Case cases[] = {
        {{5, 6, 4, 3, 0, 1}, false, 2}, {{5, 6, 4, 3, 0, 1}, true, 3}, {{5, 6}, false, 0},
        {{2, 13, 12, 17}, true, 2},     {{5, 6, 4}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tools) + (c.insideItem ? " with inside tools" : ""));
        startGame(ROLE_BOY);
        // The role's data is changed between the start of the game and the building of the form,
        // so the form is built by hand here instead of through openGame.
        role()->ItemID = c.tools;
        role()->HaveInsideItem = c.insideItem;
        GameForm* form = UIFactory::getInstance()->showGameForm();
        ASSERT_NE(form, nullptr);
        clock_.scene()->addChild(form);
        clock_.step();
        EXPECT_EQ(form->getPageCount(), c.pageCount);
        EXPECT_EQ(form->getTrayCount(), static_cast<int>(c.tools.size()));

        // The next button pages until the last page, where it leaves for decoration.
        int presses = 0;
        // The limit of 4 presses ends the row with no pages, whose form never leaves. The 0.6 s
        // after each press lets the slide finish, since the next button is switched off while the
        // tray moves.
        while (openGameForm() == form && presses < 4) {
            form->onNextButtonClicked(form->getNextButton(), TouchType::ENDED);
            ++presses;
            clock_.stepSeconds(0.6);
        }
        if (c.pageCount == 0) {
            EXPECT_EQ(openGameForm(), form) << "with no last page the form never leaves";
            // Starts on page 1 and turns once per press: 1 + 4 = 5. A page count of 0 is never
            // reached, so no press counts as the one on the last page.
            EXPECT_EQ(form->getPage(), 5);
            form->removeFromParent(true);
        } else {
            // With two pages the first press goes from page 1 to page 2 and the second leaves for
            // decoration, so the number of presses equals the number of pages.
            EXPECT_EQ(presses, c.pageCount);
            EXPECT_NE(UIManager::getInstance()->findForm(WND_DRAW), nullptr);
        }
        // Asks the director for the scene now running, since leaving for decoration may have
        // replaced the one the form was added to.
        clock_.director()->getRunningScene()->removeAllChildrenWithCleanup(true);
        clock_.step();
        ASSERT_EQ(openGameForm(), nullptr);
        ASSERT_EQ(UIManager::getInstance()->findForm(WND_DRAW), nullptr);
    }
}

TEST_F(GameFormTest, PagingSlidesTheTrayAWindowWidthButLeavesTheMicroscope) {
    GameForm* form = openGame(ROLE_DARK_SKINNED);  // tray {1,11,18,3,2,0}
    ASSERT_NE(form, nullptr);
    engine::ui::ImageView* smoke = form->getTool(ITEM_SMOKE)->getItemImg();
    engine::ui::ImageView* microscope = form->getTool(ITEM_MICROSCOPE)->getItemImg();
    // Positions on page 1, taken before any slide; the later checks measure the offset of 640, one
    // window width, against them.
    const float smokeX = smoke->getPositionX(), microscopeX = microscope->getPositionX();
    EXPECT_FALSE(form->getReturnButton()->isVisible());

    form->onNextButtonClicked(form->getNextButton(), TouchType::ENDED);
    EXPECT_FALSE(form->getNextButton()->isTouchEnabled()) << "no second page turn during the slide";
    // A quarter of a second catches the tray in mid-slide: the tool must lie strictly between its
    // start and its goal, so a jump straight to the new page fails. The next 0.3 s bring the total
    // to 0.55 s, by which time it has arrived.
    clock_.stepSeconds(0.25);
    EXPECT_LT(smoke->getPositionX(), smokeX);
    EXPECT_GT(smoke->getPositionX(), smokeX - 640);
    clock_.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(smoke->getPositionX(), smokeX - 640);
    EXPECT_FLOAT_EQ(microscope->getPositionX(), microscopeX);
    EXPECT_TRUE(form->getReturnButton()->isVisible());
    EXPECT_TRUE(form->getNextButton()->isTouchEnabled());

    form->onReturnButtonClicked(form->getReturnButton(), TouchType::ENDED);
    clock_.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(smoke->getPositionX(), smokeX);
    EXPECT_EQ(form->getPage(), 1);
    EXPECT_FALSE(form->getReturnButton()->isVisible());
}

TEST_F(GameFormTest, AToolAwayWhileTheTrayPagesComesBackToItsOwnSlotOnItsOwnPage) {
    GameForm* form = openGame(0);  // tray {5,6,4,3,0,1}: the light on page 2 where the wipe is on page 1
    ASSERT_NE(form, nullptr);
    ItemWidget* light = form->getTool(ITEM_LIGHT);
    ItemWidget* wipe = form->getTool(ITEM_WIPE);
    // The light's target, found by its widget name. The cast gives null both when nothing has that
    // name and when it is another kind of widget, and the assert catches either.
    auto* bruise = dynamic_cast<MonsterWidget*>(engine::ui::Helper::seekWidgetByName(form, "monster-0-8"));
    ASSERT_NE(bruise, nullptr);
    const float wipeX = wipe->getItemImg()->getPositionX();
    form->onNextButtonClicked(form->getNextButton(), TouchType::ENDED);
    clock_.stepSeconds(0.6);
    // Read while page 2 is on screen. Seen from page 1 the same slot lies at slot.x + 640, and
    // both views of it are checked below.
    const engine::Vec2 slot = light->getItemImg()->getPosition();

    // Onto the bruise, one tap: the beam shines for six seconds.
    const engine::Vec2 from = light->getItemImg()->convertToWorldSpaceAR(engine::Vec2(0, 0));
    const engine::Vec2 to = bruise->convertToWorldSpace(engine::Vec2(0, 10));
    drag(from, to, 20);
    clock_.stepSeconds(0.6);
    // The light already sits on its target, so this BEGAN and ENDED pair is the tap that starts
    // the beam and not a new pick-up.
    touchTool(form, ITEM_LIGHT, TouchType::BEGAN);
    touchTool(form, ITEM_LIGHT, TouchType::ENDED);
    clock_.stepSeconds(2);  // the tray is free again while the beam still shines
    ASSERT_TRUE(form->getReturnButton()->isVisible());
    // The heart of the test: the tray turns back to page 1 while the light is away from its slot,
    // so the place it left from is no longer the right place to return to.
    form->onReturnButtonClicked(form->getReturnButton(), TouchType::ENDED);
    // Outlasts the rest of the six-second beam, the way back to the tray and the page slide.
    clock_.stepSeconds(9);

    EXPECT_EQ(player()->getItemUse(ITEM_LIGHT), ITEM_USE_DONE);
    EXPECT_FLOAT_EQ(light->getItemImg()->getPositionX(), slot.x + 640) << "its slot, a page to the right";
    // Going back to the remembered slot.x without regard to the page would drop the light onto the
    // wipe, which holds that place on page 1.
    EXPECT_NE(light->getItemImg()->getPositionX(), wipeX);
    form->onNextButtonClicked(form->getNextButton(), TouchType::ENDED);
    clock_.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(light->getItemImg()->getPositionX(), slot.x);
    EXPECT_FLOAT_EQ(light->getItemImg()->getPositionY(), slot.y);
}

TEST_F(GameFormTest, TrayEntriesTheConfigurationCannotBackAreLeftOutAndLogged) {
    startGame(ROLE_BOY);
    // Walked in order: 5 takes place 0, 99 is skipped, 6 takes place 1, the second 5 is skipped, 4
    // takes place 2, and 3 finds the three places used up.
    role()->ItemID = {5, 99, 6, 5, 4, 3};
    role()->InitPos.resize(3);
    // Has to exist before the form is built, because the complaints about the tray are logged
    // during the build.
    engine::testing::LogCapture log;
    GameForm* form = UIFactory::getInstance()->showGameForm();
    ASSERT_NE(form, nullptr);
    clock_.scene()->addChild(form);
    clock_.step();
    EXPECT_EQ(form->getTrayCount(), 3) << "tools 5, 6 and 4; 99 is no tool, 5 comes twice, 3 has no place";
    // Skipped entries use up no place: the spray is fifth in the list but sits at InitPos[2], as
    // the third tool that was accepted.
    EXPECT_FLOAT_EQ(form->getTool(ITEM_SPRAY)->getItemImg()->getPositionX(), role()->InitPos[2].x);
    EXPECT_TRUE(form->getTool(ITEM_SPRAY)->isSetUp());
    EXPECT_FALSE(form->getTool(ITEM_BANDAID)->isSetUp());
    EXPECT_TRUE(log.has({"Config/Role.json", "99"})) << log.all();
    EXPECT_TRUE(log.has({"Config/Role.json", "InitPos"})) << log.all();
    EXPECT_TRUE(log.has({"Config/Role.json", "twice"})) << log.all();
    // Changed after the build and noticed on the next touch of the tool. A value outside the known
    // faces is logged, and the patient keeps its normal expression.
    player()->getItemList()->getItemByID(ITEM_SHOWER)->RoleAniType = 9;
    touchTool(form, ITEM_SHOWER, TouchType::BEGAN);
    touchTool(form, ITEM_SHOWER, TouchType::ENDED);
    EXPECT_TRUE(log.has({"Config/Item.json", "RoleAniType"})) << log.all();
    EXPECT_EQ(form->getPatient()->getExpression(), EXPRESSION_NORMAL);
    form->onItemImgTouch(nullptr, TouchType::BEGAN);  // no sender: nothing to route
    EXPECT_EQ(form->getCurrentTool(), form->getTool(ITEM_SHOWER));
}

TEST_F(GameFormTest, UnreadableLayoutStillGivesAPatientWithItsMonsters) {
    overrideFile("UI_Game.json", "{ \"root\": [");
    engine::testing::LogCapture log;
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(log.has({"UI_Game.json"})) << log.all();
    ASSERT_NE(form->getPatient(), nullptr);
    // A root layout exists even though the file could not be read, so the patient still has a
    // parent to stand in.
    EXPECT_EQ(form->getPatient()->getParent(), form->getRootLayout());
    EXPECT_FALSE(form->getTool(ITEM_WIPE)->getMonWidgets().empty());
    EXPECT_EQ(form->getNextButton(), nullptr);
    form->onNextButtonClicked(nullptr, TouchType::ENDED);  // nothing to page, nothing to break
    // No check follows these calls. Getting through them without a crash, though the layout's
    // widgets were never found, is the result.
    form->showTips();
    form->hideTips();
}

// --- Water drops ---

TEST_F(GameFormTest, ShowerMakesTheWaterDropsOfItsSideAppear) {
    // Role 0's drops: 3 lies left of the middle, 4 and 5 right of it.
    struct Case {
        const char* label;
        std::set<int> onHand;  // drops still on the hand (the others were wiped)
        bool right;
        std::set<int> shown;
        std::set<int> present;
    };
    // Together the rows show when wiped drops return: with two still on the hand none does, and
    // with just one left those of the showered side do. In the fourth row 3 comes back on the
    // left, while 4, also wiped, stays away because it belongs to the right.
    const Case cases[] = {
        {"left", {3, 4, 5}, false, {3}, {3, 4, 5}},
        {"right", {3, 4, 5}, true, {4, 5}, {3, 4, 5}},
        {"right after wiping two: they come back", {3}, true, {4, 5}, {3, 4, 5}},
        {"left after wiping two: only the left one comes back", {5}, false, {3}, {3, 5}},
        {"two left on the hand: none comes back", {3, 5}, true, {5}, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameForm* form = openGame(ROLE_BOY);
        ASSERT_NE(form, nullptr);
        ItemWidget* wipe = form->getTool(ITEM_WIPE);
        ASSERT_EQ(dropIds(form, false), (std::set<int>{3, 4, 5}));
        ASSERT_TRUE(dropIds(form, true).empty()) << "drops start hidden";
        std::vector<MonsterWidget*> kept;
        for (MonsterWidget* drop : wipe->getMonWidgets()) {
            if (c.onHand.count(drop->getMonster().ID)) {
                kept.push_back(drop);
            } else {
                drop->removeFromParent(true);
            }
        }
        // Wiping is imitated in two steps, taking the widget off the hand and then out of the
        // tool's list. Without this line the list would still name widgets that were removed
        // above.
        wipe->setMonWidgets(kept);

        post(notify::kItemTouchBeganHuaSa, c.right ? form : nullptr);
        // Long enough for the fade-in to finish, which the opacity of 255 below relies on.
        clock_.stepSeconds(1.6);
        EXPECT_EQ(dropIds(form, true), c.shown);
        EXPECT_EQ(dropIds(form, false), c.present);
        for (MonsterWidget* drop : wipe->getMonWidgets()) {
            if (!c.shown.count(drop->getMonster().ID)) continue;
            EXPECT_EQ(drop->getImg()->getOpacity(), 255) << "faded in";
            // The middle is half the window width, 640 / 2 = 320, and a drop exactly on it counts
            // as right.
            EXPECT_EQ(drop->getPositionX() >= 320, c.right) << "drop " << drop->getMonster().ID;
        }
        // The flag tells whether any drop came back. In the third row 3 present against 1 left on
        // the hand makes it true; in the last row 2 against 2 makes it false.
        EXPECT_EQ(player()->getMonsterList()->gethasNewMonsterShui(), c.present.size() > c.onHand.size());
        form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(GameFormTest, DropsStillOnTheHandGoToTheDecorationStage) {
    auto idsOf = [](const std::vector<Monster>& drops) {
        std::set<int> ids;
        for (const Monster& m : drops) ids.insert(m.ID);
        return ids;
    };
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    ItemWidget* wipe = form->getTool(ITEM_WIPE);
    // All three drops are still on the hand, but no shower has brought new water, so this save
    // must leave the list empty. The second half of the test repeats it with new water.
    form->saveMonsterShui();
    EXPECT_TRUE(player()->getMonsterList()->getVecMonsters().empty())
        << "no new water: nothing to carry over";
    form->removeFromParent(true);
    clock_.step();

    form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    wipe = form->getTool(ITEM_WIPE);
    std::vector<MonsterWidget*> kept;
    for (MonsterWidget* drop : wipe->getMonWidgets())
        if (drop->getMonster().ID == 3) kept.push_back(drop);
    wipe->setMonWidgets(kept);
    post(notify::kItemTouchBeganHuaSa, form);  // 4 and 5 come back on the right
    // Read again because the notice put drops back into the tool's list, while the local vector
    // still holds nothing but drop 3.
    kept = wipe->getMonWidgets();
    kept.erase(
        std::remove_if(kept.begin(), kept.end(), [](MonsterWidget* m) { return m->getMonster().ID == 4; }),
        kept.end());
    // Drop 4 leaves the list but not the hand, so the result {3, 5} shows that the save goes by
    // the tool's list and not by the widgets on screen.
    wipe->setMonWidgets(kept);  // 4 wiped again
    form->saveMonsterShui();
    EXPECT_EQ(idsOf(player()->getMonsterList()->getVecMonsters()), (std::set<int>{3, 5}));
}

// --- Completion ---

TEST_F(GameFormTest, CompletionWaitsForTheZoomViewAndTheGermsOfRolesThreeAndFour) {
    struct Case {
        const char* label;
        int role;
        bool zoomOpen;
        bool germsLeft;
        bool celebrates;
        bool perfect;
    };
    // Celebrating and moving on are separate outcomes. An open zoom view prevents both, whereas
    // germs left with role 3 or 4 let the celebration play but keep the treatment on screen.
    const Case cases[] = {
        {"role 0", ROLE_BOY, false, false, true, true},
        {"zoom view open", ROLE_BOY, true, false, false, false},
        {"role 3 with germs left", ROLE_DARK_SKINNED, false, true, true, false},
        {"role 3 germ-free", ROLE_DARK_SKINNED, false, false, true, true},
        {"role 4 with germs left", ROLE_MAN, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameForm* form = openGame(c.role);
        ASSERT_NE(form, nullptr);
        if (!c.germsLeft) {
            MonsterList* monsters = player()->getMonsterList();
            // Removes one germ at a time and asks for the map again after each removal, since the
            // removal may have changed it or left none. It ends on a null or empty map; front()
            // relies on each type still in the map holding at least one germ.
            for (EGameMonsterScene view : {MONSTER_SCENE_BACTERIA_A, MONSTER_SCENE_BACTERIA_B})
                for (MonsterList::TypeMap* types = monsters->getMonsterType(view); types && !types->empty();
                     types = monsters->getMonsterType(view))
                    monsters->removeMonster(types->begin()->second.front().get());
        } else {
            // Makes sure the row really starts with germs; without any, it would test the same
            // thing as the germ-free one.
            ASSERT_NE(player()->getMonsterList()->getMonsterType(MONSTER_SCENE_BACTERIA_A), nullptr);
        }
        engine::RefPtr<ZoomSlot> zoom;
        // adopt takes over the reference that new created, so the RefPtr is the sole owner and
        // clearing it at the end of the row destroys the form.
        if (c.zoomOpen) zoom = engine::RefPtr<ZoomSlot>::adopt(new ZoomSlot());
        // Drops what earlier steps left behind, so a celebration or a form opened before this
        // point cannot count for this row.
        trace_.clear();

        // Lowers the number of tools the treatment needs to one, so the single record below
        // completes it without playing through the whole tray.
        player()->useTarget = 1;
        player()->setItemUse(ITEM_SHOWER, ITEM_USE_DONE);  // the last needed tool: asks the form to complete
        EXPECT_EQ(effects("menu_complete.ogg"), c.celebrates ? 1 : 0);
        // The two waits bracket the delay of 3 s: at 2.9 s the form must still be there, and at
        // 2.9 + 0.2 = 3.1 s it must have gone if the row is perfect.
        clock_.stepSeconds(2.9);
        EXPECT_EQ(openGameForm(), form) << "the treatment stays 3 s";
        clock_.stepSeconds(0.2);
        EXPECT_EQ(traced("form-open 15 PerfectForm"), c.perfect);
        EXPECT_EQ(openGameForm() == nullptr, c.perfect);

        zoom = nullptr;
        clock_.director()->getRunningScene()->removeAllChildrenWithCleanup(true);
        clock_.step();
        ASSERT_EQ(openGameForm(), nullptr);
    }
}

TEST_F(GameFormTest, CompletionNeedsEveryToolUsed) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    // Called directly, so the check for unused tools has to lie in this method and not just in the
    // code that normally asks for completion.
    form->playCompleteAction();  // no tool used yet
    clock_.stepSeconds(3.5);
    EXPECT_EQ(effects("menu_complete.ogg"), 0);
    EXPECT_EQ(openGameForm(), form);
}

// --- Clock and shake on the virtual clock ---

TEST_F(GameFormTest, ClockTicksFiveSecondsRingsAndLetsTheTrayGo) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_BANDAID);
    // The notice that the band-aid is chosen starts the clock, and the tray waits until the
    // clock's movement is over.
    post(notify::kSetBandAidImg);
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_WAITING);
    ASSERT_NE(form->getClock(), nullptr);
    EXPECT_TRUE(form->getClock()->isVisible());
    // Built from the handle in the play line, so it can only be asked for after the ticking has
    // started. Searching for this exact line tells the ticking's stop from the stop of any other
    // effect.
    const std::string ticking = stopOf("time.ogg");
    ASSERT_FALSE(ticking.empty());
    EXPECT_FALSE(traced(ticking));

    clock_.stepSeconds(4.9);
    EXPECT_EQ(effects("naoling.ogg"), 0);
    EXPECT_FALSE(traced(ticking));
    clock_.stepSeconds(0.2);  // the "time" event at 5 s: the ticking stops, the alarm rings
    // Counted instead of merely found, so that a second stop for the same handle fails too.
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), ticking), 1);
    EXPECT_EQ(effects("naoling.ogg"), 1);
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_WAITING);

    clock_.stepSeconds(0.6);  // the movement ends at 5.6 s
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_FREE);
    EXPECT_FALSE(form->getClock()->isVisible());
    // The alarm sounds twice: once at the event at 5 s and once more when the movement ends. The
    // waits add up to 4.9 + 0.2 + 0.6 = 5.7 s, just past that end.
    EXPECT_EQ(effects("naoling.ogg"), 2);
}

TEST_F(GameFormTest, ClockThatCannotPlayLetsTheTrayGoAtOnce) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    // Breaks the clock's animation entry before the notice asks for it, so there is neither a
    // movement nor the event that would end the wait.
    player()->getAniList()->getAniByID(33)->AniName = "no such movement";
    engine::testing::LogCapture log;
    pickAndPutDown(form, ITEM_BANDAID);
    post(notify::kSetBandAidImg);
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_FREE);
    EXPECT_TRUE(log.has({"Config/Ani.json", "33"})) << log.all();
    // The ticking is stopped by an event inside the movement. Without a movement nothing would
    // stop it, so it must not start at all.
    EXPECT_EQ(tracedWithPrefix("effect-play Sound/android/time.ogg"), 0);
}

TEST_F(GameFormTest, TickingStopsAtTheAlarmAndWhenTheFormLeavesEvenWithTheSoundSwitchedOff) {
    struct Case {
        const char* label;
        bool switchOff;  // the menu's sound button pressed while the clock ticks
        bool leave;      // the form leaves before the alarm
    };
    const Case cases[] = {
        {"alarm", false, false},
        {"alarm, sound switched off", true, false},
        {"leaving", false, true},
        {"leaving, sound switched off", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An earlier row may have switched the sound off, and the ticking has to play at first to
        // yield a handle.
        SoundManage::getInstance()->setSoundOn(true);
        GameForm* form = openGame(ROLE_BOY);
        ASSERT_NE(form, nullptr);
        pickAndPutDown(form, ITEM_BANDAID);
        post(notify::kSetBandAidImg);
        clock_.stepSeconds(2);
        const std::string ticking = stopOf("time.ogg");
        ASSERT_FALSE(ticking.empty());
        ASSERT_FALSE(traced(ticking));
        // Switching the sound off must not swallow the stop: the ticking that already runs still
        // has to be ended by its handle.
        if (c.switchOff) SoundManage::getInstance()->setSoundOn(false);
        if (c.leave) {
            form->removeFromParent(
                true);  // the way home removes the scene; the form leaves the stage either way
        } else {
            // 2 + 3.1 = 5.1 s puts the clock just past the alarm at 5 s.
            clock_.stepSeconds(3.1);
        }
        EXPECT_EQ(std::count(trace_.begin(), trace_.end(), ticking), 1);
        // For a form that left at 2 s this goes to 6 s, past the moment the alarm would have rung,
        // so a leftover timer or animation would give itself away.
        clock_.stepSeconds(4);
        if (c.leave) {
            EXPECT_EQ(effects("naoling.ogg"), 0) << "no alarm from a screen that is gone";
        }
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
    }
    // The switch lives in a singleton that outlasts this test, and the last row leaves it off.
    SoundManage::getInstance()->setSoundOn(true);
}

TEST_F(GameFormTest, ShakeWaitEndsOnAYSwingOfMoreThanNineTenthsOfAG) {
    WithAccelerometer device;
    GameForm* form = openGame(ROLE_GIRL);  // tray {9,14,10,15,8,16}: 8 is the shaker
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_SHAKE);
    post(notify::kItemTargetShake);
    EXPECT_EQ(form->getTargeting(), GameForm::TARGETING_SHAKE);
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    EXPECT_TRUE(form->isWaitingForShake());
    ASSERT_NE(form->getShakeHint(), nullptr);
    EXPECT_TRUE(form->getShakeHint()->isVisible());

    // The first sample is the reference, and later ones are compared with it and not with each
    // other. The swings are 0.4 and 0.85 here; then 1.05 - 0.1 = 0.95 ends the wait, although it
    // is just 0.1 above the sample before it.
    for (double y : {0.1, 0.5, 0.95}) {  // 0.95 - 0.1 is not above 0.9
        shake(y);
        clock_.step();
        EXPECT_TRUE(form->isWaitingForShake()) << y;
    }
    shake(1.05);
    clock_.step();
    EXPECT_FALSE(form->isWaitingForShake());
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
    EXPECT_FALSE(form->getShakeHint()->isVisible());
}

TEST_F(GameFormTest, WithoutAnAccelerometerAWiggleOfTheShakerIsTheShakeAndItsHintShowsIt) {
    struct Case {
        const char* label;
        bool accelerometer;
        float swing;  // the finger goes this far either side of the shaker
        bool shaken;
    };
    // The finger swings between +swing and -swing, so 25 gives strokes of 50, which count as a
    // shake, and 15 gives strokes of 30, which do not. The last row repeats the large swing to
    // show that a finger is no substitute when an accelerometer is present.
    const Case cases[] = {
        {"no accelerometer, swings of 50", false, 25, true},
        {"no accelerometer, swings of 30", false, 15, false},
        {"an accelerometer: the device must be shaken", true, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set for each row by hand instead of with the guard, since the rows differ; the end of
        // the test switches it off again.
        engine::Device::setAccelerometerPresent(c.accelerometer);
        GameForm* form = openGame(ROLE_GIRL);
        ASSERT_NE(form, nullptr);
        pickAndPutDown(form, ITEM_SHAKE);
        post(notify::kItemTargetShake);
        ASSERT_TRUE(form->isWaitingForShake());
        // Either hint may not exist at all, and a missing one counts as not shown. Exactly one of
        // the two has to be visible, depending on the device.
        const bool phoneShown = form->getShakeHint() && form->getShakeHint()->isVisible();
        const bool wiggleShown = form->getWiggleHint() && form->getWiggleHint()->isVisible();
        EXPECT_EQ(phoneShown, c.accelerometer);
        EXPECT_EQ(wiggleShown, !c.accelerometer);

        ItemWidget* shaker = form->getTool(ITEM_SHAKE);
        const engine::Vec2 at = shaker->getItemImg()->convertToWorldSpaceAR(engine::Vec2::ZERO);
        down(at);
        // Odd steps go to one side and even steps to the other. The first move covers just half a
        // stroke from the middle; the five after it cover the full width.
        for (int i = 1; i <= 6; ++i) {
            move(at + engine::Vec2(i % 2 ? c.swing : -c.swing, 0));
            clock_.step();
        }
        up(at);
        clock_.step();
        EXPECT_EQ(form->isWaitingForShake(), !c.shaken);
        EXPECT_EQ(shaker->getState() == ItemWidget::STATE_TAPPED, c.shaken) << "the shaker cuts the hair";
        if (c.shaken) {
            EXPECT_FALSE(form->getWiggleHint()->isVisible()) << "the hint goes with the wait";
        }
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
    }
    engine::Device::setAccelerometerPresent(false);
}

TEST_F(GameFormTest, LeavingMidShakeWaitSwitchesTheAccelerometerOffAndForgetsItsReference) {
    GameForm* form = openGame(ROLE_GIRL);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_SHAKE);
    post(notify::kItemTargetShake);
    // Leaves 0.0 behind as the reference of a wait that is never finished, for the second form to
    // inherit if it were not cleared.
    shake(0.0);  // the reference of this wait
    clock_.step();
    form->removeFromParent(true);
    clock_.step();
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());

    // A new wait starts from its own first sample: 0.95 would count against
    // the old reference of 0, but it is only this wait's reference.
    form = openGame(ROLE_GIRL);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_SHAKE);
    post(notify::kItemTargetShake);
    shake(0.95);
    clock_.step();
    EXPECT_TRUE(form->isWaitingForShake());
    // The swing counts in both directions: from the reference 0.95 down to 0.0 is 0.95, more than
    // 0.9.
    shake(0.0);
    clock_.step();
    EXPECT_FALSE(form->isWaitingForShake());
}

// --- The steps left beside a blemish ---

TEST_F(GameFormTest, ABlemishThatNeedsTwoToolsShowsTheStepsItStillNeeds) {
    using Steps = std::array<int, StepPictures::kMaxSteps>;
    GameForm* form = openGame(ROLE_GIRL);  // potion then scrape gauze, cotton then scratch gauze
    ASSERT_NE(form, nullptr);
    // Reads the pictures afresh on each call, so the same helper serves before and after a tool is
    // used.
    auto stepsOf = [form](int tool) {
        std::vector<Steps> out;
        for (MonsterWidget* monster : form->getTool(tool)->getMonWidgets())
            out.push_back(StepPictures::shownBeside(*monster));
        return out;
    };
    // The loops below check nothing when a tool has no monsters, so the list is shown to be filled
    // first.
    ASSERT_FALSE(stepsOf(ITEM_POTION).empty());
    for (const Steps& s : stepsOf(ITEM_POTION)) EXPECT_EQ(s, (Steps{ITEM_POTION, ITEM_GAUZE_SCRAPE}));
    for (const Steps& s : stepsOf(ITEM_COTTON)) EXPECT_EQ(s, (Steps{ITEM_COTTON, ITEM_GAUZE_SCRATCH}));
    for (const Steps& s : stepsOf(ITEM_SHAKE)) EXPECT_EQ(s, (Steps{-1, -1})) << "one tool, no steps";
    for (const Steps& s : stepsOf(ITEM_GAUZE_SCRAPE)) EXPECT_EQ(s, (Steps{-1, -1})) << "not shown yet";

    // The potion is done and its wound shows: only the gauze is left, beside the wound.
    player()->setItemUse(ITEM_POTION, ITEM_USE_DONE);
    // Comes after the record: the steps left are worked out with the potion already used, and this
    // notice brings its wound into view.
    post(notify::kChangeMonsterCaShang);
    clock_.stepSeconds(0.3);
    for (const Steps& s : stepsOf(ITEM_POTION)) EXPECT_EQ(s, (Steps{-1, -1}));
    ASSERT_FALSE(stepsOf(ITEM_GAUZE_SCRAPE).empty());
    for (const Steps& s : stepsOf(ITEM_GAUZE_SCRAPE)) EXPECT_EQ(s, (Steps{ITEM_GAUZE_SCRAPE, -1}));
    // The two pairs of tools are independent: finishing the potion leaves the steps beside the
    // cotton's blemishes untouched.
    for (const Steps& s : stepsOf(ITEM_COTTON)) EXPECT_EQ(s, (Steps{ITEM_COTTON, ITEM_GAUZE_SCRATCH}));

    // The gauze is on: nothing is left to show.
    player()->setItemUse(ITEM_GAUZE_SCRAPE, ITEM_USE_DONE);
    // No notice is posted this time. The form has to pick up the use of the gauze by itself within
    // this short wait.
    clock_.stepSeconds(0.3);
    for (const Steps& s : stepsOf(ITEM_GAUZE_SCRAPE)) EXPECT_EQ(s, (Steps{-1, -1}));
}

// --- Help for a child who waits ---

TEST_F(GameFormTest, AfterSixSecondsWithoutATouchTheGhostHandCarriesTheNextToolUntilATouch) {
    struct Case {
        const char* label;
        bool covered;  // another form lies over the treatment
        float idle;
        bool ghost;
    };
    // 5.5 and 6.5 lie on either side of the six seconds. The last row waits long enough but has
    // another form on top, and then no help may appear.
    const Case cases[] = {
        {"5.5 s", false, 5.5f, false},
        {"6.5 s", false, 6.5f, true},
        {"6.5 s under a side view", true, 6.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameForm* form = openGame(ROLE_BOY);  // tray {5,6,4,3,0,1}: the shower first
        ASSERT_NE(form, nullptr);
        engine::RefPtr<ZoomSlot> zoom;
        if (c.covered) {
            zoom = engine::RefPtr<ZoomSlot>::adopt(new ZoomSlot());
            clock_.scene()->addChild(zoom.get());
        }
        clock_.stepSeconds(c.idle);
        // A reference into the form, read again after later steps, so it always shows the current
        // state. It must not be used once the form is gone.
        const GhostHand& ghost = form->getGhostHand();
        EXPECT_EQ(ghost.isShowing(), c.ghost);
        if (c.ghost) {
            EXPECT_EQ(ghost.getToolType(), ITEM_SHOWER);
            ASSERT_NE(ghost.getHand(), nullptr);
            EXPECT_FALSE(ghost.getHand()->isTouchEnabled()) << "the hand takes no touches";
            // It travels from the shower's slot towards the dirt.
            const engine::Vec2 start = ghost.getTool()->getPosition();
            clock_.stepSeconds(1.0);
            EXPECT_NE(ghost.getTool()->getPosition(), start);
            down(engine::Vec2(20, 500));  // anywhere
            up(engine::Vec2(20, 500));
            EXPECT_FALSE(ghost.isShowing()) << "the first touch takes it away";
            // The touch restarts the count from zero, so after 5 s there is still one second to
            // go. A count that kept running from before the touch would bring the hand back too
            // early.
            clock_.stepSeconds(5.0);
            EXPECT_FALSE(ghost.isShowing()) << "six seconds more, not five";
        }
        if (zoom) zoom->removeFromParent(true);
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
    }
}

TEST_F(GameFormTest, TheGhostHandTakesTheToolThatCanWorkNowOrShowsTheWayToItsPage) {
    {
        SCOPED_TRACE("the wipe waits for the shower, whose dirt is out of sight");
        GameForm* form = openGame(ROLE_BOY);
        ASSERT_NE(form, nullptr);
        // Leaves the shower nothing visible to work on. It is first on the tray and the wipe
        // depends on it, so the choice passes over both and falls on the spray, the third tool.
        form->getTool(ITEM_SHOWER)->setAllMonsterVisible(false);
        clock_.stepSeconds(6.5);
        EXPECT_EQ(form->getGhostHand().getToolType(), ITEM_SPRAY);
        clock_.scene()->removeAllChildrenWithCleanup(true);
        clock_.step();
    }
    {
        SCOPED_TRACE("the scratch gauze is on the second page");
        GameForm* form = openGame(ROLE_GIRL);  // tray {9,14,10 | 15,8,16}
        ASSERT_NE(form, nullptr);
        // Uses up the tools of the first page that still had work, and with the cotton also the
        // prerequisite of the scratch gauze.
        for (int done : {ITEM_POTION, ITEM_GAUZE_SCRAPE, ITEM_COTTON})
            player()->setItemUse(done, ITEM_USE_DONE);
        post(notify::kChangeMonsterZhuaShange);  // the cotton showed the scratch's wound
        ASSERT_EQ(form->getPage(), 1);
        clock_.stepSeconds(6.5);
        const GhostHand& ghost = form->getGhostHand();
        EXPECT_EQ(ghost.getToolType(), ITEM_GAUZE_SCRATCH);
        EXPECT_TRUE(ghost.isPointingAtPage()) << "first the way to its page";
        EXPECT_EQ(form->getPage(), 1) << "the tray stays where the child left it";
        clock_.stepSeconds(2.0);
        ASSERT_NE(ghost.getHand(), nullptr);
        const engine::Vec2 arrow = form->getNextButton()->convertToWorldSpaceAR(engine::Vec2::ZERO);
        // Compared in world coordinates, because the hand and the button need not share a parent.
        // The 80 leaves room for the hand to move while it presses.
        EXPECT_LT(ghost.getHand()->convertToWorldSpaceAR(engine::Vec2::ZERO).distance(arrow), 80)
            << "the hand presses the next-page arrow";

        // The child turns the page: the next wait brings the gauze itself, from its slot on screen.
        tap(form->getNextButton());
        clock_.stepSeconds(6.5);
        ASSERT_EQ(form->getPage(), 2);
        EXPECT_EQ(ghost.getToolType(), ITEM_GAUZE_SCRATCH);
        EXPECT_FALSE(ghost.isPointingAtPage());
        ASSERT_NE(ghost.getTool(), nullptr);
        // The slot has to be taken as it lies after the page turn. Its place from page 1 is one
        // window width further right, outside the 0 to 640 checked here.
        const float x = ghost.getTool()->convertToWorldSpaceAR(engine::Vec2::ZERO).x;
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 640);
    }
}

TEST_F(GameFormTest, AToolWaitingForTapsShowsATappingFingerUntilItIsTapped) {
    GameForm* form = openGame(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    pickAndPutDown(form, ITEM_SPRAY);
    // Puts the form into the targeting state without dragging the spray there, as only the state
    // matters for the finger.
    post(notify::kItemTargetTrigger);  // the spray sits on its scrape
    clock_.stepSeconds(0.3);
    ASSERT_NE(form->getTapFinger(), nullptr);
    EXPECT_TRUE(form->getTapFinger()->isVisible());
    form->getTool(ITEM_SPRAY)->TargetBegin();  // a tap: the spray works
    clock_.stepSeconds(0.3);
    EXPECT_FALSE(form->getTapFinger()->isVisible());
    // Back on the tray the finger must not return, even though the tool is no longer working and
    // could be taken for one that waits.
    post(notify::kItemTargetNormal);  // done: back to the tray
    clock_.stepSeconds(0.3);
    EXPECT_FALSE(form->getTapFinger()->isVisible());
}

// --- The patient ---

TEST_F(GameFormTest, EachTreatmentScreenGetsAFreshPatientInTheMiddle) {
    GameForm* first = openGame(ROLE_BOY);
    ASSERT_NE(first, nullptr);
    // Keeps the first patient alive after its form is gone. Otherwise the parent check below would
    // read freed memory, and the second patient could be created at the same address and look like
    // the first.
    engine::RefPtr<PlayerControl> boy(first->getPatient());
    ASSERT_NE(boy->getArmature(), nullptr);
    EXPECT_EQ(boy->getParent(), first->getRootLayout());
    EXPECT_FLOAT_EQ(boy->getPositionX(), 320);
    EXPECT_FLOAT_EQ(boy->getPositionY(), boy->getContentSize().height / 2);
    first->removeFromParent(true);
    clock_.step();

    GameForm* second = openGame(ROLE_GIRL);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getPatient(), boy.get());
    EXPECT_EQ(boy->getParent(), nullptr) << "the old patient left the screen";
    EXPECT_EQ(second->getPatient(), PlayerControl::peekInstance());
}

TEST_F(GameFormTest, EveryRolesTreatmentFillsTheScreenUnderItsCaseCardAndAfterIt) {
    // Runs up to ROLE_COUNT, so a role added to the enumeration before it is covered without a
    // change here.
    for (int roleId = ROLE_BOY; roleId < ROLE_COUNT; ++roleId) {
        SCOPED_TRACE(roleId);
        GameForm* form = openGame(roleId);
        ASSERT_NE(form, nullptr);
        auto* card = new CaseForm();
        ASSERT_TRUE(card->init());
        // Gives up the reference from new. Once added, the card is held by the scene, and removing
        // it there lets it go.
        card->autorelease();
        clock_.scene()->addChild(card);
        clock_.stepSeconds(0.6);
        expectFullScreenShot(gl_, "treatment-" + std::to_string(roleId) + "-case");
        card->removeFromParent(true);
        clock_.step();
        // The second shot is taken without the card, so the treatment has to fill the screen by
        // itself and cannot rely on the card to hide a gap at the edges.
        expectFullScreenShot(gl_, "treatment-" + std::to_string(roleId));
        form->removeFromParent(true);
        clock_.step();
    }
}
