/*
 * Exercises the decoration stage in a running engine: its opening, painting, stamping, erasing,
 * undoing, adorning and photographing. The tests put a role's treatment in the wanted state, open
 * the stage on a new scene, send touches and notifications, and let the clock run a frame before
 * they look at widgets, trace or pixels. Choices such as a pen or an adornment are written to the
 * shared player first and announced by a notification that carries no value, so the write has to
 * come before the post. Painted results are read back from the board's render texture, whose rows
 * count up the screen, while rendered frames count down from the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/GraphicsBoard.h"
#include "Classes/GUI/Game/MenuControl.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/PerfectForm.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/Notifications.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"

using engine::Color4B;
using engine::EventDispatcher;
using engine::Vec2;
using engine::ui::Widget;

namespace {

// The value of a pixel that was never painted or was fully erased; colour and alpha are both 0.
const Color4B kClear(0, 0, 0, 0);

}  // namespace

// Drives the stage by touch ids: taps use 1 and strokes 2, while tests that hold a finger down
// across several frames send their own touches. Helpers that change something end with a clock
// step, so the checks after them see the settled state.
class DrawFormTest : public ScreenTest {
protected:
    // A fatal failure or a skip inside the base set-up only leaves that function, so it is asked
    // for here before anything is launched.
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        launchToHome();
        ASSERT_NE(player(), nullptr);
    }

    static MonsterList* monsters() { return player()->getMonsterList(); }

    // A fresh treatment of `role`, as the game scene starts it.
    static void startTreatment(int role) {
        // The role is chosen before the monster list and the tool records are started over.
        // Setting the tools back to ITEM_USE_NONE keeps the uses of one case in a loop from
        // counting in the next.
        player()->currentRole = role;
        monsters()->initMonsterList();
        player()->initUseArr(ITEM_USE_NONE);
    }
    // Marks each item of the current role as done. It has to follow startTreatment, which both
    // picks the role and wipes these marks.
    static void useEveryTool() {
        Role* role = player()->getCurrRole();
        for (int i = 0; i < static_cast<int>(role->ItemID.size()); ++i)
            player()->setItemUse(role->getItemID(i), ITEM_USE_DONE);
    }
    // The decoration stage over a scene of its own, as the perfect screen opens it.
    DrawForm* openStage() {
        PlayerControl::destroyInstance();  // the treatment form makes the patient of the role
        // Each stage gets a new scene, so a test may open several one after another. The step lets
        // the change of scene happen before the form is made.
        auto* scene = engine::Scene::create();
        clock_.director()->replaceScene(scene);
        Mendora::getInstance()->currentScene = scene;
        clock_.step();
        // Emptied just before the form is made, so the trace lines a test finds come from this
        // opening or from what followed it.
        trace_.clear();
        DrawForm* form = UIFactory::getInstance()->showDrawForm();
        // A function that returns a value cannot use ASSERT_NE, so the failure is recorded and
        // null handed back; callers check the result before using it.
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        scene->addChild(form);
        clock_.step();
        return form;
    }
    static Widget* widget(DrawForm* form, const char* name) {
        return engine::ui::Helper::seekWidgetByName(form->getRootLayout(), name);
    }
    // The middle is taken in the node's own space and then converted, so scaled or moved parents
    // are accounted for: a node of 100 x 60 converts its local point (50, 30).
    static Vec2 centre(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // Press and lift reach the dispatcher within one frame, and the clock moves only afterwards.
    void tap(Vec2 at) {
        EventDispatcher::getInstance()->dispatchTouchBegan(1, at);
        EventDispatcher::getInstance()->dispatchTouchEnded(1, at);
        clock_.step();
    }
    // For buttons in the stage's own layout. A missing name fails here and returns from this
    // helper only; the calling test goes on.
    void tap(DrawForm* form, const char* name) {
        Widget* button = widget(form, name);
        ASSERT_NE(button, nullptr) << name;
        tap(centre(button));
    }
    // A finger through `points`, one move event each, lifted at the last.
    void stroke(const std::vector<Vec2>& points) {
        // The list needs at least one point, since the first is the press and the last the lift.
        // Two points give one move, a single point none. All events fall in one frame, with the
        // step after the lift.
        auto* input = EventDispatcher::getInstance();
        input->dispatchTouchBegan(2, points.front());
        for (size_t i = 1; i < points.size(); ++i) input->dispatchTouchMoved(2, points[i]);
        input->dispatchTouchEnded(2, points.back());
        clock_.step();
    }
    // Role 0 in drawing mode. The form may be null when the stage did not open, so tests assert on
    // it.
    DrawForm* openDrawing() {
        startTreatment(0);
        DrawForm* form = openStage();
        if (form) tap(form, "Button_draw");
        return form;
    }
    // The drawing layer's pixel under the screen point (x, y); the layer is
    // stored upside down, so its rows read top first run up the screen.
    static Color4B layerAt(DrawForm* form, int x, int y) {
        // Reads the whole texture back at each call, so the pixel is as current as the last frame.
        // With 4 bytes a pixel and a 640-wide layer, (100, 600) starts at byte (600 * 640 + 100) *
        // 4 = 1536400. The point must lie inside the layer.
        engine::Image image = form->getBoard()->render_texture()->newImage();
        const uint8_t* p = &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static engine::Image layer(DrawForm* form) { return form->getBoard()->render_texture()->newImage(); }
    // Any non-zero channel counts as paint, alpha included. The first such pixel ends the search,
    // and its byte index is turned back into a place using the 640-pixel row: byte 1536400 is
    // pixel 384100, reported as 100,600, the same coordinates layerAt takes.
    static ::testing::AssertionResult layerEmpty(DrawForm* form) {
        engine::Image image = layer(form);
        const std::vector<uint8_t>& data = image.getData();
        for (size_t i = 0; i < data.size(); i += 4)
            if (data[i] | data[i + 1] | data[i + 2] | data[i + 3])
                return ::testing::AssertionFailure()
                       << "painted at " << (i / 4) % 640 << "," << (i / 4) / 640 << ": " << int(data[i])
                       << " " << int(data[i + 1]) << " " << int(data[i + 2]) << " " << int(data[i + 3]);
        return ::testing::AssertionSuccess();
    }
    // Without an object the receivers get null, which some notifications tell apart from a form
    // being passed.
    void post(const char* name, engine::Ref* object = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification(name, object);
        clock_.step();
    }
};

// Opening the stage looks at whether the treatment was finished: a complete one makes the patient
// happy and may unlock the next role, an unfinished one does neither. Role 5 shows a complete
// treatment that writes no key.
TEST_F(DrawFormTest, OpeningAfterACompleteTreatmentCheersThePatientAndUnlocksTheNextOne) {
    struct Case {
        int role;
        bool complete;
        const char* stored;  // the unlock key written, or null
    } cases[] = {{0, true, "girlIsOpen"}, {3, true, "manIsOpen"}, {0, false, nullptr}, {5, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role << (c.complete ? " complete" : " unfinished"));
        startTreatment(c.role);
        if (c.complete) useEveryTool();
        // The next role is locked by hand, so the later check on Lock passes only if opening the
        // form cleared it. A role with no successor gives null and is passed over.
        Role* next = player()->getRoleList()->getRoleByID(c.role + 1);
        if (next) next->Lock = true;
        DrawForm* form = openStage();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(traced("form-open 4 DrawForm"));
        // Counts the settings written since openStage emptied the trace: exactly one where a key
        // is expected, otherwise none.
        EXPECT_EQ(tracedWithPrefix("setting "), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_TRUE(traced(std::string("setting ") + c.stored + " true"));
            // The default is false, so a key that was never stored fails the check too.
            EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(c.stored, false));
            EXPECT_FALSE(next->Lock);
        }
        PlayerControl* patient = form->getPatient();
        ASSERT_NE(patient, nullptr);
        EXPECT_EQ(patient->getParent(), form->getRootLayout());
        // Centred on the 640-unit design width, with y at half the patient's own height.
        EXPECT_EQ(patient->getPosition(), Vec2(320, 0.5f * patient->getContentSize().height));
        EXPECT_EQ(patient->getExpression(), c.complete ? EXPRESSION_HAPPY : EXPRESSION_NORMAL);
        ASSERT_NE(form->getMenu(), nullptr);
        EXPECT_EQ(form->getMenu()->getParent(), form);
        EXPECT_TRUE(form->getMenu()->getNextButton()->isVisible());
        form->removeFromParent();
        clock_.step();
    }
}

// Goes through the real way in, from the perfect screen, and then restarts the player's data to
// prove that the unlock was stored and not merely kept in memory.
TEST_F(DrawFormTest, ThePerfectScreensNextButtonOpensTheStageAndTheUnlockOutlivesTheRun) {
    startTreatment(0);
    useEveryTool();
    auto* scene = engine::Scene::create();
    clock_.director()->replaceScene(scene);
    Mendora::getInstance()->currentScene = scene;
    clock_.step();
    // The creating reference is handed to the autorelease pool and the scene takes its own in
    // addChild, so the form lives on past the next step.
    auto* perfect = new PerfectForm();
    ASSERT_TRUE(perfect->init());
    perfect->autorelease();
    scene->addChild(perfect);
    clock_.step();
    trace_.clear();
    Widget* next = engine::ui::Helper::seekWidgetByName(perfect->getRootLayout(), "Button_Next");
    ASSERT_NE(next, nullptr);
    // The button belongs to the perfect screen's layout, so it is tapped by position and not
    // through the helper that searches a DrawForm.
    tap(centre(next));
    EXPECT_TRUE(traced("form-open 4 DrawForm"));
    EXPECT_TRUE(traced("setting girlIsOpen true"));
    EXPECT_NE(UIManager::getInstance()->findForm(WND_DRAW), nullptr);

    // The next run reads the stored settings afresh: patient 1 is open.
    scene->removeAllChildrenWithCleanup(true);
    // The order matters: the forms go before the player they work with, and the settings are
    // reopened from disk before the new player is created, since that is when the locks are read.
    clock_.step();
    EntityMgr::getInstance()->clearPlayer();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::resetForPath(dataDir_.string());
    ASSERT_NE(EntityMgr::getInstance()->createPlayer(), nullptr);
    EXPECT_FALSE(player()->getRoleList()->getRoleByID(1)->Lock);
    // Role 2 stays locked: finishing role 0 opens its direct successor alone.
    EXPECT_TRUE(player()->getRoleList()->getRoleByID(2)->Lock);
}

TEST_F(DrawFormTest, TheTreatedHandKeepsItsMonstersAndTheShowerDropsThatAreLeft) {
    // Role 0 has water drops 3, 4 and 5, hidden until the shower is used.
    struct Case {
        // The records are followed through three states: drops hidden before the shower, the same
        // drops shown after it, and a list of newly left drops that takes their place. In the last
        // row no widget exists for the role's own drop, so its visibility is not looked at.
        const char* name;
        bool usedShower;
        bool newDrops;
        bool mapDropsShown;    // the role's own drop records get a widget
        bool mapDropsVisible;  // ... with its picture shown
        bool showerDropShown;  // the drop the shower left (id 42) gets a widget
    } cases[] = {{"no shower", false, false, true, false, false},
                 {"shower used", true, false, true, true, false},
                 {"new drops", true, true, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startTreatment(0);
        monsters()->removeMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(5),
                                  1);  // a dirt spot treated
        monsters()->setusedItemHuaSa(c.usedShower);
        monsters()->sethasNewMonsterShui(c.newDrops);
        // A copy is edited and put back with setVecMonsters. It is cut down to one record, which
        // is why it must not be empty, and that record gets an ID and a place which no check could
        // mistake for the role's own drops.
        std::vector<Monster> drops = monsters()->getVecMonsters();
        ASSERT_FALSE(drops.empty());
        drops.erase(drops.begin() + 1, drops.end());
        drops[0].ID = 42;
        drops[0].Pos = Vec2(10, 20);
        monsters()->setVecMonsters(drops);
        DrawForm* form = openStage();
        ASSERT_NE(form, nullptr);
        engine::Node* root = form->getRootLayout();
        const Vec2 hand = form->getPatient()->getPosition();

        // Widgets are found by a name made of type and ID, so this is ID 1 of type 5, the one
        // removed above, and the drop left by the shower is monster-6-42.
        EXPECT_EQ(root->getChildByName("monster-5-1"), nullptr) << "a treated monster stays away";
        auto* dirt = root->getChildByName<MonsterWidget>("monster-5-2");
        ASSERT_NE(dirt, nullptr);
        // Monster places are offsets from the patient. With the patient at x 320, the shower's
        // drop at offset (10, 20) lands at x 330, 20 above the patient's y.
        EXPECT_EQ(dirt->getPosition(), Vec2(95, -160) + hand);
        auto* mapDrop = root->getChildByName<MonsterWidget>("monster-6-4");
        EXPECT_EQ(mapDrop != nullptr, c.mapDropsShown);
        if (mapDrop) {
            EXPECT_EQ(mapDrop->getPosition(), Vec2(105, -60) + hand);
            EXPECT_EQ(mapDrop->getImg()->isVisible(), c.mapDropsVisible);
        }
        auto* showerDrop = root->getChildByName<MonsterWidget>("monster-6-42");
        EXPECT_EQ(showerDrop != nullptr, c.showerDropShown);
        if (showerDrop) {
            EXPECT_EQ(showerDrop->getPosition(), Vec2(10, 20) + hand);
            EXPECT_TRUE(showerDrop->getImg()->isVisible());
            EXPECT_EQ(showerDrop->getLocalZOrder(), 0);
        }
        form->removeFromParent();
        clock_.step();
    }
}

// Follows one round trip between the two modes, checking that each puts away what the other
// brought out, and that leaving ends in a flash and then the photo screen.
TEST_F(DrawFormTest, TheDrawButtonSwapsTheStageForTheToolsAndReturnTakesThePhoto) {
    startTreatment(0);
    DrawForm* form = openStage();
    ASSERT_NE(form, nullptr);
    engine::Node* root = form->getRootLayout();
    EXPECT_NE(root->getChildByTag(DrawForm::kParticleTag1), nullptr);
    EXPECT_FALSE(widget(form, "Panel_brush_bg")->isVisible());
    EXPECT_FALSE(widget(form, "Button_return")->isVisible());

    tap(form, "Button_draw");
    EXPECT_TRUE(form->getIsDrawing());
    EXPECT_TRUE(widget(form, "Panel_brush_bg")->isVisible());
    EXPECT_TRUE(widget(form, "Button_return")->isVisible());
    EXPECT_TRUE(widget(form, "Panel_draw_sth")->isTouchEnabled());
    for (const char* hidden : {"Button_xiangji", "Button_draw", "Button_ornament"})
        EXPECT_FALSE(widget(form, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(form->getMenu()->isVisible());
    EXPECT_EQ(root->getChildByTag(DrawForm::kParticleTag1), nullptr);
    EXPECT_EQ(root->getChildByTag(DrawForm::kParticleTag2), nullptr);

    tap(form, "Button_eraser");  // starts its attention jump
    Widget* eraser = widget(form, "Button_eraser");
    // Taken right after the tap, while the button is still at rest; the jump is under way only
    // some three seconds later.
    const Vec2 eraserHome = eraser->getPosition();
    clock_.stepSeconds(3.2);
    EXPECT_NE(eraser->getPosition(), eraserHome) << "in the air";
    tap(form, "Button_return");
    EXPECT_FALSE(form->getIsDrawing());
    // Leaving in mid-jump has to end the action and also put the button back. With the action
    // merely stopped, the eraser would stay at its height in the air.
    EXPECT_EQ(eraser->getNumberOfRunningActions(), 0u) << "the hidden tool stops jumping";
    EXPECT_EQ(eraser->getPosition(), eraserHome);
    EXPECT_FALSE(widget(form, "Panel_brush_bg")->isVisible());
    EXPECT_FALSE(widget(form, "Panel_draw_sth")->isTouchEnabled());
    for (const char* shown : {"Button_xiangji", "Button_draw", "Button_ornament", "Image_prop_bg"})
        EXPECT_TRUE(widget(form, shown)->isVisible()) << shown;
    EXPECT_TRUE(form->getMenu()->isVisible());
    EXPECT_NE(root->getChildByTag(DrawForm::kParticleTag1), nullptr);
    EXPECT_NE(form->getChildByTag(DrawForm::kFlashTag), nullptr) << "the camera flash";
    // Counts the sound effects since the stage was opened, those of the taps included, hence a
    // lower limit and not an exact number.
    EXPECT_TRUE(tracedWithPrefix("effect-play Sound/android/") >= 2);
    // Half a second is enough for the flash to remove itself and the photo screen to open, after
    // which the camera button can be used again.
    clock_.stepSeconds(0.5);
    EXPECT_EQ(form->getChildByTag(DrawForm::kFlashTag), nullptr);
    EXPECT_NE(UIManager::getInstance()->findForm(WND_PHOTO), nullptr);
    EXPECT_TRUE(widget(form, "Button_xiangji")->isEnabled());
}

TEST_F(DrawFormTest, AFingerPaintsTheFirstRedOpaqueWithoutGapsHoweverFastItMoves) {
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getBoard(), nullptr);
    // The pen colour carries alpha 180, yet the layer's pixels are expected to be fully opaque
    // red.
    EXPECT_EQ(form->getBoardColor(), Color4B(255, 0, 0, 180));
    const Color4B red(255, 0, 0, 255);

    // 10 units wait for more; then one frame carries the finger 400 units on.
    auto* input = EventDispatcher::getInstance();
    input->dispatchTouchBegan(2, Vec2(100, 600));
    input->dispatchTouchMoved(2, Vec2(110, 600));
    // The short move leaves the last point where it was, so distance adds up from the last drawn
    // point and not from the previous event.
    EXPECT_EQ(form->getLastTouch(), Vec2(100, 600));
    EXPECT_TRUE(layerEmpty(form)) << "a move of 10 draws nothing";
    input->dispatchTouchMoved(2, Vec2(500, 600));
    EXPECT_EQ(form->getLastTouch(), Vec2(500, 600));
    input->dispatchTouchEnded(2, Vec2(500, 600));
    clock_.step();
    // Both ends and the stretch between are looked at: one jump of 400 units has to give a
    // continuous segment that starts at the press.
    for (int x : {100, 150, 300, 450, 500}) EXPECT_COLOR_NEAR(layerAt(form, x, 600), red) << x;
    // The band is 0.6 of the 60-unit pen across.
    EXPECT_COLOR_NEAR(layerAt(form, 300, 615), red);
    EXPECT_COLOR_NEAR(layerAt(form, 300, 622), kClear);

    // A slow drag draws once the finger is 11 units from the last drawn point.
    stroke({{100, 300}, {105, 300}, {111, 300}});
    // The middle point, 5 units on, must not become the new start. If it did, the last point would
    // be only 6 away and nothing would be painted.
    EXPECT_COLOR_NEAR(layerAt(form, 111, 300), red);
    EXPECT_COLOR_NEAR(layerAt(form, 100, 300), red);
}

TEST_F(DrawFormTest, TheChoosersGiveTheColourTheStampAndTheEraser) {
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getBoard(), nullptr);

    // The index goes to the player first, because the notification carries none and the form has
    // to look it up there.
    player()->brushIndex = 3;
    post(notify::kSetBrushColor);
    const Color4B mint(108, 236, 188, 255);
    stroke({{100, 700}, {200, 700}, {300, 700}, {400, 700}, {540, 700}});
    for (int x : {120, 300, 520}) EXPECT_COLOR_NEAR(layerAt(form, x, 700), mint) << x;

    // Stamps: each touch that begins stamps once; moving stamps nothing more.
    player()->pictureIndex = 2;
    post(notify::kSetPictureImg);
    // Choosing a picture leaves stroke mode, which is why the stroke below stamps once at (320,
    // 400) and leaves (500, 400) untouched.
    EXPECT_FALSE(form->getIsStrokeMode());
    stroke({{320, 400}, {400, 400}, {500, 400}});
    EXPECT_EQ(layerAt(form, 500, 400).a, 0) << "the stamp does not follow the finger";
    // On screen the stamp is the picture itself, upright, centred where the finger came down.
    engine::Node* board = form->getBoard();
    // The board alone and then the plain sprite alone are drawn over the same black, so the two
    // frames can be compared pixel by pixel. Each needs its flush before the frame is read, or the
    // queued drawing would be missing from it. The mint band at y 700 lies well outside the
    // compared box.
    gl_.beginFrame(engine::Color4F(0, 0, 0, 1));
    board->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl_.renderer().flush();
    engine::Image painted = gl_.frame();
    gl_.beginFrame(engine::Color4F(0, 0, 0, 1));
    auto* expected = engine::Sprite::createWithSpriteFrameName("tuan_03.png");
    // Picture index 2 belongs to tuan_03, the frame names counting from 1.
    expected->setPosition(Vec2(320, 400));
    expected->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl_.renderer().flush();
    engine::Image reference = gl_.frame();
    int differing = 0, covered = 0;
    for (int y = 340; y < 460; ++y)
        for (int x = 260; x < 380; ++x) {
            // Screen y 400 is row 559 here, the reverse of the order layerAt reads.
            size_t i = (static_cast<size_t>(959 - y) * 640 + x) * 4;  // frames read top first
            // Counts the pixels where the reference is not black. Without it, two blank frames
            // would agree and the test would prove nothing.
            covered += reference.getData()[i + 3] > 0 &&
                       reference.getData()[i] + reference.getData()[i + 1] + reference.getData()[i + 2] > 0;
            for (int ch = 0; ch < 3; ++ch)
                if (std::abs(painted.getData()[i + ch] - reference.getData()[i + ch]) > 2) {
                    // A pixel counts once, however many of its channels are off by more than 2.
                    ++differing;
                    break;
                }
        }
    EXPECT_GT(covered, 1000) << "the stamp picture covers part of its box";
    EXPECT_EQ(differing, 0);

    // The eraser clears the painted band where it passes, 0.6 of its 80 units across.
    tap(form, "Button_eraser");
    // The eraser works along strokes, so choosing it also ends the stamp mode left from above.
    EXPECT_TRUE(form->getIsStrokeMode());
    EXPECT_TRUE(form->getBoard()->is_eraser());
    stroke({{300, 640}, {300, 680}, {300, 720}, {300, 760}});
    // Half of the 48 units is 24: x 318 is 18 from the middle and gone, x 330 is 30 away and still
    // mint. Erased pixels are compared exactly, as every channel has to be 0.
    EXPECT_EQ(layerAt(form, 300, 700), kClear);
    EXPECT_EQ(layerAt(form, 318, 700), kClear);
    EXPECT_COLOR_NEAR(layerAt(form, 330, 700), mint);
    EXPECT_COLOR_NEAR(layerAt(form, 200, 700), mint);

    // A colour after the eraser paints again.
    post(notify::kSetBrushColor);
    EXPECT_FALSE(form->getBoard()->is_eraser());
    // The player still holds brush 3, so posting again brings the same mint back; the 20 units of
    // this stroke are enough to draw.
    stroke({{300, 690}, {300, 710}});
    EXPECT_COLOR_NEAR(layerAt(form, 300, 700), mint);
}

TEST_F(DrawFormTest, TheAdornmentSitsOnTheHandAndMovesOnlyOutsideDrawing) {
    startTreatment(0);
    DrawForm* form = openStage();
    ASSERT_NE(form, nullptr);
    engine::ui::ImageView* adornment = form->getAdornImage();
    EXPECT_FALSE(adornment->isVisible());
    player()->adornIndex = 4;
    post(notify::kSetAdornImg);
    EXPECT_TRUE(adornment->isVisible());
    // This comes to (280, 420).
    const Vec2 placed = Vec2(320, 480) + Vec2(-40, -60);  // the butterfly on the palm
    EXPECT_EQ(adornment->getPosition(), placed);

    auto* input = EventDispatcher::getInstance();
    input->dispatchTouchBegan(3, placed);
    input->dispatchTouchMoved(3, placed + Vec2(20, 0));
    // The shift is measured from where the finger came down. Adding up the two shifts would give
    // (70, -30) instead of (50, -30).
    input->dispatchTouchMoved(3, placed + Vec2(50, -30));
    EXPECT_EQ(adornment->getPosition(), placed + Vec2(50, -30));
    input->dispatchTouchEnded(3, placed + Vec2(50, -30));
    clock_.step();
    EXPECT_GT(adornment->getNumberOfRunningActions(), 0u) << "a wobble when it is let go";

    // In drawing mode a drag over it paints instead.
    tap(form, "Button_draw");
    // The resting place is noted once drawing has begun, and the stroke starts right on the
    // adornment, where outside drawing it would have dragged it.
    const Vec2 moved = adornment->getPosition();
    stroke({moved, moved + Vec2(40, 0), moved + Vec2(80, 0)});
    EXPECT_EQ(adornment->getPosition(), moved);
}

TEST_F(DrawFormTest, ThePhotoScreenStopsTheBounceAndItsClosingStartsItAgain) {
    startTreatment(0);
    DrawForm* form = openStage();
    ASSERT_NE(form, nullptr);
    Widget* camera = widget(form, "Button_xiangji");
    Widget* draw = widget(form, "Button_draw");
    const Vec2 cameraHome = camera->getPosition(), drawHome = draw->getPosition();
    clock_.stepSeconds(3.3);  // in the middle of the hop, the other two moved aside
    EXPECT_NE(camera->getPosition(), cameraHome);
    EXPECT_NE(draw->getPosition(), drawHome);
    // The object tells the two meanings apart: with the form the bounce stops, without one it
    // starts.
    post(notify::kSetDrawFormBtnVisible, form);
    EXPECT_EQ(camera->getNumberOfRunningActions(), 0u);
    // Stopping in mid-hop must bring the camera and the buttons that made room for it home, or the
    // next bounce would begin from displaced positions.
    EXPECT_EQ(camera->getPosition(), cameraHome);
    EXPECT_EQ(draw->getPosition(), drawHome);
    EXPECT_TRUE(draw->isTouchEnabled()) << "stopped while moved out, the draw button still takes touches";
    EXPECT_TRUE(widget(form, "Button_ornament")->isTouchEnabled());
    post(notify::kSetDrawFormBtnVisible);
    EXPECT_EQ(camera->getNumberOfRunningActions(), 1u);
    post(notify::kSetDrawFormBtnVisible);  // a chooser closing while it bounces: still one bounce
    EXPECT_EQ(camera->getNumberOfRunningActions(), 1u);
}

TEST_F(DrawFormTest, ThePictureForThePhotoHoldsTheDrawingAndLeavesTheStageButtonsOut) {
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    stroke({{100, 500}, {300, 500}, {540, 500}});
    tap(form, "Button_return");
    // The reference keeps the picture alive while the test reads it; assigning the new one further
    // down lets the old one go.
    engine::RefPtr<engine::RenderTexture> picture = form->getPictureRender();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 640);
    EXPECT_EQ(picture->getPixelFormat(), engine::PixelFormat::RGB565);
    engine::Image image = picture->newImage();
    // Rows come out top first: screen y 500 is row 459.
    const uint8_t* p = &image.getData()[(459u * 640 + 300) * 4];
    // RGB565 has no alpha, so 255 is filled in, and with 5 bits for red and blue neighbouring
    // values lie about 8 apart, which sets the tolerance.
    EXPECT_TRUE(engine::testing::colorNear(Color4B(p[0], p[1], p[2], 255), Color4B(255, 0, 0, 255), 8));
    for (const char* shown : {"Button_xiangji", "Button_draw", "Button_ornament", "Image_prop_bg"})
        EXPECT_TRUE(widget(form, shown)->isVisible()) << shown << " is back after the picture";

    // The photo is always of the picture as it is now.
    ASSERT_TRUE(form->getBoard()->Undo());
    // Asked for again after the undo, since the first picture still shows the stroke. The same
    // pixel may now not come within even 40 of red.
    picture = form->getPictureRender();
    ASSERT_NE(picture, nullptr);
    image = picture->newImage();
    p = &image.getData()[(459u * 640 + 300) * 4];
    EXPECT_FALSE(engine::testing::colorNear(Color4B(p[0], p[1], p[2], 255), Color4B(255, 0, 0, 255), 40));
}

TEST_F(DrawFormTest, WithoutABoardTheStageWorksAndPaintsNothing) {
    // Put in front of the other search paths and before the stage opens, so the board finds these
    // shaders first and fails to build. The log is captured from before the opening for the same
    // reason.
    engine::FileUtils::getInstance()->addSearchPath(
        engine::testing::fixturesNextTo(__FILE__) + "BrokenShaders", true);
    engine::testing::LogCapture log;
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getBoard(), nullptr);
    EXPECT_TRUE(log.has({"GraphicsBoard", "did not build"})) << log.all();
    // Stroke, eraser, stamp and return each run with a null board; getting to the end with drawing
    // mode left is what is tested.
    stroke({{100, 500}, {300, 500}});
    tap(form, "Button_eraser");
    player()->pictureIndex = 1;
    post(notify::kSetPictureImg);
    stroke({{100, 500}, {300, 500}});
    tap(form, "Button_return");
    EXPECT_FALSE(form->getIsDrawing());
}

TEST_F(DrawFormTest, UndoAndRedoTakeBackWholeStrokesAndAreDimmedWhenThereIsNone) {
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getBoard(), nullptr);
    Widget* undo = widget(form, "Button_undo");
    Widget* redo = widget(form, "Button_redo");
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled()) << "nothing to take back yet";
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->getParent(), widget(form, "Panel_brush_bg"));

    stroke({{100, 600}, {200, 600}, {300, 650}, {400, 600}});  // three segments, one step
    // A copy taken before the undo, to hold against the layer after the redo.
    const engine::Image painted = layer(form);
    EXPECT_FALSE(layerEmpty(form));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(form->getBoard()->dumpFields(), " undo=1 redo=0");

    tap(centre(undo));
    EXPECT_TRUE(layerEmpty(form)) << "the whole stroke goes";
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    tap(centre(undo));  // dimmed: the tap does nothing
    tap(centre(redo));
    // Compared byte for byte: redo has to restore exactly the same pixels, not similar ones.
    EXPECT_TRUE(layer(form).getData() == painted.getData());
    EXPECT_FALSE(redo->isEnabled());

    // A stamp is a step too, and a new step after an undo leaves nothing to redo.
    player()->pictureIndex = 0;
    post(notify::kSetPictureImg);
    tap(Vec2(320, 300));
    // The stroke and the stamp make two steps. The undo leaves one to take back and one to redo;
    // the next stamp brings the count to two again and drops the redo.
    EXPECT_EQ(form->getBoard()->dumpFields(), " undo=2 redo=0");
    tap(centre(undo));
    EXPECT_TRUE(redo->isEnabled());
    tap(Vec2(200, 300));
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(form->getBoard()->dumpFields(), " undo=2 redo=0");
}

TEST_F(DrawFormTest, OnAWideScreenTheToolButtonsStayRoundAndOnTheScreen) {
    // The design size is shared by all tests, so the destructor puts it back even when an ASSERT
    // leaves the test early. The width comes from 960 * 900 / 1200 = 720, and 720 / 640 is the
    // stretch.
    struct Wide {
        Wide() { computeDesignSize(900, 1200); }  // 720 x 960: the panel is stretched by 1.125
        ~Wide() { computeDesignSize(640, 960); }
    } wide;
    clock_.director()->setDesignResolutionSize(DEFAULT_W, DEFAULT_H, engine::ResolutionPolicy::SHOW_ALL);
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    Widget* panel = widget(form, "Panel_brush_bg");
    // The content size does not include the stretch, so the width is multiplied by SCALE_W to get
    // the panel's box on the screen.
    const engine::Rect panelBox(
        panel->convertToWorldSpace(Vec2(0, 0)),
        engine::Size(panel->getContentSize().width * SCALE_W, panel->getContentSize().height));
    for (const char* name :
         {"Button_brushes", "Button_picture", "Button_eraser", "Button_undo", "Button_redo"}) {
        SCOPED_TRACE(name);
        Widget* button = widget(form, name);
        ASSERT_NE(button, nullptr);
        const Vec2 low = button->convertToWorldSpace(Vec2(0, 0));
        const Vec2 high = button->convertToWorldSpace(
            Vec2(button->getContentSize().width, button->getContentSize().height));
        EXPECT_GE(low.x, panelBox.getMinX());
        EXPECT_LE(high.x, panelBox.getMaxX());
        EXPECT_LE(high.x, DEFAULT_W);
        // If a button of 80 units took on the panel's stretch it would measure 90 x 80 and fail by
        // 10.
        EXPECT_NEAR(high.x - low.x, high.y - low.y, 0.5) << "round, not stretched";
    }
}

TEST_F(DrawFormTest, AStageButtonTakesItsTapWhereverItsSlideAsideHasTakenIt) {
    struct Moment {
        double at;  // seconds into the camera's bounce cycle
        const char* what;
    };
    // The camera starts its hop about three seconds in, and by six its neighbours are back. Every
    // moment opens its own stage, so the time counts from the start of a cycle.
    const Moment moments[] = {
        {1.0, "at home"},         {3.15, "sliding out"}, {3.5, "half out of the window"},
        {3.8, "sliding back in"}, {6.0, "home again"},
    };
    for (const char* name : {"Button_draw", "Button_ornament"}) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(name) + " " + m.what);
            startTreatment(0);
            DrawForm* form = openStage();
            ASSERT_NE(form, nullptr);
            clock_.stepSeconds(m.at);
            Widget* button = widget(form, name);
            // A finger can only land on the part inside the window.
            const Vec2 seen(std::clamp(centre(button).x, 20.0f, form->getContentSize().width - 20),
                            centre(button).y);
            // Confirms that the clamped point still lies on the button. On a 640-unit window a
            // centre at 660 is brought in to 620.
            ASSERT_TRUE(button->hitTest(seen));
            // An adornment chooser left from an earlier turn would make the check after the tap
            // pass by itself.
            ASSERT_EQ(UIManager::getInstance()->findForm(WND_ADORN), nullptr);
            tap(seen);
            if (std::string(name) == "Button_draw")
                EXPECT_TRUE(form->getIsDrawing());
            else
                EXPECT_NE(UIManager::getInstance()->findForm(WND_ADORN), nullptr);
        }
    }
}

TEST_F(DrawFormTest, AButtonHeldAsItsMoveStartsStaysUnderTheFinger) {
    startTreatment(0);
    DrawForm* form = openStage();
    ASSERT_NE(form, nullptr);
    auto* input = EventDispatcher::getInstance();
    // Pressed just before the slide aside, lifted once it would be away.
    clock_.stepSeconds(2.95);
    // The place is kept from the moment of pressing, and the lift comes there too. Had the button
    // slid on under the finger, the lift would miss it and count as no tap.
    const Vec2 pressed = centre(widget(form, "Button_draw"));
    input->dispatchTouchBegan(4, pressed);
    clock_.stepSeconds(0.4);
    input->dispatchTouchEnded(4, pressed);
    clock_.step();
    EXPECT_TRUE(form->getIsDrawing());

    // A tool button pressed at the top of its attention jump, lifted when
    // it would have landed.
    tap(form, "Button_eraser");
    // By now the button is off its resting place, so the press is aimed at where it is drawn in
    // the air.
    clock_.stepSeconds(3.2);
    const Vec2 inTheAir = centre(widget(form, "Button_eraser"));
    input->dispatchTouchBegan(4, inTheAir);
    clock_.stepSeconds(0.5);
    post(notify::kSetBrushColor);  // the pen again, so the eraser's lift shows
    EXPECT_FALSE(form->getBoard()->is_eraser_);
    input->dispatchTouchEnded(4, inTheAir);
    clock_.step();
    EXPECT_TRUE(form->getBoard()->is_eraser_) << "the lift in the air chose the eraser";
}

TEST_F(DrawFormTest, AFingerOnTheHandPaintsAtOnceWithoutTheDrawButton) {
    startTreatment(0);
    DrawForm* form = openStage();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getBoard(), nullptr);
    ASSERT_FALSE(form->getIsDrawing());
    // Across the palm, the first touch of the stage.
    stroke({{220, 420}, {260, 420}, {300, 420}, {340, 420}});
    EXPECT_TRUE(form->getIsDrawing()) << "the tools came with the first stroke";
    const Color4B red(255, 0, 0, 255);
    // x 220 is the very first point: the touch that brings in the tools must also paint from its
    // beginning, not only from the next move.
    for (int x : {220, 280, 340}) EXPECT_COLOR_NEAR(layerAt(form, x, 420), red) << x;
    EXPECT_FALSE(widget(form, "Button_draw")->isVisible());
    EXPECT_TRUE(widget(form, "Panel_brush_bg")->isVisible());
    // The next stroke goes to the drawing panel as after the draw button.
    stroke({{220, 360}, {300, 360}});
    EXPECT_COLOR_NEAR(layerAt(form, 260, 360), red);
}

TEST_F(DrawFormTest, TheBrushesButtonShowsThePensColour) {
    DrawForm* form = openDrawing();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getColourDot(), nullptr);
    EXPECT_EQ(form->getColourDot()->getParent(), widget(form, "Button_brushes"));
    EXPECT_EQ(form->getColourDot()->getColor(), engine::Color3B(255, 0, 0)) << "the first pen";
    // The last index stays with the player, so the final check expects colour 8 after the stamp
    // and the eraser.
    for (int index : {5, 0, 8}) {
        player()->brushIndex = index;
        post(notify::kSetBrushColor);
        EXPECT_EQ(form->getColourDot()->getColor(), DrawForm::BRUSH_COLORS[static_cast<size_t>(index)])
            << index;
    }
    // A stamp or the eraser leaves the pen's colour for the next brush.
    post(notify::kSetPictureImg);
    tap(form, "Button_eraser");
    EXPECT_EQ(form->getColourDot()->getColor(), DrawForm::BRUSH_COLORS[8]);
}

namespace {

// Where a sprite is drawn, in world space.
engine::Rect worldBox(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    engine::Rect box;
    bool first = true;
    // All four corners are converted, because on a turned node two opposite ones would not span
    // the whole box.
    for (const Vec2& corner :
         {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = node->convertToWorldSpace(corner);
        // The first corner starts the box. Joining it to the empty one would stretch the result to
        // the origin: a sprite from (100, 50) to (120, 80) would seem to begin at (0, 0).
        box = first ? engine::Rect(p.x, p.y, 0, 0) : box.unionWithRect(engine::Rect(p.x, p.y, 0, 0));
        first = false;
    }
    return box;
}

}  // namespace

TEST_F(DrawFormTest, EachAdornmentIsWornWhereItBelongsOnEveryPatient) {
    enum Part { kHead, kFinger, kWrist, kPalm };
    // Indexed by adornIndex, so entry 4, the butterfly, belongs on the palm.
    const Part worn[9] = {kFinger, kHead, kWrist, kWrist, kPalm, kHead, kPalm, kHead, kPalm};
    for (int roleId = ROLE_BOY; roleId < ROLE_COUNT; ++roleId) {
        startTreatment(roleId);
        DrawForm* form = openStage();
        ASSERT_NE(form, nullptr);
        PlayerControl* patient = form->getPatient();
        // A wide window puts the patient beyond half its own width.
        patient->setPosition(patient->getPosition() + Vec2(64, 0));
        clock_.step();
        // Head and hand are measured after the patient was moved 64 units, so an adornment placed
        // from the window's middle, and not from the patient, misses its box.
        const engine::Rect head = patient->getFaceBox();
        ASSERT_GT(head.size.width, 0.0f);
        engine::armature::Bone* handBone = patient->getArmature()->getBone("Layer_hand");
        ASSERT_NE(handBone, nullptr);
        const engine::Rect hand = worldBox(handBone->getDisplayRenderNode());
        // For a hand from y 100 that is 400 high, the fingers begin above 320; the wrist is the
        // lowest quarter, below 200, and the palm lies between.
        const float fingersFrom = hand.getMinY() + 0.55f * hand.size.height;  // above: the fingers
        for (int index = 0; index < 9; ++index) {
            SCOPED_TRACE("role " + std::to_string(roleId) + " adornment " + std::to_string(index));
            player()->adornIndex = index;
            post(notify::kSetAdornImg);
            // The adornment's position is in the root layout's space and is converted, as the
            // boxes it is compared with are in world space.
            const Vec2 at = form->getRootLayout()->convertToWorldSpace(form->getAdornImage()->getPosition());
            switch (worn[index]) {
                case kHead:
                    EXPECT_TRUE(head.containsPoint(at));
                    EXPECT_GT(at.y, head.getMidY()) << "over the hair, not the face";
                    break;
                case kFinger:
                    EXPECT_GT(at.y, fingersFrom);
                    EXPECT_LT(at.y, head.getMinY());
                    EXPECT_GT(at.x, hand.getMidX()) << "the ring finger";
                    break;
                case kWrist:
                    EXPECT_TRUE(hand.containsPoint(at));
                    EXPECT_LT(at.y, hand.getMinY() + 0.25f * hand.size.height);
                    break;
                case kPalm:
                    EXPECT_TRUE(hand.containsPoint(at));
                    EXPECT_GT(at.y, hand.getMinY() + 0.25f * hand.size.height);
                    EXPECT_LT(at.y, fingersFrom);
                    break;
            }
            // Leaves 48 units above the adornment's position: on a window 960 high, y has to stay
            // below 912.
            EXPECT_LT(at.y + 48, form->getContentSize().height) << "on the window";
        }
    }
}
