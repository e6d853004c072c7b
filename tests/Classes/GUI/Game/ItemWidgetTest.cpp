/*
 * Drives single tools with simulated touches and a stepped clock, and checks what they do to the
 * monsters they are brought onto: being dragged, hitting, flying home, showing hints and stars,
 * playing sounds. A typical test makes a tool and a monster tied to it, drags the one onto the
 * other with dragOnto, steps the clock past a movement, and then reads positions, states,
 * remaining hits and the item's use from the player. Notices and sounds are read from the text
 * trace trace_, which a test clears when it wants to count from that moment. Tests that loop over
 * a table of cases remove their pictures and empty tools_ where a leftover tool would disturb the
 * next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ToolTestEnv.h"
#include "engine/armature/Armature.h"
#include "engine/platform/AudioEngine.h"

using engine::Vec2;

namespace {

// The handle of the last "effect-play" line of `sound` in a trace, or 0.
unsigned int lastHandle(const std::vector<std::string>& trace, const std::string& sound) {
    // Zero doubles as "not found", so callers assert that the result is not 0 before they build a
    // trace line from it or ask whether it is playing.
    unsigned int handle = 0;
    for (const auto& line : trace) {
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // "starts with" test. The sound's name is therefore matched as a prefix of what follows
        // the folder.
        if (line.rfind("effect-play Sound/android/" + sound, 0) != 0) continue;
        auto at = line.find("handle=");
        // The 7 is the length of "handle=". stoul stops at the first character that is no digit,
        // so " loop=1" behind the number does no harm. Each later match overwrites the earlier
        // one, which is how the last play wins.
        if (at != std::string::npos) handle = static_cast<unsigned int>(std::stoul(line.substr(at + 7)));
    }
    return handle;
}

}  // namespace

// Adds the geometry for bringing a tool onto a point of the world. The offsets assume the
// "Trigger" rectangle {30,20,100,100}, so a tool configured with another rectangle would need
// other numbers in coveringPosition.
class ItemWidgetTest : public ToolTest {
protected:
    // The picture's lower-left corner in the world: where the trigger area is measured from.
    static Vec2 lowerLeft(const ItemWidget* tool) {
        return tool->getItemImg()->convertToWorldSpace(Vec2(0, 0));
    }
    // A picture position that puts world point `at` at (80, 70) of the trigger
    // area {30,20,100,100}: well inside it.
    static Vec2 coveringPosition(const ItemWidget* tool, Vec2 at) {
        // Works backwards from the picture's corner: at - (80,70) is where the lower-left corner
        // must lie, and half the size leads from there to the picture's centre, which is its
        // position. (80,70) is the exact middle of the area, 30 + 100 / 2 and 20 + 100 / 2. The
        // sum takes the picture at scale 1.
        const auto size = tool->getItemImg()->getContentSize();
        return at - Vec2(80, 70) + Vec2(size.width / 2, size.height / 2);
    }
    // Picks the tool up and drags it so that it covers `at`, finger still down.
    void dragOnto(ItemWidget* tool, Vec2 at) {
        // The finger need not be on the picture's position. It moves by the same difference the
        // picture has to move, which keeps the grip constant for the whole drag.
        const Vec2 from = centreOf(tool);
        const Vec2 to = from + (coveringPosition(tool, at) - tool->getItemImg()->getPosition());
        // One frame runs between two moves to the same point, so the tool gets a further touch
        // event at its goal after the clock has advanced. The finger is left down on purpose; a
        // test that needs the touch to end calls up itself.
        down(from);
        move(to);
        clock_.step();
        move(to);
    }
};

TEST_F(ItemWidgetTest, ADraggedToolStaysInsideItsMoveRange) {
    // "MoveRange" {60,60,520,840}; a held magnifier is 1.2 times as large and so is its range.
    struct Case {
        EGameItemType type;
        Vec2 by;
        Vec2 expected;
    };
    // The range runs from 60 to 580 across and from 60 to 900 up. For the magnifier only the size
    // grows, not the origin: 60 + 520 * 1.2 = 684 and 60 + 840 * 1.2 = 1068. The last case shows
    // that each axis is limited on its own: x stops at 60 while y moves freely from 200 to 700.
    for (const Case& c :
         {Case{ITEM_SMOKE, {-1000, -1000}, {60, 60}}, Case{ITEM_SMOKE, {1000, 1000}, {580, 900}},
          Case{ITEM_SMOKE, {50, 30}, {370, 230}}, Case{ITEM_MAGNIFIER, {1000, 1000}, {684, 1068}},
          Case{ITEM_SMOKE, {-1000, 500}, {60, 700}}}) {
        SCOPED_TRACE(testing::Message() << c.type << " by " << c.by.x << "," << c.by.y);
        ItemWidget* tool = makeTool(c.type, {320, 200});
        down({320, 200});
        move(Vec2(320, 200) + c.by);
        EXPECT_EQ(tool->getItemImg()->getPosition(), c.expected);
        // The animation is a separate node from the picture, so it has to be held to the same
        // limits or the two would drift apart at the edge.
        ASSERT_NE(tool->getArmature(), nullptr);
        EXPECT_EQ(tool->getArmature()->getPosition(), c.expected);
        up(Vec2(320, 200) + c.by);
        clock_.stepSeconds(0.6);
        EXPECT_EQ(tool->getItemImg()->getPosition(), Vec2(320, 200)) << "flies home";
        // The next case puts its tool at the same place, so this picture must be off the stage
        // before the next touch lands there.
        tool->getItemImg()->removeFromParent(true);
    }
}

TEST_F(ItemWidgetTest, TheTriggerAreaIsTheItemsRectangleOnThePictureEdgesIncluded) {
    // Offsets of the monster from the picture's lower-left corner; "Trigger" is {30,20,100,100}.
    struct Case {
        Vec2 offset;
        bool hits;
    };
    // The area covers 30 to 130 across and 20 to 120 up. The two opposite corners and the middle
    // hit; each of the four misses lies half a unit beyond one side while its other coordinate is
    // within range, so every side is tested alone.
    for (const Case& c :
         {Case{{30, 20}, true}, Case{{130, 120}, true}, Case{{80, 70}, true}, Case{{29.5f, 20}, false},
          Case{{30, 19.5f}, false}, Case{{130.5f, 70}, false}, Case{{80, 120.5f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        ItemWidget* smoke = makeTool(ITEM_SMOKE, {320, 200});
        // The monster is placed relative to the tool rather than the tool dragged to it, so the
        // offset is exact. Three needed hits keep it from being passed over as spent.
        engine::RefPtr<MonsterWidget> monster(
            makeMonster(record(ITEM_SMOKE, 1, 3), lowerLeft(smoke) + c.offset, smoke));
        down({320, 200});
        // A move to the point where the finger already is leaves the picture in place but still
        // makes the tool look for a monster.
        move({320, 200});
        EXPECT_EQ(smoke->getHitMonster() == monster.get(), c.hits);
        EXPECT_EQ(smoke->getState(), c.hits ? ItemWidget::STATE_RUBBING : ItemWidget::STATE_HELD);
        up({320, 200});
        clock_.step();
        // The RefPtr keeps the monster alive after it leaves its parent, until the end of this
        // round. Monster, picture and tool all go, so that the next offset is judged with one pair
        // only.
        monster->removeFromParent(true);
        smoke->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, AMonsterWithNoHitsLeftIsPassedOverForTheNextOne) {
    ItemWidget* smoke = makeTool(ITEM_SMOKE, {320, 200});
    // Both monsters lie inside the trigger area, at (60,60) and (70,60) from the corner, and the
    // spent one is made first. Only its count of 0 can be the reason for the tool to choose the
    // other.
    MonsterWidget* spent = makeMonster(record(ITEM_SMOKE, 1, 0), lowerLeft(smoke) + Vec2(60, 60), smoke);
    MonsterWidget* live = makeMonster(record(ITEM_SMOKE, 2, 2), lowerLeft(smoke) + Vec2(70, 60), smoke);
    down({320, 200});
    move({320, 200});
    EXPECT_EQ(smoke->getHitMonster(), live);
    EXPECT_EQ(smoke->getState(), ItemWidget::STATE_RUBBING);
    (void)spent;
}

TEST_F(ItemWidgetTest, TheSprayJumpsOntoItsMonsterAndEachTapHits) {
    ItemWidget* spray = makeTool(ITEM_SPRAY, {320, 150});
    const Vec2 at(300, 600);
    // The reference is needed because the test looks at the monster after the tool has taken it
    // off the screen, where its parent no longer holds it.
    engine::RefPtr<MonsterWidget> monster(makeMonster(record(ITEM_SPRAY, 1, 3), at, spray));
    dragOnto(spray, at);
    EXPECT_EQ(spray->getState(), ItemWidget::STATE_PLACED);
    EXPECT_EQ(notices(notify::kItemTargetTrigger), 1);
    // The count is 1 from the moment the tool is placed on its monster until the last hit is done,
    // and 0 afterwards. It does not follow the single hits.
    EXPECT_EQ(targeting_, 1);
    move(centreOf(spray) + Vec2(200, 0));  // the finger goes on; the tool does not follow
    clock_.stepSeconds(0.6);
    // The placed spray rests at a fixed offset of (80,120) from the monster, wherever the finger
    // let it arrive or has gone since.
    EXPECT_EQ(spray->getItemImg()->getPosition(), at + Vec2(80, 120));
    up(centreOf(spray));
    EXPECT_EQ(spray->getState(), ItemWidget::STATE_PLACED);

    // A tap plays the hit movement; its end counts one hit.
    tap(centreOf(spray));
    EXPECT_EQ(spray->getState(), ItemWidget::STATE_TAPPED);
    // The tap itself takes nothing off. The count drops from 3 to 2 only after the 0.7 seconds in
    // which the hit movement ends.
    EXPECT_EQ(monster->getRemaining(), 3);
    clock_.stepSeconds(0.7);
    EXPECT_EQ(monster->getRemaining(), 2);
    EXPECT_EQ(targeting_, 1);

    // A tap during a running hit movement gives a free hit while two or more are needed.
    tap(centreOf(spray));
    clock_.stepSeconds(0.1);
    tap(centreOf(spray));
    // The free hit is taken at once, 2 to 1, without waiting for a movement to end. The movement
    // still running then takes the last one, so three taps give exactly the three hits needed.
    EXPECT_EQ(monster->getRemaining(), 1);
    clock_.stepSeconds(0.7);
    EXPECT_EQ(monster->getRemaining(), 0);
    EXPECT_EQ(notices(notify::kItemTargetNormal), 1);
    EXPECT_EQ(targeting_, 0);

    // The last fade ends, the tool flies home with its star and is used.
    clock_.stepSeconds(1.5);
    // Finishing has an order: the monster fades and leaves its parent, the tool is back at its
    // starting place, its use is recorded, and the plain picture with its star has replaced the
    // animation. The 1.5 seconds cover all of it.
    EXPECT_EQ(monster->getParent(), nullptr);
    EXPECT_EQ(spray->getItemImg()->getPosition(), Vec2(320, 150));
    EXPECT_EQ(player()->getItemUse(ITEM_SPRAY), ITEM_USE_DONE);
    ASSERT_NE(spray->getStar(), nullptr);
    EXPECT_TRUE(spray->getStar()->isVisible());
    EXPECT_EQ(spray->getStar()->getOpacity(), 255);
    EXPECT_EQ(spray->getPictureOpacity(), 255);
    EXPECT_FALSE(spray->getArmature()->isVisible());
}

TEST_F(ItemWidgetTest, ThePressWaitsWithABouncingArrowThatATapHides) {
    ItemWidget* press = makeTool(ITEM_PRESS, {320, 150});
    const Vec2 at(300, 600);
    makeMonster(record(ITEM_PRESS, 1, 1), at, press);
    dragOnto(press, at);
    up(centreOf(press));
    clock_.stepSeconds(0.6);
    // The finger's path does not decide the resting place: after 0.6 seconds the tool has settled
    // at the monster's position plus (0,70).
    EXPECT_EQ(press->getItemImg()->getPosition(), at + Vec2(0, 70))
        << "exactly on the monster plus ConfigPos";
    EXPECT_TRUE(press->getArrow()->isVisible());
    EXPECT_GT(press->getArrow()->getNumberOfRunningActions(), 0u);
    tap(centreOf(press));
    // Hiding must also end the bounce. An action left running on the hidden arrow would go on
    // moving it away from its place.
    EXPECT_FALSE(press->getArrow()->isVisible());
    EXPECT_EQ(press->getArrow()->getNumberOfRunningActions(), 0u);
}

TEST_F(ItemWidgetTest, AToolWhoseLastMonsterGoesFliesHomeByItselfAndShowsItsStar) {
    // The third argument places the star: 30 to the right of the picture's middle and 100 up from
    // its bottom, which is the rest position computed further down.
    ItemWidget* cotton = makeTool(ITEM_COTTON, {320, 150}, {30, 100});
    const Vec2 at(300, 600);
    engine::RefPtr<MonsterWidget> monster(makeMonster(record(ITEM_COTTON, 1, 1), at, cotton));
    dragOnto(cotton, at);
    EXPECT_EQ(cotton->getState(), ItemWidget::STATE_RUBBING);
    // The finger stays still: the pick-up movement ends on the monster and
    // hits (0.3 s), the fade (0.5 s), then 0.5 s to the removal.
    clock_.stepSeconds(0.7);
    EXPECT_EQ(monster->getRemaining(), 0);
    // 0.7 and 0.65 make 1.35 seconds, just past the 1.3 at which the monster is removed. That
    // catches the tool at the start of its flight, already idle and used but not yet home.
    clock_.stepSeconds(0.65);
    EXPECT_EQ(player()->getItemUse(ITEM_COTTON), ITEM_USE_DONE);
    EXPECT_EQ(cotton->getState(), ItemWidget::STATE_IDLE);
    EXPECT_TRUE(cotton->isReturning()) << "on its way home";
    EXPECT_FALSE(cotton->getStar()->isVisible()) << "no star while away from home";
    // The limit of 60 frames, one second, makes a tool that never arrives fail the next check
    // instead of hanging the test. Stopping on the very frame of arrival is what lets the star be
    // seen before it has finished sliding.
    for (int frame = 0; frame < 60 && cotton->isReturning(); ++frame) clock_.step();
    EXPECT_EQ(cotton->getItemImg()->getPosition(), Vec2(320, 150));
    ASSERT_TRUE(cotton->getStar()->isVisible());
    const Vec2 rest(cotton->getItemImg()->getContentSize().width / 2 + 30, 100);
    EXPECT_NE(cotton->getStar()->getPosition(), rest) << "the star slides in";
    clock_.stepSeconds(0.25);
    EXPECT_EQ(cotton->getStar()->getPosition(), rest);
    EXPECT_EQ(cotton->getStar()->getOpacity(), 255);
    // The notice is counted over the whole test so far, so it also proves that it is not posted
    // again on the way home.
    EXPECT_EQ(notices(notify::kChangeMonsterZhuaShange), 1);
    // Lifting the finger now changes nothing.
    up(at);
    clock_.stepSeconds(0.6);
    EXPECT_TRUE(cotton->getStar()->isVisible());
    // A finished tool comes home without asking for its hint to be hidden; an unfinished one does
    // ask when it arrives.
    EXPECT_EQ(notices(notify::kHideItemTips), 0);
    // Picked up again, the finished tool hides its star until it is back.
    down(centreOf(cotton));
    EXPECT_EQ(cotton->getStar()->getOpacity(), 0);
    move(centreOf(cotton) + Vec2(0, 200));
    up(centreOf(cotton));
    // Long enough for the flight home. The star's opacity, not only its place, has to be restored
    // on arrival, since picking the tool up set it to 0.
    clock_.stepSeconds(0.6);
    EXPECT_EQ(cotton->getItemImg()->getPosition(), Vec2(320, 150));
    EXPECT_EQ(cotton->getStar()->getOpacity(), 255);
    EXPECT_EQ(notices(notify::kHideItemTips), 0);
}

TEST_F(ItemWidgetTest, AToolFlyingHomeIgnoresTouchesUntilItArrives) {
    ItemWidget* smoke = makeTool(ITEM_SMOKE, {320, 150});
    down({320, 150});
    move({420, 450});
    up({420, 450});
    EXPECT_TRUE(smoke->isReturning());
    // The notice belongs to the arrival, not to the release: there is none while the tool is still
    // in flight.
    EXPECT_EQ(notices(notify::kHideItemTips), 0);
    clock_.stepSeconds(0.1);
    // Clearing here leaves only what happens from the tap on, so the sound count of 0 speaks for
    // the ignored touch and the later notice count of 1 for the arrival.
    trace_.clear();
    tap(centreOf(smoke));
    EXPECT_EQ(smoke->getState(), ItemWidget::STATE_IDLE);
    EXPECT_EQ(effects("item_spray.ogg"), 0);
    // With the 0.1 seconds before the tap this makes 0.6, enough for the flight to end. The
    // ignored tap has neither delayed nor cancelled it.
    clock_.stepSeconds(0.5);
    EXPECT_FALSE(smoke->isReturning());
    EXPECT_EQ(notices(notify::kHideItemTips), 1) << "an unfinished tool asks for its hint to go";
    down(centreOf(smoke));
    EXPECT_EQ(smoke->getState(), ItemWidget::STATE_HELD);
}

TEST_F(ItemWidgetTest, AToolWhosePrerequisiteIsNotUsedShowsThatOnesHintAndStays) {
    struct Case {
        EGameItemType tool;
        EGameItemType needs;
    };
    for (const Case& c : {Case{ITEM_WIPE, ITEM_SHOWER}, Case{ITEM_GAUZE_SCRAPE, ITEM_POTION},
                          Case{ITEM_GAUZE_SCRATCH, ITEM_COTTON}, Case{ITEM_OINTMENT, ITEM_MICROSCOPE}}) {
        SCOPED_TRACE(c.tool);
        // Every case starts with no item used, because the round before marked its prerequisite as
        // done.
        player()->initUseArr(ITEM_USE_NONE);
        trace_.clear();
        ItemWidget* tool = makeTool(c.tool, {320, 150});
        down({320, 150});
        EXPECT_TRUE(tool->getTipPlaying());
        // The index names the item that is needed first, not the one touched: pressing ITEM_WIPE
        // points the hint at ITEM_SHOWER.
        EXPECT_EQ(player()->tipItemIndex, c.needs);
        EXPECT_EQ(notices(notify::kShowItemTips), 1);
        move({400, 500});
        EXPECT_EQ(tool->getItemImg()->getPosition(), Vec2(320, 150)) << "cannot be dragged";
        up({400, 500});
        clock_.step(2);
        // Lifting the finger ends the hint. The two frames give the notice time to be posted.
        EXPECT_EQ(notices(notify::kHideItemTips), 1);

        // The same tool is tried again with only the prerequisite's use changed, so the difference
        // in behaviour can come from nothing else.
        player()->setItemUse(c.needs, ITEM_USE_DONE);
        trace_.clear();
        down({320, 150});
        EXPECT_FALSE(tool->getTipPlaying());
        EXPECT_EQ(notices(notify::kShowItemTips), 0);
        move({400, 500});
        EXPECT_EQ(tool->getItemImg()->getPosition(), Vec2(400, 500));
        up({400, 500});
        clock_.stepSeconds(0.6);
        tool->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, TheHintArrowBouncesOnceAndReturnsToItsPlace) {
    ItemWidget* shower = makeTool(ITEM_SHOWER, {320, 150});
    ItemWidget* microscope = makeTool(ITEM_MICROSCOPE, {520, 150});
    // The rest position depends on the picture's size, 1.2 widths across and 1.5 heights up from
    // its lower-left corner, so two tools are tried.
    for (ItemWidget* tool : {shower, microscope}) {
        const auto size = tool->getItemImg()->getContentSize();
        const Vec2 rest(size.width * 1.2f, size.height * 1.5f);  // above the tool, on the screen
        EXPECT_EQ(tool->getArrow()->getPosition(), rest);
        tool->showTips();
        tool->showTips();
        EXPECT_TRUE(tool->getArrow()->isVisible());
        EXPECT_NE(tool->getArrow()->getActionByTag(ItemWidget::kArrowActionTag), nullptr);
        // Showing twice must leave a single action. Two bounces stacked on one arrow would add up,
        // and the arrow would not come back to its place.
        EXPECT_EQ(tool->getArrow()->getNumberOfRunningActions(), 1u);
        clock_.stepSeconds(0.1);
        EXPECT_NE(tool->getArrow()->getPosition(), rest);
        // The hint is hidden in the middle of a bounce, when the arrow is off its place. Hiding
        // has to put it back, or the next bounce would start from wherever this one was cut short.
        tool->hideTips();
        EXPECT_FALSE(tool->getArrow()->isVisible());
        EXPECT_EQ(tool->getArrow()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(tool->getArrow()->getPosition(), rest);
    }
}

TEST_F(ItemWidgetTest, MonsterArrowsPointAtEveryMonsterOfTheTool) {
    ItemWidget* gauze = makeTool(ITEM_GAUZE, {320, 150});
    MonsterWidget* a = makeMonster(record(ITEM_GAUZE, 1, 1), {200, 500}, gauze);
    MonsterWidget* b = makeMonster(record(ITEM_GAUZE, 2, 1), {400, 500}, gauze);
    gauze->showMonsterArrow();
    // As with the tool's own arrow, a second call must find the first arrow and its action by
    // their tags and add nothing.
    gauze->showMonsterArrow();
    for (MonsterWidget* m : {a, b}) {
        auto* arrow = m->getImg()->getChildByTag(ItemWidget::kMonsterArrowTag);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->getRotation(), 180);
        EXPECT_NE(arrow->getActionByTag(ItemWidget::kMonsterArrowActionTag), nullptr);
        EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u);
    }
    gauze->hideMonsterArrow();
    for (MonsterWidget* m : {a, b}) {
        auto* arrow = m->getImg()->getChildByTag(ItemWidget::kMonsterArrowTag);
        EXPECT_FALSE(arrow->isVisible());
        // The arrow stays a child of the monster's picture, only hidden, and returns to the middle
        // of the picture's width, 60 above its top edge.
        EXPECT_EQ(arrow->getPosition(),
                  Vec2(m->getImg()->getContentSize().width / 2, m->getImg()->getContentSize().height + 60));
    }
}

TEST_F(ItemWidgetTest, TheShowerTellsOnWhichSideItTouchedAndItsLoopEndsWithTheTouch) {
    struct Case {
        float x;
        const char* posted;
    };
    // The notice carries an object for monsters at 480 and 320 and null for the one at 150, so the
    // side is told by whether there is an object at all.
    for (const Case& c :
         {Case{480, "notify ItemTouchBeganHuaSa object"}, Case{320, "notify ItemTouchBeganHuaSa object"},
          Case{150, "notify ItemTouchBeganHuaSa null"}}) {
        SCOPED_TRACE(c.x);
        trace_.clear();
        ItemWidget* shower = makeTool(ITEM_SHOWER, {320, 150});
        makeMonster(record(ITEM_SHOWER, 1, 3), {c.x, 600}, shower);
        dragOnto(shower, {c.x, 600});
        EXPECT_TRUE(traced(c.posted));
        EXPECT_TRUE(player()->getMonsterList()->getusedItemHuaSa());
        // The handle is taken from the trace because each play gets its own. The start, the loop
        // flag and the stop can then be tied to one and the same sound.
        const unsigned int loop = lastHandle(trace_, "huasa.ogg");
        ASSERT_NE(loop, 0u);
        EXPECT_TRUE(traced("effect-play Sound/android/huasa.ogg handle=" + std::to_string(loop) + " loop=1"));
        EXPECT_TRUE(engine::AudioEngine::isEffectPlaying(loop));
        up(centreOf(shower));
        EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
        EXPECT_TRUE(traced("effect-stop " + std::to_string(loop)));
        clock_.stepSeconds(0.6);
        shower->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, TheSmokeAndTheLightStopTheirOwnLoopsAndLeaveTheKeptEffectAlone) {
    // The clock's tick is the kept effect while the tools are used.
    SoundManage::getInstance()->playSound(SOUND_TIME, true, true);
    // The kept effect is a single slot held by the sound manager. A tool that stored its loop
    // there, or stopped whatever the slot holds, would silence the clock, so tools have to
    // remember their own handles.
    const unsigned int clock = SoundManage::getInstance()->getKeptEffect();
    ASSERT_NE(clock, 0u);

    ItemWidget* smoke = makeTool(ITEM_SMOKE, {120, 150});
    down(centreOf(smoke));
    const unsigned int smokeLoop = lastHandle(trace_, "item_spray.ogg");
    ASSERT_NE(smokeLoop, 0u);
    EXPECT_TRUE(
        traced("effect-play Sound/android/item_spray.ogg handle=" + std::to_string(smokeLoop) + " loop=1"));
    // The smoke's loop belongs to the touch and ends when the finger lifts. The beam further down
    // starts with a tap on the placed light and has to end with the light's work instead.
    up(centreOf(smoke));
    EXPECT_TRUE(traced("effect-stop " + std::to_string(smokeLoop)));

    ItemWidget* light = makeTool(ITEM_LIGHT, {320, 150});
    const Vec2 at(300, 500);
    engine::RefPtr<MonsterWidget> bruise(makeMonster(record(ITEM_LIGHT, 1, 1), at, light));
    dragOnto(light, at);
    up(centreOf(light));
    clock_.stepSeconds(0.6);
    tap(centreOf(light));
    const unsigned int beam = lastHandle(trace_, "guangzhao.ogg");
    ASSERT_NE(beam, 0u);
    EXPECT_TRUE(engine::AudioEngine::isEffectPlaying(beam));
    // Hit movement 1.5 s, then the six-second fade; the light goes home when the bruise is gone.
    clock_.stepSeconds(8.5);
    // The 8.5 seconds stepped before this are 1.5 for the movement and 6 for the fade, with one
    // second left for the removal and the flight home.
    EXPECT_EQ(bruise->getParent(), nullptr);
    EXPECT_EQ(player()->getItemUse(ITEM_LIGHT), ITEM_USE_DONE);
    EXPECT_TRUE(traced("effect-stop " + std::to_string(beam)));
    for (unsigned int loop : {smokeLoop, beam})
        EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop)) << loop;
    // Both halves matter: the slot still names the clock's handle, and that sound is still
    // playing.
    EXPECT_EQ(SoundManage::getInstance()->getKeptEffect(), clock);
    EXPECT_TRUE(engine::AudioEngine::isEffectPlaying(clock));
    EXPECT_TRUE(light->getStar()->isVisible());
}

TEST_F(ItemWidgetTest, AToolGoingAwayStopsTheLoopsItStarted) {
    ItemWidget* shower = makeTool(ITEM_SHOWER, {320, 150});
    down(centreOf(shower));
    const unsigned int loop = lastHandle(trace_, "huasa.ogg");
    ASSERT_NE(loop, 0u);
    // The tool goes while the finger is still down, so no lift can stop the loop; letting the tool
    // go has to do it. The later up only ends the touch, with no tool left to receive it.
    tools_.clear();
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
    up({320, 150});
}

TEST_F(ItemWidgetTest, ContinuousRubbingWithTheSmokeScoresAtEveryLoopOfItsHitMovement) {
    ItemWidget* smoke = makeTool(ITEM_SMOKE, {320, 150});
    const Vec2 at(300, 600);
    engine::RefPtr<MonsterWidget> bite(makeMonster(record(ITEM_SMOKE, 1, 3), at, smoke));
    dragOnto(smoke, at);
    ASSERT_EQ(smoke->getState(), ItemWidget::STATE_RUBBING);
    // A move every frame, a few units to and fro, for three seconds: the hit
    // movement loops every 0.6 s and each loop scores.
    const Vec2 finger = centreOf(smoke);
    // Three hits at 0.6 seconds each need 1.8 seconds, well within 180 frames. The finger swings
    // by 3 to either side, so the monster stays between 77 and 83 across in an area that runs from
    // 30 to 130.
    for (int frame = 0; frame < 180 && bite->getRemaining() > 0; ++frame) {
        move(finger + Vec2(frame % 2 ? 3.0f : -3.0f, 0));
        clock_.step();
    }
    EXPECT_EQ(bite->getRemaining(), 0);
    // The monster that has just run out of hits is still the one being rubbed. Being spent matters
    // when a tool looks for a new monster, not in the instant the last hit lands.
    EXPECT_EQ(smoke->getHitMonster(), bite.get());
}

TEST_F(ItemWidgetTest, MagnifierAndMicroscopeOpenTheViewOfTheMarkerTheyTouch) {
    struct Case {
        EGameItemType tool;
        int markerType;
        int aniId;
        const char* notice;
    };
    for (const Case& c : {Case{ITEM_MAGNIFIER, MONSTER_ZOOM_MARK, 500, notify::kZoomFormOpen},
                          Case{ITEM_MICROSCOPE, MONSTER_BACTERIA_MARK, 501, notify::kBacteriaFormOpen}}) {
        SCOPED_TRACE(c.notice);
        trace_.clear();
        // View 2 still has a germ; view 3 has none left.
        rapidjson::Document doc;
        doc.Parse(R"([{"SceneID":2,"Type":19,"ID":8,"Picture":"monster_germ_1.png","Pos":"{0,0}","Visible":1,
                       "DoneNum":3,"Flag":0,"Rotation":0,"AniID":510,"LastOpacity":-1,"InitOpacity":100}])");
        player()->getMonsterList()->initMonsterList(&doc);
        player()->getMonsterList()->removeMonster(MONSTER_SCENE_BACTERIA_B, static_cast<EGameMonsterType>(19),
                                                  0);
        ItemWidget* tool = makeTool(c.tool, {320, 150});
        Monster live = record(c.markerType, 1, 1, "marker_zoom.png", -1, c.aniId);
        // A marker's Flag is the number of the view it opens. The two markers differ in their ID
        // and in this Flag, so one leads to a view with a germ left and the other to an empty one.
        live.Flag = MONSTER_SCENE_BACTERIA_A;
        Monster cleared = live;
        cleared.ID = 2;
        cleared.Flag = MONSTER_SCENE_BACTERIA_B;
        MonsterWidget* marker = makeMonster(live, {300, 600}, tool);
        MonsterWidget* done = makeMonster(cleared, {100, 700}, tool);
        down(centreOf(tool));
        EXPECT_FLOAT_EQ(tool->getItemImg()->getScaleX(), 1.2f);
        EXPECT_TRUE(marker->getArmature()->isVisible()) << "a marker whose view has monsters animates";
        EXPECT_FALSE(done->getArmature()->isVisible());
        // Computed after the pick-up, from where the held tool really is, so the finger's way
        // matches the picture's.
        const Vec2 to =
            centreOf(tool) + (coveringPosition(tool, {300, 600}) - tool->getItemImg()->getPosition());
        move(to);
        move(to);
        // Two moves over the marker still open the view once. After the first contact the tool is
        // idle again and no longer follows the finger.
        EXPECT_EQ(notices(c.notice), 1);
        EXPECT_EQ(player()->bacteriaScene, MONSTER_SCENE_BACTERIA_A);
        EXPECT_EQ(tool->getState(), ItemWidget::STATE_IDLE);
        clock_.stepSeconds(1.2);
        EXPECT_EQ(tool->getItemImg()->getPosition(), Vec2(320, 150)) << "to the marker and back home";
        // The finger is lifted only after the tool has gone to the marker and come home by itself,
        // so the late lift meets an idle tool.
        up(to);
        tool->getItemImg()->setScale(1);
        marker->removeFromParent(true);
        done->removeFromParent(true);
        tool->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, ACleanedBacteriaViewTakesItsMarkerAwayAndTheLastOneUsesTheMicroscope) {
    rapidjson::Document doc;
    // The list holds just the two markers, numbers 3 and 4, for the views 2 and 3. Taking both
    // away is therefore the whole of the microscope's work.
    doc.Parse(R"([{"SceneID":0,"Type":18,"ID":3,"Picture":"marker_microscope.png","Pos":"{0,0}","Visible":1,
                   "DoneNum":1,"Flag":2,"Rotation":0,"AniID":501,"LastOpacity":-1,"InitOpacity":100},
                  {"SceneID":0,"Type":18,"ID":4,"Picture":"marker_microscope.png","Pos":"{0,0}","Visible":1,
                   "DoneNum":1,"Flag":3,"Rotation":0,"AniID":501,"LastOpacity":-1,"InitOpacity":100}])");
    MonsterList& list = *player()->getMonsterList();
    list.initMonsterList(&doc);
    ItemWidget* microscope = makeTool(ITEM_MICROSCOPE, {320, 150});
    const auto markerType = static_cast<EGameMonsterType>(MONSTER_BACTERIA_MARK);
    engine::RefPtr<MonsterWidget> first(
        makeMonster(*list.getMonster(MONSTER_SCENE_MAIN, markerType, 3), {300, 600}, microscope));
    engine::RefPtr<MonsterWidget> second(
        makeMonster(*list.getMonster(MONSTER_SCENE_MAIN, markerType, 4), {100, 700}, microscope));
    // The call works on the marker touched last. With none touched it has to leave both in place
    // and not fail.
    microscope->removeDingWei();  // no marker touched yet: nothing
    EXPECT_EQ(microscope->getMonWidgets().size(), 2u);

    // The pairs copy the references, so each marker can still be asked for its parent after it has
    // been taken off the screen.
    for (auto& [marker, id] : {std::pair{first, 3}, std::pair{second, 4}}) {
        SCOPED_TRACE(id);
        const Vec2 at = marker->getPosition();
        const Vec2 to = centreOf(microscope) +
                        (coveringPosition(microscope, at) - microscope->getItemImg()->getPosition());
        down(centreOf(microscope));
        move(to);
        move(to);
        EXPECT_EQ(microscope->getHitMonster(), marker.get());
        up(to);
        // The tool has to be home again before the marker is removed, because the next round picks
        // it up at its own place. The marker stays the hit one in the meantime, which is how
        // removeDingWei knows which to take.
        clock_.stepSeconds(1.2);
        microscope->removeDingWei();
        EXPECT_EQ(list.getMonster(MONSTER_SCENE_MAIN, markerType, id), nullptr);
        EXPECT_EQ(marker->getParent(), nullptr);
        // Forgetting the marker matters: otherwise a second call would work on one that has
        // already gone.
        EXPECT_EQ(microscope->getHitMonster(), nullptr);
    }
    EXPECT_EQ(player()->getItemUse(ITEM_MICROSCOPE), ITEM_USE_DONE);
    EXPECT_TRUE(microscope->getItemImg()->isVisible()) << "hidden only by the next setUserComplete";
    // Picture, animation and star are separate nodes, and all three have to be hidden for the tool
    // to disappear.
    microscope->setUserComplete();
    EXPECT_FALSE(microscope->getItemImg()->isVisible());
    EXPECT_FALSE(microscope->getArmature()->isVisible());
    EXPECT_FALSE(microscope->getStar()->isVisible());
}

TEST_F(ItemWidgetTest, AChosenBandAidCoversTheMonsterAndTheToolRisesBackOntoTheTray) {
    ItemWidget* bandAid = makeTool(ITEM_BANDAID, {320, 150});
    const Vec2 at(300, 600);
    engine::RefPtr<MonsterWidget> cut(makeMonster(record(ITEM_BANDAID, 1, 1), at, bandAid));
    dragOnto(bandAid, at);
    EXPECT_EQ(notices(notify::kItemTargetBandAid), 1);
    // While it waits on the cut the tool is idle, neither held nor placed, and nothing further
    // happens until bandAidEnd is called.
    EXPECT_EQ(bandAid->getState(), ItemWidget::STATE_IDLE);
    clock_.stepSeconds(0.6);
    EXPECT_EQ(bandAid->getItemImg()->getPosition(), at) << "waits on the cut";
    bandAid->bandAidEnd();
    // The tool jumps rather than flies: 150 - 200 = -50. From there it rises to its place within
    // the next 0.6 seconds, while the cut goes on healing alone.
    EXPECT_EQ(bandAid->getItemImg()->getPosition(), Vec2(320, -50)) << "from 200 below its place";
    EXPECT_NE(cut->getImg()->getActionByTag(MonsterWidget::kProcessActionTag), nullptr);
    // The hit is counted at once, but the item becomes used only after the fade, more than six
    // seconds later.
    EXPECT_EQ(cut->getRemaining(), 0);
    clock_.stepSeconds(0.6);
    EXPECT_EQ(bandAid->getItemImg()->getPosition(), Vec2(320, 150));
    clock_.stepSeconds(6.0);
    EXPECT_EQ(player()->getItemUse(ITEM_BANDAID), ITEM_USE_DONE);
    EXPECT_TRUE(bandAid->getStar()->isVisible());
}

TEST_F(ItemWidgetTest, ZoomToolsAskTheZoomViewToHideTheirHint) {
    struct Case {
        EGameItemType tool;
        const char* notice;
    };
    // The microscope, though it opens a view, belongs to the main screen and sends the ordinary
    // notice. The tools used inside the zoom view send the other one.
    for (const Case& c :
         {Case{ITEM_MICROSCOPE, notify::kHideItemTips}, Case{ITEM_ZOOM_SMOKE, notify::kHideItemTipsZoom},
          Case{ITEM_ZOOM_SPRAY, notify::kHideItemTipsZoom}}) {
        SCOPED_TRACE(c.tool);
        trace_.clear();
        ItemWidget* tool = makeTool(c.tool, {320, 150});
        tap(centreOf(tool));
        clock_.step(2);
        EXPECT_EQ(notices(c.notice), 1);
        // Checks that the other of the two notices was not sent as well. The comparison is of
        // pointers, which works because the table holds the very same constants.
        EXPECT_EQ(
            notices(c.notice == notify::kHideItemTips ? notify::kHideItemTipsZoom : notify::kHideItemTips),
            0);
        tool->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, TheZOrderOfPictureAndAnimationMovesTogether) {
    ItemWidget* smoke = makeTool(ITEM_SMOKE, {320, 150});
    const int picture = smoke->getItemImg()->getLocalZOrder();
    const int armature = smoke->getArmature()->getLocalZOrder();
    smoke->setZOrder(10);
    smoke->setZOrder(-3);
    // Each call adds to the present order instead of replacing it: 10 and then -3 leave 7. Both
    // nodes shift by the same amount, so which of them is in front does not change.
    EXPECT_EQ(smoke->getItemImg()->getLocalZOrder(), picture + 7);
    EXPECT_EQ(smoke->getArmature()->getLocalZOrder(), armature + 7);
}

TEST_F(ItemWidgetTest, ATapDuringARunningHitGivesAFreeHitOrLetsTheMovementRun) {
    struct Case {
        EGameItemType type;
        int doneNum;
        int remainingAfterSecondTap;
        bool restarts;
    };
    // With three hits needed the second tap takes one at once, 3 to 2, and restarts the movement.
    // With one needed it takes nothing, so the last hit is left to the movement's end; then only
    // the spray restarts, while the others run on.
    for (const Case& c : {Case{ITEM_SPRAY, 3, 2, true}, Case{ITEM_POTION, 3, 2, true},
                          Case{ITEM_13, 3, 2, true}, Case{ITEM_SPRAY, 1, 1, true}, Case{ITEM_13, 1, 1, false},
                          Case{ITEM_LIGHT, 1, 1, false}, Case{ITEM_PRESS, 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.type << " needing " << c.doneNum);
        // A round ends with its monster unfinished, so the count is set back by hand for the check
        // that follows the placing.
        targeting_ = 0;
        ItemWidget* tool = makeTool(c.type, {320, 150});
        const Vec2 at(300, 500);
        engine::RefPtr<MonsterWidget> monster(makeMonster(record(c.type, 1, c.doneNum), at, tool));
        dragOnto(tool, at);
        up(centreOf(tool));
        clock_.stepSeconds(0.6);
        ASSERT_EQ(targeting_, 1);
        tap(centreOf(tool));
        clock_.step(6);
        auto* animation = tool->getArmature()->getAnimation();
        const double before = animation->getCurrentFrame();
        // Six frames in, the movement must be past frame 3. Otherwise a restarted movement could
        // not be told from a running one by comparing its frame with this value one step later.
        ASSERT_GT(before, 3.0);
        tap(centreOf(tool));
        EXPECT_EQ(monster->getRemaining(), c.remainingAfterSecondTap);
        clock_.step();
        EXPECT_EQ(tool->getArmature()->getAnimation()->getCurrentFrame() < before, c.restarts);
        EXPECT_EQ(tool->getState(), ItemWidget::STATE_TAPPED);
        monster->removeFromParent(true);
        tool->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

TEST_F(ItemWidgetTest, TheShakerSitsAtTheTipOfTheHairAndBendsIt) {
    struct Case {
        const char* hair;
        Vec2 tip;  // in halves of the picture's size
        Vec2 anchor;
        float turn;
    };
    // The anchor follows from the tip as (tip + 1) / 2 on each axis: (-1,1) gives (0,1), and
    // (-1,0) gives (0,0.5). The picture file alone decides which of the three applies.
    for (const Case& c : {Case{"mao2.png", {1, 1}, {1, 1}, -60}, Case{"mao1.png", {-1, 1}, {0, 1}, 60},
                          Case{"mao3.png", {-1, 0}, {0, 0.5f}, 90}}) {
        SCOPED_TRACE(c.hair);
        trace_.clear();
        targeting_ = 0;
        ItemWidget* shaker = makeTool(ITEM_SHAKE, {320, 150});
        const Vec2 at(300, 550);
        engine::RefPtr<MonsterWidget> hair(makeMonster(record(ITEM_SHAKE, 1, 1, c.hair), at, shaker));
        const auto size = hair->getImg()->getContentSize();
        // Halves of the size lead from the picture's centre to its tip. For "mao1.png" that is
        // half a width to the left and half a height up, the upper left corner.
        const Vec2 tip(c.tip.x * size.width / 2, c.tip.y * size.height / 2);
        dragOnto(shaker, at);
        EXPECT_EQ(notices(notify::kItemTargetShake), 1);
        EXPECT_EQ(shaker->getState(), ItemWidget::STATE_PLACED);
        clock_.stepSeconds(0.6);
        // The shaker is placed on the tip itself, not on the monster's position as other tools
        // are.
        EXPECT_EQ(shaker->getItemImg()->getPosition(), at + tip);
        EXPECT_EQ(hair->getImg()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(hair->getImg()->getPosition(), tip) << "moved with its anchor, so it stays in place";
        EXPECT_FLOAT_EQ(hair->getImg()->getRotation(), c.turn);
        // The shake starts the hit; the hair drops and the shaker goes home.
        shaker->TargetBegin();
        // Two seconds cover the hit, the fall of the hair and the flight home, so the next lines
        // see the finished state.
        clock_.stepSeconds(2.0);
        EXPECT_EQ(hair->getRemaining(), 0);
        EXPECT_EQ(shaker->getItemImg()->getPosition(), Vec2(320, 150));
        hair->removeFromParent(true);
        shaker->getItemImg()->removeFromParent(true);
        tools_.clear();
    }
}

// A tool and its monsters keep no pointers to each other that must be put
// right by hand: whichever side goes first, the other is safe to drive.
TEST_F(ItemWidgetTest, AMonsterTakenOffTheScreenNeitherIsTouchedNorReachesItsTool) {
    ItemWidget* cotton = makeTool(ITEM_COTTON, {320, 150});
    const Vec2 at(300, 600);
    engine::RefPtr<MonsterWidget> gone(makeMonster(record(ITEM_COTTON, 1, 2), at, cotton));
    engine::RefPtr<MonsterWidget> stays(makeMonster(record(ITEM_COTTON, 2, 2), at, cotton));
    // A hit is begun before the monster leaves, so that the calls below finish it at a moment when
    // no tool may be told.
    gone->onHitStart(cotton, HIT_INSTANT, true);
    gone->removeFromParent(true);
    // The tap hit it took ends off the screen: no tool hears of it.
    gone->onHitComplete();
    gone->onHitCompleteCallback(0.5f);
    // The tool still lists both monsters. Being off the screen does not strike one from the list;
    // the tool has to check for it each time it goes through.
    EXPECT_EQ(cotton->monsters().size(), 2u);
    EXPECT_NE(player()->getItemUse(ITEM_COTTON), ITEM_USE_DONE);
    // The tool passes over where it was and rubs the one still there.
    dragOnto(cotton, at);
    // Both monsters were made at the same point and the absent one came first, so only its absence
    // explains the choice. Its count stays at 1: the tap took one of its two hits and the rubbing
    // takes none.
    EXPECT_EQ(cotton->getHitMonster(), stays.get());
    EXPECT_EQ(gone->getRemaining(), 1);
    // These three calls go through all monsters of the tool, including the one off the screen, and
    // must get past it.
    cotton->setAllMonsterVisible(true);
    cotton->showMonsterArrow();
    cotton->hideMonsterArrow();
    up(at);
    clock_.stepSeconds(0.6);
}

TEST_F(ItemWidgetTest, AMonsterWhoseToolIsGoneFinishesWithoutIt) {
    ItemWidget* spray = makeTool(ITEM_SPRAY, {320, 150});
    engine::RefPtr<MonsterWidget> monster(makeMonster(record(ITEM_SPRAY, 1, 1), {300, 600}, spray));
    // The only hit needed is started while the tool still exists. Its end comes after the tool has
    // gone, which is the case under test.
    monster->onHitStart(spray, HIT_INSTANT, true);
    spray->getItemImg()->removeFromParent(true);
    tools_.clear();
    // The monster runs its movement to the end alone. Leaving the parent and marking the item as
    // used are the tool's part, so neither happens here.
    clock_.stepSeconds(1.0);
    EXPECT_FALSE(monster->getImg()->isVisible()) << "finished";
    EXPECT_NE(monster->getParent(), nullptr) << "no tool was there to take it away";
    EXPECT_NE(player()->getItemUse(ITEM_SPRAY), ITEM_USE_DONE);
}
