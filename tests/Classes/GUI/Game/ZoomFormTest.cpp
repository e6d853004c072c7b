// The zoom view on the built content pack, with the waiter (role 2), the
// patient whose magnifier opens it: placement, the wanderers, the lens, the
// tray, and the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Classes/Entity/Role.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "Classes/GUI/Game/MagnifiedView.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ZoomForm.h"
#include "Classes/GameScene.h"
#include "engine/armature/Armature.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "support/LogCapture.h"

using engine::Vec2;

// The role, monster list and tool use belong to the shared player rather than to a form. Tests
// therefore put the player in the state they need, often without touching a tool, and then watch
// how the open view reacts.
class ZoomFormTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before more is set up.
        if (IsSkipped()) return;
        // The loading screen's own sheet, with the dark and the germs' backgrounds.
        engine::SpriteFrameCache::getInstance()->useSheetsFor(nullptr, GameScene::sheets(-1));
        startGame(ROLE_WAITER);
    }
    // Resets what outlives a closed form. A test that plays several games in one body has to call
    // it again before each, or the second begins with its monsters already gone.
    static void startGame(int role) {
        player()->currentRole = role;
        player()->getMonsterList()->initMonsterList();
        player()->initUseArr(ITEM_USE_NONE);
    }
    // Opened on the running scene; no frame has run yet, so the wanderers are where they start.
    ZoomForm* openZoom(int itemType = ITEM_MAGNIFIER) {
        ZoomForm* zoom = UIFactory::getInstance()->showZoomForm(MONSTER_SCENE_ZOOM, itemType);
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and null handed back. Callers assert on the result before they use it.
        EXPECT_NE(zoom, nullptr);
        if (zoom) clock_.scene()->addChild(zoom);
        return zoom;
    }
    GameForm* openGame() { return show(UIFactory::getInstance()->showGameForm()); }
    // The zoom monsters' records in the order the view places them.
    static std::vector<Monster> zoomRecords() {
        // The records are copied, so the result stays valid while monsters are being removed from
        // the live list. It is a snapshot: changing an element does not change the game.
        std::vector<Monster> records;
        // A scene without monster types gives an empty vector.
        if (auto* types = player()->getMonsterList()->getMonsterType(MONSTER_SCENE_ZOOM))
            for (auto& [type, list] : *types)
                for (auto& record : list) records.push_back(*record);
        return records;
    }
    // Widgets are found by a name built from type and ID: type 17 with ID 7 is "monster-17-7". A
    // missing one is recorded as a failure and returned as null, so callers still need their own
    // check.
    static MonsterWidget* monsterOf(Form* form, const Monster& record) {
        auto* found = dynamic_cast<MonsterWidget*>(engine::ui::Helper::seekWidgetByName(
            form, "monster-" + std::to_string(record.Type) + "-" + std::to_string(record.ID)));
        EXPECT_NE(found, nullptr) << record.Type << "-" << record.ID;
        return found;
    }
    // The view's offset of a monster from its configured place.
    static Vec2 offsetOf(const MonsterWidget* monster, const Monster& record) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // Undoes the placement: scale back, then take off the window's centre and the configured
        // place. With SCALE_W at 1 on a 640 x 960 window, a widget at (300, 520) whose record says
        // (10, 20) has the offset (-30, 20).
        return monster->getPosition() * SCALE_W - Vec2(win.width / 2, win.height / 2) - record.Pos;
    }
    // What the tools do when they finish the view's monsters.
    static void removeAllZoomMonsters() {
        // Walks the copies from zoomRecords, since removeMonster changes the list they came from.
        // Removing the last one is what sets off the view's hand-over, so tool states that matter
        // to it must be set before this call.
        for (const Monster& record : zoomRecords())
            player()->getMonsterList()->removeMonster(MONSTER_SCENE_ZOOM,
                                                      static_cast<EGameMonsterType>(record.Type), record.ID);
    }
    // Every tool of the role but the magnifier, as if finished on the hand and in the view.
    static void finishEveryOtherTool() {
        // The magnifier is left out because clearing the view marks it done. Called before
        // removeAllZoomMonsters, this makes the clearing the last step of the whole treatment;
        // without it the view goes back to the hand.
        Role* role = player()->getCurrRole();
        for (int id : role->ItemID)
            if (id != ITEM_MAGNIFIER) player()->setItemUse(id, ITEM_USE_DONE);
        for (int id : role->InsideItemID) player()->setItemUse(id, ITEM_USE_DONE);
    }
    // The design size has to be computed first, because the resolution set next is taken from it.
    // The setting outlasts the view, so a test that changes it puts 640 x 960 back.
    void useWindow(float width, float height) {
        computeDesignSize(width, height);
        clock_.director()->setDesignResolutionSize(DEFAULT_W, DEFAULT_H, engine::ResolutionPolicy::SHOW_ALL);
    }
    // Draws the scene as it stands, without advancing the clock, so several pixels can be compared
    // within the same moment. The flush comes before the read so that queued drawing has reached
    // the target.
    engine::Color4B drawnPixel(int x, int y) {
        gl_.beginFrame(engine::Color4F(0, 0, 0, 1));
        clock_.scene()->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
        gl_.renderer().flush();
        return gl_.pixel(x, y);
    }
    // Adds the three colour channels and ignores alpha. A grey of 60 adds up to 180 and counts as
    // dark, a grey of 70 adds up to 210 and does not.
    static bool isDark(engine::Color4B c) { return c.r + c.g + c.b < 200; }
};

TEST_F(ZoomFormTest, MonstersLandWithinFiftyOfTheirPlacesDrawnFromTheGeneratorAsSeeded) {
    const std::vector<Monster> records = zoomRecords();
    ASSERT_GE(records.size(), 4u);
    engine::Random::seed(4242);
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    // Takes the number that follows the view's own draws. The replay below makes one randomOffset
    // call per monster and must then arrive at the same number, so an extra or missing draw while
    // opening would show up as well.
    const int afterOpening = static_cast<int>(engine::Random::next());

    // The same seed and the same draws, in placement order: x then y per monster.
    engine::Random::seed(4242);
    std::vector<Vec2> first;
    for (const Monster& record : records) {
        SCOPED_TRACE(record.ID);
        // Has to be drawn once per record and in the order of the records, or each later monster
        // would be compared with another one's offset.
        Vec2 expected = ZoomForm::randomOffset();
        MonsterWidget* monster = monsterOf(zoom, record);
        ASSERT_NE(monster, nullptr);
        Vec2 offset = offsetOf(monster, record);
        EXPECT_FLOAT_EQ(offset.x, expected.x);
        EXPECT_FLOAT_EQ(offset.y, expected.y);
        // Offsets are whole numbers from -50 to 49 on both axes, so 50 or 12.5 would fail.
        for (float d : {offset.x, offset.y}) {
            EXPECT_GE(d, -50.0f);
            EXPECT_LE(d, 49.0f);
            EXPECT_EQ(d, std::floor(d));
        }
        first.push_back(offset);
    }
    // Nothing reseeded the generator on the way: it simply went on.
    EXPECT_EQ(afterOpening, static_cast<int>(engine::Random::next()));

    // Back to the hand and in again: new places from the same running generator.
    tap(zoom->getReturnButton());
    clock_.step();
    ASSERT_EQ(openForm(WND_ZOOM), nullptr);
    ZoomForm* again = openZoom();
    ASSERT_NE(again, nullptr);
    bool moved = false;
    // A single monster may land on its old offset by chance, so one changed coordinate among them
    // is enough.
    for (size_t i = 0; i < records.size(); ++i)
        if (MonsterWidget* monster = monsterOf(again, records[i])) {
            Vec2 offset = offsetOf(monster, records[i]);
            moved = moved || offset.x != first[i].x || offset.y != first[i].y;
        }
    EXPECT_TRUE(moved);
}

TEST_F(ZoomFormTest, TheFaceAndItsMonstersStayTogetherOnEveryScreenShape) {
    const std::pair<float, float> windows[] = {{640, 960}, {1080, 1920}, {1536, 2048}};
    for (auto [width, height] : windows) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        useWindow(width, height);
        ZoomForm* zoom = openZoom();
        ASSERT_NE(zoom, nullptr);
        ASSERT_NE(zoom->getFace(), nullptr);
        const Vec2 face = zoom->getFace()->getPosition();
        // The face is scaled by SCALE_H while places are converted with SCALE_W, so a window of
        // another proportion can tell the two apart.
        EXPECT_FLOAT_EQ(zoom->getFace()->getScaleX(), SCALE_H);
        for (const Monster& record : zoomRecords()) {
            MonsterWidget* monster = monsterOf(zoom, record);
            if (record.Type == ITEM_ZOOM_SPRAY || !monster) continue;  // wanderers have left already
            // Relative to the face, a monster sits at its own place and offset.
            Vec2 fromFace = (monster->getPosition() - face) * SCALE_W - record.Pos;
            EXPECT_GE(fromFace.x, -50.01f);
            EXPECT_LE(fromFace.x, 49.01f);
            EXPECT_GE(fromFace.y, -50.01f);
            EXPECT_LE(fromFace.y, 49.01f);
        }
        zoom->removeFromParent(true);
        clock_.step();
    }
    // The design size is shared state, so the usual window is restored for whatever runs next.
    useWindow(640, 960);
}

TEST_F(ZoomFormTest, ZoomSprayMonstersWanderTheirClosedPathShowingOnlyTheirAnimation) {
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    int wanderers = 0;
    std::vector<std::pair<MonsterWidget*, Vec2>> resting;
    // Each widget is kept with a copy of its record, because the record's Flag selects the path it
    // is checked against.
    std::vector<std::pair<MonsterWidget*, Monster>> walking;
    for (const Monster& record : zoomRecords()) {
        MonsterWidget* monster = monsterOf(zoom, record);
        ASSERT_NE(monster, nullptr);
        if (record.Type != ITEM_ZOOM_SPRAY) {
            resting.emplace_back(monster, monster->getPosition());
            continue;
        }
        ++wanderers;
        walking.emplace_back(monster, record);
        EXPECT_FALSE(monster->getImg()->isVisible());
        ASSERT_NE(monster->getArmature(), nullptr);
        EXPECT_TRUE(monster->getArmature()->isVisible());
    }
    ASSERT_GE(wanderers, 2);

    std::vector<Vec2> start;
    start.reserve(walking.size());
    // Read before the first frame is run. The path's legs are relative, so the corners computed
    // below are right only from the true starting point.
    for (auto& [monster, record] : walking) start.push_back(monster->getPosition());
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int move = 0; move < 3; ++move) {
            // Along the way a wanderer stays inside the box of its path's corners.
            for (int frame = 0; frame < 180; ++frame) {
                clock_.step();
                for (size_t i = 0; i < walking.size(); ++i) {
                    // The pointer is used without a check, so the Flag of each wanderer in this
                    // test must be in the path table.
                    const MagnifiedView::MovePath& path = *MagnifiedView::movePath(walking[i].second.Flag);
                    // Adds the legs up one after another and widens the box at each corner. From
                    // (100, 100), legs of (50, 0), (0, 80) and (-50, -80) lead through (150, 100)
                    // and (150, 180) back to the start, so the box runs from (100, 100) to (150,
                    // 180).
                    Vec2 corner = start[i], low = start[i], high = start[i];
                    for (const Vec2& leg : path) {
                        corner += leg;
                        low = Vec2(std::min(low.x, corner.x), std::min(low.y, corner.y));
                        high = Vec2(std::max(high.x, corner.x), std::max(high.y, corner.y));
                    }
                    Vec2 at = walking[i].first->getPosition();
                    EXPECT_TRUE(at.x >= low.x - 0.01f && at.x <= high.x + 0.01f && at.y >= low.y - 0.01f &&
                                at.y <= high.y + 0.01f)
                        << "monster " << walking[i].second.ID << " at " << at.x << "," << at.y;
                }
            }
        }
        // Every 9 s it is back where it started.
        for (size_t i = 0; i < walking.size(); ++i) {
            // The start is not measured again after the first cycle, so drift from both cycles
            // together has to stay within 0.05.
            EXPECT_NEAR(walking[i].first->getPositionX(), start[i].x, 0.05f);
            EXPECT_NEAR(walking[i].first->getPositionY(), start[i].y, 0.05f);
        }
    }
    // The others never move.
    for (auto& [monster, at] : resting) EXPECT_EQ(monster->getPosition(), at);
}

TEST_F(ZoomFormTest, AWanderPathOutsideTheTableIsLoggedAndTheMonsterStaysPut) {
    auto* sprayed =
        player()->getMonsterList()->getMonsters(MONSTER_SCENE_ZOOM, static_cast<EGameMonsterType>(22));
    ASSERT_TRUE(sprayed && !sprayed->empty());
    // A reference to the live record, unlike the copies from zoomRecords. The Flag has to change
    // before the view opens, since the path is chosen from it.
    Monster& record = *sprayed->front();
    record.Flag = 6;
    engine::testing::LogCapture logs;
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    // The message has to name the file, the field and the bad value, so that whoever edits the
    // configuration can find the entry.
    EXPECT_TRUE(logs.has({"Monster2.json", "Flag", "6"})) << logs.all();
    MonsterWidget* monster = monsterOf(zoom, record);
    ASSERT_NE(monster, nullptr);
    Vec2 at = monster->getPosition();
    clock_.stepSeconds(2);
    EXPECT_EQ(monster->getPosition(), at);
    // A monster without a usable path still has its still picture hidden, as the walking ones do.
    EXPECT_FALSE(monster->getImg()->isVisible());
}

TEST_F(ZoomFormTest, TheTrayHoldsTheRolesZoomToolsEachRaisedByHalfItsHeight) {
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    Role* role = player()->getCurrRole();
    ASSERT_EQ(zoom->getTrayCount(), static_cast<int>(role->InsideItemID.size()));
    for (size_t i = 0; i < role->InsideItemID.size(); ++i) {
        int id = role->InsideItemID[i];
        SCOPED_TRACE(id);
        ItemWidget& tool = *zoom->getTool(id);
        ASSERT_TRUE(tool.isSetUp());
        EXPECT_EQ(tool.getScene(), MONSTER_SCENE_ZOOM);
        engine::ui::ImageView* picture = tool.getItemImg();
        EXPECT_EQ(picture->getTag(), id);
        EXPECT_TRUE(picture->isTouchEnabled());
        // The configured place is where the picture stands, not its middle: a place at y 60 and a
        // picture 80 high put the position at y 100.
        EXPECT_EQ(picture->getPosition(),
                  role->ZoomItemPos[i] + Vec2(0, picture->getContentSize().height / 2));
    }
    // Every monster is attached to the slot of its type.
    for (const Monster& record : zoomRecords()) {
        // Kept in a local variable so that both iterators passed to find come from the same
        // container.
        auto monsters = zoom->getTool(record.Type)->getMonWidgets();
        EXPECT_TRUE(std::find(monsters.begin(), monsters.end(), monsterOf(zoom, record)) != monsters.end());
    }
    // Main-tray tools have no slot here.
    for (int id : role->ItemID) EXPECT_FALSE(zoom->getTool(id)->isSetUp());
}

TEST_F(ZoomFormTest, AShortPlaceListIsLoggedAndTheToolStillStandsOnTheTray) {
    Role* role = player()->getCurrRole();
    // Leaves two tool places and one star place, fewer than the role's zoom tools need. The log
    // must then mention 3 for the tools and 2 for the stars, the first entry missing from each
    // list.
    role->ZoomItemPos.resize(2);
    role->ZoomStarPos.resize(1);
    engine::testing::LogCapture logs;
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(logs.has({"Config/Role.json", "ZoomItemPos", "3"})) << logs.all();
    EXPECT_TRUE(logs.has({"Config/Role.json", "ZoomStarPos", "2"})) << logs.all();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int id : role->InsideItemID) {
        engine::ui::ImageView* picture = zoom->getTool(id)->getItemImg();
        ASSERT_NE(picture, nullptr) << id;
        // Only the horizontal position is checked: a tool without a configured place has to end up
        // between the window's left and right edges.
        EXPECT_GT(picture->getPositionX(), 0) << id;
        EXPECT_LT(picture->getPositionX(), win.width) << id;
    }
}

TEST_F(ZoomFormTest, HoldingAToolShowsItsWigglingHintAndHidesReturnUntilLifted) {
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    ItemWidget& tool = *zoom->getTool(player()->getCurrRole()->InsideItemID.front());
    engine::ui::ImageView* picture = tool.getItemImg();
    Vec2 at = picture->convertToWorldSpaceAR(Vec2(0, 0));
    auto* input = engine::EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, at);
    clock_.step(3);
    EXPECT_EQ(zoom->getCurrentTool(), &tool);
    ASSERT_NE(zoom->getTipPicture(), nullptr);
    EXPECT_TRUE(zoom->getTipPicture()->isVisible());
    // Compares the picture on display with the frame named by the held tool's own Tips entry, so
    // the hint of a different tool would fail.
    EXPECT_TRUE(zoom->getTipPicture()->getRenderer()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(tool.getItem()->Tips)));
    // Two readings six frames apart prove that the hint is moving. The swing may reach 3 degrees
    // to either side, with 0.01 for rounding.
    float r1 = zoom->getTipPicture()->getRotation();
    clock_.step(6);
    EXPECT_NE(zoom->getTipPicture()->getRotation(), r1);
    EXPECT_LE(std::abs(zoom->getTipPicture()->getRotation()), 3.01f);
    EXPECT_FALSE(zoom->getReturnButton()->isVisible());

    input->dispatchTouchEnded(1, at);
    clock_.step();
    EXPECT_FALSE(zoom->getTipPicture()->isVisible());
    EXPECT_TRUE(zoom->getReturnButton()->isVisible());
    float r2 = zoom->getTipPicture()->getRotation();
    clock_.step(6);
    // Exact equality is meant: after the release the wiggle must have stopped, not merely gone on
    // unseen.
    EXPECT_EQ(zoom->getTipPicture()->getRotation(), r2);
}

TEST_F(ZoomFormTest, TheMagnifierDarkensAllButTheLensAndTheHoleFollowsADrag) {
    ZoomForm* zoom = openZoom(ITEM_MAGNIFIER);
    ASSERT_NE(zoom, nullptr);
    engine::ClippingNode* overlay = zoom->getDarkOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isInverted());
    ASSERT_NE(zoom->getLensStencil(), nullptr);
    EXPECT_EQ(overlay->getStencil(), zoom->getLensStencil());

    engine::ui::ImageView* lens = zoom->getLens();
    Vec2 centre = lens->convertToWorldSpaceAR(Vec2(0, 0));
    const engine::Size size = lens->getContentSize();
    // World points serve directly as pixel coordinates, with fractions cut off. Each call draws
    // the scene anew, so it sees the lens where it is at that moment.
    auto lit = [&](Vec2 p) { return !isDark(drawnPixel(static_cast<int>(p.x), static_cast<int>(p.y))); };
    // Inside the ellipse the face shows; just outside it and far away it is black.
    EXPECT_TRUE(lit(centre));
    // A point at 85 percent of the half width, 85 to the right for a lens 200 wide. The next point
    // lies 40 beyond the lower edge, 140 below the centre for a lens 200 high.
    EXPECT_TRUE(lit(centre + Vec2(0.85f * size.width / 2, 0)));
    EXPECT_FALSE(lit(centre + Vec2(0, -0.5f * size.height - 40)));
    EXPECT_FALSE(lit(Vec2(120, 300)));

    // A drag moves lens and hole by the finger's way, wherever it was grabbed.
    const Vec2 grab = centre + Vec2(30, -20), by(-150, -230);
    auto* input = engine::EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, grab);
    for (int i = 1; i <= 10; ++i) input->dispatchTouchMoved(1, grab + by * (static_cast<float>(i) / 10));
    clock_.step();
    Vec2 moved = lens->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_NEAR(moved.x, centre.x + by.x, 0.01f);
    EXPECT_NEAR(moved.y, centre.y + by.y, 0.01f);
    EXPECT_TRUE(lit(moved));
    // A point near the old centre must be dark now, which shows that the hole moved along and was
    // not just made larger.
    EXPECT_FALSE(lit(centre + Vec2(40, 100)));

    // Lifting the finger stops a looping effect.
    SoundManage::getInstance()->playSound(SOUND_HUASA, true, true);
    // Cleared after the effect has started, so the single stop counted below can only come from
    // lifting the finger.
    trace_.clear();
    input->dispatchTouchEnded(1, grab + by);
    clock_.step();
    EXPECT_EQ(tracedWithPrefix("effect-stop"), 1);
}

TEST_F(ZoomFormTest, TheMicroscopeHidesTheLensAndBuildsNoOverlay) {
    ZoomForm* zoom = openZoom(ITEM_MICROSCOPE);
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->getLens()->isVisible());
    EXPECT_EQ(zoom->getDarkOverlay(), nullptr);
    // The same pixel is dark under the magnifier's overlay, so seeing it lit shows that nothing
    // covers the face here.
    EXPECT_FALSE(isDark(drawnPixel(120, 300)));
}

TEST_F(ZoomFormTest, ClearedWithTheHandStillToTreatItReturnsToTheTreatmentAfterOneSecond) {
    GameForm* game = openGame();
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(game, nullptr);
    ItemWidget* magnifier = game->getTool(ITEM_MAGNIFIER);
    ASSERT_NE(magnifier->getStar(), nullptr);
    trace_.clear();
    // The monsters go through the player's list, without a touch on the view. The view has to
    // notice the empty list by itself, and the checks that follow expect its answer before any
    // frame has run.
    removeAllZoomMonsters();
    EXPECT_EQ(player()->getItemUse(ITEM_MAGNIFIER), ITEM_USE_DONE);
    EXPECT_FALSE(zoom->isCompleted());
    // Return is switched off as soon as the view is clear, so a press cannot interfere with the
    // hand-over that is already under way.
    EXPECT_FALSE(zoom->getReturnButton()->isEnabled());
    EXPECT_EQ(effects("menu_complete"), 0);

    // The two waits enclose the one-second delay: the view is still open after 0.95 seconds and
    // gone after 1.05.
    clock_.stepSeconds(0.95);
    EXPECT_EQ(openForm(WND_ZOOM), zoom);
    clock_.stepSeconds(0.1);
    EXPECT_EQ(openForm(WND_ZOOM), nullptr);
    // Not the decoration stage with the hand untreated: the child finishes
    // the hand, the magnifier starred on the tray.
    EXPECT_EQ(openForm(WND_DRAW), nullptr);
    EXPECT_EQ(openForm(WND_GAME), game);
    EXPECT_TRUE(magnifier->getStar()->isVisible());
    EXPECT_EQ(openForm(WND_PERFECT), nullptr);

    // The hand's last tool then completes the treatment from the treatment screen.
    Role* role = player()->getCurrRole();
    for (int id : role->ItemID) player()->setItemUse(id, ITEM_USE_DONE);
    for (int id : role->InsideItemID) player()->setItemUse(id, ITEM_USE_DONE);
    // Setting the tool states directly does not play a tool to its end, so the completing step is
    // called by hand. The perfect screen is looked for once 3.1 seconds have passed.
    game->playCompleteAction();
    clock_.stepSeconds(3.1);
    EXPECT_NE(openForm(WND_PERFECT), nullptr);
}

TEST_F(ZoomFormTest, ClearedAsTheLastNeededStepItCelebratesAndShowsPerfectAfterOneSecond) {
    GameForm* game = openGame();
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(game, nullptr);
    // Must come before the monsters are removed, because the view decides between celebrating and
    // going back at the moment it becomes clear. Finished tools alone open nothing, as the next
    // check shows.
    finishEveryOtherTool();
    EXPECT_EQ(openForm(WND_PERFECT), nullptr);
    trace_.clear();
    removeAllZoomMonsters();
    EXPECT_TRUE(zoom->isCompleted());
    EXPECT_FALSE(zoom->getReturnButton()->isEnabled());
    EXPECT_EQ(effects("menu_complete"), 1);
    bool burst = false;
    // The burst has no handle of its own, so it is looked for among the view's children by kind,
    // place and drawing order. Other particle systems may be there too; one match is enough.
    for (const auto& child : zoom->getChildren())
        if (auto* particles = dynamic_cast<engine::ParticleSystemQuad*>(child.get()))
            burst = burst || (particles->getPosition() == Vec2(0.5f * DEFAULT_W, 50) &&
                              particles->getLocalZOrder() == 11);
    EXPECT_TRUE(burst);

    clock_.stepSeconds(0.95);
    EXPECT_EQ(openForm(WND_PERFECT), nullptr);
    clock_.stepSeconds(0.1);
    EXPECT_NE(openForm(WND_PERFECT), nullptr);
    EXPECT_TRUE(traced("form-open 15 PerfectForm"));
    EXPECT_EQ(openForm(WND_ZOOM), nullptr);
    EXPECT_EQ(openForm(WND_GAME), nullptr);
    // The draw form's timer did not go off on top of it.
    EXPECT_EQ(openForm(WND_DRAW), nullptr);
}

TEST_F(ZoomFormTest, ReturnPressedDuringTheHandOverSecondCancelsNothing) {
    struct Case {
        bool completes;
        WINDOW_ID next;
    } cases[] = {{false, WND_GAME}, {true, WND_PERFECT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completes);
        // The first case leaves its monsters removed and the magnifier done, so each case needs a
        // new game.
        startGame(ROLE_WAITER);
        openGame();
        ZoomForm* zoom = openZoom();
        ASSERT_NE(zoom, nullptr);
        if (c.completes) finishEveryOtherTool();
        removeAllZoomMonsters();
        clock_.stepSeconds(0.5);
        // Half a second in, the hand-over is pending. The press must neither close the view early
        // nor stop the timer, so the view is still open a frame later and the next form is there
        // after about 1.1 seconds.
        tap(zoom->getReturnButton());
        clock_.step();
        EXPECT_EQ(openForm(WND_ZOOM), zoom);
        clock_.stepSeconds(0.6);
        EXPECT_NE(openForm(c.next), nullptr);
        EXPECT_EQ(openForm(WND_ZOOM), nullptr);
        // Both cases run on the same scene, so the form that the first one led to is removed
        // before the second opens its own.
        for (WINDOW_ID id : {WND_DRAW, WND_PERFECT, WND_GAME})
            if (Form* form = openForm(id)) form->removeFromParent(true);
        clock_.step();
    }
}

TEST_F(ZoomFormTest, ReturnGoesBackToTheHandAndTreatedMonstersStayTreated) {
    GameForm* game = openGame();
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    // A copy, because its type and ID are still needed after the record has been removed from the
    // list.
    const Monster gone = zoomRecords().front();
    player()->getMonsterList()->removeMonster(MONSTER_SCENE_ZOOM, static_cast<EGameMonsterType>(gone.Type),
                                              gone.ID);
    trace_.clear();
    tap(zoom->getReturnButton());
    clock_.step();
    EXPECT_EQ(effects("button"), 1);
    EXPECT_EQ(openForm(WND_ZOOM), nullptr);
    EXPECT_EQ(openForm(WND_GAME), game);

    ZoomForm* again = openZoom();
    ASSERT_NE(again, nullptr);
    // Looked up directly instead of through monsterOf, which would report the absence expected
    // here as a failure.
    EXPECT_EQ(engine::ui::Helper::seekWidgetByName(
                  again, "monster-" + std::to_string(gone.Type) + "-" + std::to_string(gone.ID)),
              nullptr);
    for (const Monster& record : zoomRecords()) EXPECT_NE(monsterOf(again, record), nullptr);
}

TEST_F(ZoomFormTest, NextBeforeTheViewIsClearGoesStraightToTheDrawForm) {
    openGame();
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    tap(zoom->getNextButton());
    clock_.step();
    EXPECT_NE(openForm(WND_DRAW), nullptr);
    EXPECT_EQ(openForm(WND_ZOOM), nullptr);
    EXPECT_EQ(openForm(WND_GAME), nullptr);
    // Skipping ahead must not count as treatment, so the magnifier remains unused.
    EXPECT_EQ(player()->getItemUse(ITEM_MAGNIFIER), ITEM_USE_NONE);
}

TEST_F(ZoomFormTest, TheZoomHintNoticeHidesTheNamedToolsArrowOnly) {
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    const int id = player()->getCurrRole()->InsideItemID.front();
    ItemWidget& tool = *zoom->getTool(id);
    tool.showTips();
    tool.setTipPlaying(true);
    // The notice carries no tool; the handler reads from the player which one is meant. It sets
    // the index to -1 once the arrow has been dealt with, so a 23 that is left as it was shows
    // that the handler did nothing.
    player()->tipItemIndex = id;
    engine::NotificationCenter::getInstance()->postNotification("hideItemTipsZoom");
    EXPECT_FALSE(tool.getTipPlaying());
    EXPECT_EQ(player()->tipItemIndex, -1);
    // An index outside the slots is ignored.
    player()->tipItemIndex = 23;
    engine::NotificationCenter::getInstance()->postNotification("hideItemTipsZoom");
    EXPECT_EQ(player()->tipItemIndex, 23);
}

TEST_F(ZoomFormTest, Screenshot) {
    openGame();
    ZoomForm* zoom = openZoom();
    ASSERT_NE(zoom, nullptr);
    clock_.stepSeconds(1);
    expectFullScreenShot(gl_, "zoom-view");
}

TEST_F(ZoomFormTest, AfterTheHandOverNoTouchOnThePerfectScreenReachesATreatmentTool) {
    GameForm* game = openGame();
    ASSERT_NE(game, nullptr);
    tap(game->getNextButton());  // the second page: the magnifier
    clock_.stepSeconds(1);
    ItemWidget* magnifier = game->getTool(ITEM_MAGNIFIER);
    ASSERT_NE(magnifier, nullptr);
    // Stored as plain points after the page has had a second to settle. The second stroke runs
    // when the treatment form no longer exists, so the places cannot be asked for again then.
    const Vec2 tray = magnifier->getItemImg()->convertToWorldSpaceAR(Vec2(0, 0));
    auto* marker = dynamic_cast<MonsterWidget*>(engine::ui::Helper::seekWidgetByName(game, "monster-17-7"));
    ASSERT_NE(marker, nullptr);
    const Vec2 target = marker->convertToWorldSpace(Vec2(0, 0));
    // The child's way in and, later, the same stroke on the decoration screen.
    auto stroke = [&] {
        auto* input = engine::EventDispatcher::getInstance();
        input->dispatchTouchBegan(3, tray);
        // Thirty small moves with a frame after each, so the game can react along the way as it
        // would to a real finger.
        for (int i = 1; i <= 30; ++i) {
            input->dispatchTouchMoved(3, tray + (target - tray) * (static_cast<float>(i) / 30));
            clock_.step();
        }
        input->dispatchTouchEnded(3, target);
        clock_.stepSeconds(1);
    };
    stroke();
    auto* zoom = dynamic_cast<ZoomForm*>(openForm(WND_ZOOM));
    ASSERT_NE(zoom, nullptr) << "the magnifier on its marker opens the zoom view";

    finishEveryOtherTool();
    removeAllZoomMonsters();
    clock_.stepSeconds(1.1);
    ASSERT_NE(openForm(WND_PERFECT), nullptr);
    EXPECT_EQ(openForm(WND_GAME), nullptr);
    // The first stroke rightly opened the view and left its notices in the trace. They have to go
    // before the same stroke is repeated, or they would be counted against it.
    trace_.clear();
    stroke();
    EXPECT_EQ(notices("ZoomFormOpen"), 0);
    EXPECT_EQ(openForm(WND_ZOOM), nullptr);
    // rfind with position 0 can match only at the start of the line, so this fails for a line that
    // begins with "notify Item" and ignores the words elsewhere in it.
    for (const auto& line : trace_) EXPECT_NE(line.rfind("notify Item", 0), 0u) << line;
}

TEST_F(ZoomFormTest, BackFromTheViewTheMagnifierRestsInItsOwnSlotAndThePressUnderItsPlaceCanBePicked) {
    GameForm* game = openGame();
    ASSERT_NE(game, nullptr);
    ItemWidget* magnifier = game->getTool(ITEM_MAGNIFIER);
    ItemWidget* press = game->getTool(ITEM_PRESS);
    ASSERT_NE(magnifier->getItemImg(), nullptr);
    ASSERT_NE(press->getItemImg(), nullptr);
    // Read while the first page is showing. Turning the page moves the press away, and this is the
    // point that is touched once the page is back.
    const Vec2 pressPlace = press->getItemImg()->convertToWorldSpaceAR(Vec2(0, 0));
    tap(game->getNextButton());  // the second page: the magnifier where the press was
    clock_.stepSeconds(1);
    const Vec2 tray = magnifier->getItemImg()->convertToWorldSpaceAR(Vec2(0, 0));
    auto* marker = dynamic_cast<MonsterWidget*>(engine::ui::Helper::seekWidgetByName(game, "monster-17-7"));
    ASSERT_NE(marker, nullptr);
    drag(tray, marker->convertToWorldSpace(Vec2(0, 0)), 30);
    clock_.stepSeconds(1);
    auto* zoom = dynamic_cast<ZoomForm*>(openForm(WND_ZOOM));
    ASSERT_NE(zoom, nullptr);
    tap(zoom->getReturnButton());
    clock_.stepSeconds(0.5);
    ASSERT_EQ(openForm(WND_ZOOM), nullptr);

    // The drag and the opening of the view must leave no trace on the tool: full size, full
    // opacity, and no animation showing. Having no armature at all is accepted too.
    EXPECT_FLOAT_EQ(magnifier->getItemImg()->getScaleX(), 1.0f);
    EXPECT_EQ(magnifier->getPictureOpacity(), 255);
    EXPECT_FALSE(magnifier->getArmature() && magnifier->getArmature()->isVisible());
    tap(game->getReturnButton());  // back to the first page
    clock_.stepSeconds(1);
    // Beyond the right edge of the design width means off the window. A magnifier left behind at
    // its old place would lie over the press and catch the touch meant for it.
    EXPECT_GT(magnifier->getItemImg()->convertToWorldSpaceAR(Vec2(0, 0)).x, DEFAULT_W)
        << "the magnifier went with its page";
    // The finger stays down while the current tool is read, because the question is which tool the
    // press picks up.
    down(pressPlace);
    ASSERT_NE(game->getCurrentTool(), nullptr);
    EXPECT_EQ(game->getCurrentTool()->getType(), ITEM_PRESS);
    up(pressPlace);
}
