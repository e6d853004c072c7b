/*
 * Runs treatment monsters through hits on a virtual clock and compares what they show with tables
 * of expected moments. processCases() supplies one timeline per hit process, and the first test
 * plays each of them on a fresh monster, stepping the clock to a moment, hitting if asked, then
 * checking the state. The later tests cover effects that depend on the tool or the record:
 * rotation, sounds, notices, sparkles and removal from the player's list. Time moves when a test
 * steps clock_, so an expectation holds for the sum of the steps taken before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ToolTestEnv.h"
#include "engine/armature/Armature.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/SpriteFrameCache.h"

using engine::Vec2;
using engine::ui::ImageView;

namespace {

// NaN compares unequal even to itself, so a float field left at this value has to be detected with
// std::isnan; `!= kAny` would be true for any number.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
constexpr int kAnyInt = -999;

// One moment of a process case: optionally a hit at `at`, then what the
// monster looks like right after that moment.
struct Step {
    // Seconds since the case began, not since the previous step. The runner steps by the
    // difference, so the times within a case must not decrease.
    double at;
    bool hit;
    // Has no "any" value: remaining is compared at every step, also at those that look only at the
    // picture.
    int remaining;
    int opacity = kAnyInt;  // of the picture (or the armature for HIT_FADE_ANIMATION)
    float scale = kAny;
    // The x part alone decides whether the offset is checked, so a case has to set both parts.
    // With x set and y left NaN the comparison of y would fail.
    Vec2 offset{kAny, kAny};        // picture position minus where it started
    int busy = kAnyInt;             // 1: a tag-1000 action runs on the picture, 0: none
    // Like scale, offset and busy, this is read from the picture even for HIT_FADE_ANIMATION,
    // where opacity is read from the armature. That is why such a case can expect opacity 0 and
    // shown 1 at once.
    int shown = kAnyInt;            // picture visible
    int removed = kAnyInt;          // the monster has left the screen
    // Left null, it also skips overlayScale and overlayOpacity, which are checked inside the same
    // branch.
    const char* overlay = nullptr;  // frame of the picture's newest overlay child
    float overlayScale = kAny;
    int overlayOpacity = kAnyInt;
};

struct ProcessCase {
    const char* name;
    int process;
    // Hits needed to finish the monster. The first accepted hit lowers it at once, so a case with
    // 2 expects 1 remaining right after the hit and not at the end of its animation.
    int doneNum;
    // The opacity a fade should end at, in percent; the cases with -1 fade to 0. With 30 and two
    // hits the end is 30 % of 255, about 77, and each hit takes half of the remaining 178, so the
    // picture goes from 255 to 166 and then to 77.
    int lastOpacity;
    // ITEM_TYPE_COUNT stands for no tool: the runner then passes a null tool to onHitStart.
    EGameItemType tool;
    int aniId;
    std::vector<Step> steps;
};

// Tolerances: a frame of 1/60 s moves a timed value by a few percent.
constexpr int kOpacitySlack = 12;
constexpr float kScaleSlack = 0.06f;
constexpr float kMoveSlack = 4.0f;

// Sets the first three members and leaves the others at their defaults, so a bare hitAt or probe
// checks remaining and nothing else.
Step hitAt(double at, int remaining) { return Step{at, true, remaining}; }
Step probe(double at, int remaining) { return Step{at, false, remaining}; }
// Takes the step by value and returns the changed copy, so a temporary from hitAt or probe can be
// refined inside the initializer list, where no statement could stand.
template <class F>
Step with(Step s, F change) {
    change(s);
    return s;
}

// Many probes lie 0.05 s behind the moment an animation should end, so a frame of delay does not
// matter, and the next hit comes after that. A hit during a running animation is placed there on
// purpose: in the shrink case the one at 0.3 falls into the first half second and must leave
// remaining at 1, while the one at 0.6 counts.
std::vector<ProcessCase> processCases() {
    return {
        {"Instant",
         HIT_INSTANT,
         2,
         -1,
         ITEM_PRESS,
         0,
         {with(hitAt(0, 1), [](Step& s) { s.busy = 0; }), hitAt(0.05, 0),
          with(probe(0.1, 0), [](Step& s) { s.shown = 0; }),
          with(probe(0.7, 0), [](Step& s) { s.removed = 1; })}},
        {"ShrinkIgnoresHitsWhileItRuns",
         HIT_SHRINK,
         2,
         -1,
         ITEM_SMOKE,
         0,
         {with(hitAt(0, 1), [](Step& s) { s.busy = 1; }),
          with(probe(0.25, 1), [](Step& s) { s.scale = 0.75f; }),
          with(hitAt(0.3, 1), [](Step& s) { s.busy = 1; }),
          with(probe(0.55, 1), [](Step& s) { s.scale = 0.5f, s.busy = 0, s.shown = 1; }), hitAt(0.6, 0),
          with(probe(1.15, 0), [](Step& s) { s.scale = 0.0f, s.shown = 0; }),
          with(probe(1.7, 0), [](Step& s) { s.removed = 1; })}},
        {"FadeShakeThenFadesOut",
         HIT_FADE_SHAKE,
         2,
         -1,
         ITEM_SPRAY,
         0,
         {hitAt(0, 1),
          with(probe(0.1, 1),
               [](Step& s) {
                   // The shake swings to one side and then to the other: 10 to the right at 0.1 s,
                   // 10 to the left at 0.3 s.
                   s.offset = {10, 0};
               }),
          with(probe(0.3, 1),
               [](Step& s) {
                   s.offset = {-10, 0};
               }),
          with(probe(0.45, 1),
               [](Step& s) {
                   // The first of two hits takes half of the opacity, 255 to 128. With busy back
                   // at 0 the picture stands at its start again, and the hit at 0.5 can count.
                   s.offset = {0, 0}, s.opacity = 128, s.busy = 0;
               }),
          hitAt(0.5, 0),
          with(probe(0.75, 0),
               [](Step& s) {
                   // A quarter second after the second hit the fade is halfway from 128 to 0,
                   // hence 64. The offset is 0 here as well, so the last hit fades without the
                   // shake seen after the first.
                   s.opacity = 64, s.offset = {0, 0};
               }),
          with(probe(1.05, 0), [](Step& s) { s.opacity = 0, s.shown = 0; })}},
        {"FadeTowardsLastOpacity",
         HIT_FADE,
         2,
         30,
         ITEM_COTTON,
         0,
         {hitAt(0, 1), with(probe(0.55, 1), [](Step& s) { s.opacity = 166, s.shown = 1, s.busy = 0; }),
          hitAt(0.6, 0), with(probe(1.15, 0), [](Step& s) { s.opacity = 77, s.shown = 0; })}},
        {"FadeLastsSixSecondsForTheLight",
         HIT_FADE,
         1,
         -1,
         ITEM_LIGHT,
         0,
         {hitAt(0, 0), with(probe(3.0, 0), [](Step& s) { s.opacity = 128, s.busy = 1; }),
          with(probe(5.9, 0), [](Step& s) { s.shown = 1; }),
          with(probe(6.1, 0), [](Step& s) { s.shown = 0; })}},
        {"Ointment",
         HIT_OINTMENT,
         1,
         -1,
         ITEM_QUICK_SPRAY,
         0,
         {with(hitAt(0, 0), [](Step& s) { s.overlay = "yaogao.png", s.overlayScale = 0; }),
          with(probe(0.55, 0), [](Step& s) { s.overlay = "yaogao.png", s.overlayScale = 1; }),
          with(probe(3.9, 0), [](Step& s) { s.opacity = 255, s.busy = 1, s.shown = 1; }),
          with(probe(4.5, 0), [](Step& s) { s.opacity = 128; }),
          with(probe(5.05, 0), [](Step& s) { s.shown = 0; })}},
        {"CoverWithTheChosenBandAid",
         HIT_COVER,
         1,
         -1,
         ITEM_BANDAID,
         0,
         {hitAt(0, 0),
          with(probe(0.35, 0),
               [](Step& s) {
                   // The picture already fades under the band-aid. Over six seconds it has lost
                   // 0.35 / 6 of 255 by now, about 15, which leaves 240, while the band-aid itself
                   // is fully opaque.
                   s.overlay = "chuangketie_01.png", s.overlayScale = 0.65f, s.overlayOpacity = 255,
                   s.opacity = 240, s.busy = 1;
               }),
          with(probe(5.9, 0), [](Step& s) { s.shown = 1; }),
          with(probe(6.1, 0), [](Step& s) { s.shown = 0; })}},
        {"CoverWithOintmentThatSoaksIn",
         HIT_COVER,
         1,
         -1,
         ITEM_OINTMENT,
         0,
         {hitAt(0, 0),
          with(probe(0.35, 0), [](Step& s) { s.overlay = "Ani_item_yaogao_02.png", s.overlayScale = 1; }),
          with(probe(3.3, 0),
               [](Step& s) { s.overlay = "Ani_item_yaogao_02.png", s.overlayOpacity = 128; })}},
        {"Drop",
         HIT_DROP,
         2,
         -1,
         ITEM_SHAKE,
         0,
         {hitAt(0, 1),
          with(probe(0.55, 1),
               [](Step& s) {
                   // Each of the two hits moves the picture down by 150. It stays visible after
                   // the first one, because one hit is still needed.
                   s.offset = {0, -150}, s.shown = 1, s.busy = 0;
               }),
          hitAt(0.6, 0),
          with(probe(1.15, 0),
               [](Step& s) {
                   // Offsets count from where the monster stood before its first hit, so the
                   // second drop adds up to 300 and not 150.
                   s.offset = {0, -300}, s.shown = 0;
               })}},
        {"None7NeverCounts",
         HIT_NONE_7,
         1,
         -1,
         ITEM_SMOKE,
         0,
         {with(hitAt(0, 1), [](Step& s) { s.busy = 0; }), hitAt(0.1, 1), hitAt(0.2, 1),
          with(probe(1.0, 1), [](Step& s) { s.shown = 1, s.removed = 0, s.opacity = 255; })}},
        {"NailCountsWhileItFades",
         HIT_NAIL,
         2,
         -1,
         ITEM_13,
         0,
         {with(hitAt(0, 1), [](Step& s) { s.overlay = "zhijia.png", s.busy = 0; }), hitAt(0.05, 0),
          with(probe(0.3, 0), [](Step& s) { s.shown = 0; })}},
        {"FadeAnimationNeverCompletes",
         HIT_FADE_ANIMATION,
         2,
         -1,
         ITEM_TYPE_COUNT,
         510,
         {hitAt(0, 1), with(probe(0.55, 1), [](Step& s) { s.opacity = 128; }),
          with(hitAt(0.6, 0), [](Step& s) { s.busy = 0; }),
          with(probe(1.2, 0), [](Step& s) { s.opacity = 0, s.shown = 1; }),
          with(probe(2.5, 0), [](Step& s) { s.shown = 1, s.removed = 0; }), hitAt(2.6, -1)}},
        {"None10NeverCounts",
         HIT_NONE_10,
         2,
         -1,
         ITEM_COTTON,
         0,
         {hitAt(0, 2), hitAt(0.5, 2), with(probe(1.0, 2), [](Step& s) { s.shown = 1, s.removed = 0; })}},
        {"SmearOnePictureAHit",
         HIT_SMEAR,
         5,
         -1,
         ITEM_OINTMENT,
         0,
         {with(hitAt(0, 4),
               [](Step& s) { s.overlay = "yaogao_tumo_02.png", s.overlayOpacity = 0, s.overlayScale = 2; }),
          with(probe(0.75, 4), [](Step& s) { s.overlayOpacity = 128, s.busy = 1; }),
          with(probe(1.05, 4), [](Step& s) { s.busy = 0, s.shown = 1; }),
          with(hitAt(1.1, 3), [](Step& s) { s.overlay = "yaogao_tumo_03.png"; })}},
        {"SmearLastHitCompletes",
         HIT_SMEAR,
         1,
         -1,
         ITEM_OINTMENT,
         0,
         {with(hitAt(0, 0), [](Step& s) { s.overlay = "yaogao_tumo_05.png"; }),
          with(probe(1.05, 0), [](Step& s) { s.shown = 0; })}},
        {"Disinfect",
         HIT_DISINFECT,
         2,
         -1,
         ITEM_POTION,
         0,
         {with(hitAt(0, 1), [](Step& s) { s.overlay = "xiaoduye05.png"; }),
          with(probe(1.05, 1), [](Step& s) { s.shown = 1; }),
          with(hitAt(1.1, 0), [](Step& s) { s.overlay = "xiaoduye06.png"; }),
          with(probe(2.15, 0), [](Step& s) { s.shown = 0; })}},
    };
}

// Compares by sprite frame, so the frame has to be in the SpriteFrameCache under this name. A null
// picture counts as not displaying it.
bool displays(ImageView* picture, const char* frame) {
    return picture && picture->getRenderer()->isFrameDisplayed(
                          engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// The overlay laid on the picture last (a child that is a picture itself).
ImageView* newestOverlay(ImageView* picture) {
    // Stays null if no child is an ImageView; the caller asserts on that before it uses the
    // result.
    ImageView* newest = nullptr;
    // The order of arrival decides and not the place in the child list, since sorting by z-order
    // can move children. Other kinds of children fail the cast and are skipped.
    for (const auto& child : picture->getChildren())
        if (auto* image = dynamic_cast<ImageView*>(child.get()))
            if (!newest || image->getOrderOfArrival() > newest->getOrderOfArrival()) newest = image;
    return newest;
}

}  // namespace

class MonsterWidgetTest : public ToolTest {};

// Each case gets its own tool and monster, and the scoped traces name the case and the moment,
// because the same few checks serve the whole table.
TEST_F(MonsterWidgetTest, EveryProcessCountsAnimatesAndCompletesOnTheVirtualClock) {
    for (const ProcessCase& c : processCases()) {
        SCOPED_TRACE(c.name);
        ItemWidget* tool = c.tool < ITEM_TYPE_COUNT ? makeTool(c.tool, {320, 80}) : nullptr;
        // The reference keeps the monster alive after it has left the screen. Later steps still
        // read its remaining count, its picture and its missing parent.
        engine::RefPtr<MonsterWidget> monster(makeMonster(
            record(4, 1, c.doneNum, "monster_dirt_1.png", c.lastOpacity, c.aniId), {320, 480}, tool));
        ImageView* img = monster->getImg();
        // A failed ASSERT returns from the whole test, so the cases after this one would not run.
        ASSERT_NE(img, nullptr);
        // Taken before the first hit, as shaking and dropping move the picture away from it.
        const Vec2 start = img->getPosition();
        double now = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "at " << s.at << (s.hit ? " (hit)" : ""));
            // Steps by the distance to the previous moment: from 0.25 to 0.3 the clock moves 0.05
            // s. A first step at 0 does not advance it.
            clock_.stepSeconds(s.at - now);
            now = s.at;
            // The hit comes after the clock and before the checks, so a hit step shows the state
            // at the very start of an animation, such as the ointment overlay at scale 0.
            if (s.hit) monster->onHitStart(tool, c.process, false);
            EXPECT_EQ(monster->getRemaining(), s.remaining);
            // The cast gives both branches a common type; an Armature pointer and an ImageView
            // pointer have none of their own.
            engine::Node* faded =
                c.process == HIT_FADE_ANIMATION ? static_cast<engine::Node*>(monster->getArmature()) : img;
            if (s.opacity != kAnyInt) {
                EXPECT_NEAR(faded->getOpacity(), s.opacity, kOpacitySlack);
            }
            if (!std::isnan(s.scale)) {
                EXPECT_NEAR(img->getScaleX(), s.scale, kScaleSlack);
            }
            if (!std::isnan(s.offset.x)) {
                EXPECT_NEAR(img->getPositionX() - start.x, s.offset.x, kMoveSlack);
                EXPECT_NEAR(img->getPositionY() - start.y, s.offset.y, kMoveSlack);
            }
            if (s.busy != kAnyInt) {
                // Comparing two booleans makes 0 a real expectation: the case fails if an action
                // is found where none should run.
                EXPECT_EQ(img->getActionByTag(MonsterWidget::kProcessActionTag) != nullptr, s.busy == 1);
            }
            if (s.shown != kAnyInt) {
                EXPECT_EQ(img->isVisible(), s.shown == 1);
            }
            if (s.removed != kAnyInt) {
                EXPECT_EQ(monster->getParent() == nullptr, s.removed == 1);
            }
            if (s.overlay) {
                ImageView* overlay = newestOverlay(img);
                // The overlay is dereferenced below, so a missing one has to end the test here.
                ASSERT_NE(overlay, nullptr);
                EXPECT_TRUE(displays(overlay, s.overlay)) << s.overlay;
                if (!std::isnan(s.overlayScale)) {
                    EXPECT_NEAR(overlay->getScaleX(), s.overlayScale, kScaleSlack);
                }
                if (s.overlayOpacity != kAnyInt) {
                    EXPECT_NEAR(overlay->getOpacity(), s.overlayOpacity, kOpacitySlack);
                }
            }
        }
        // Cases such as None7NeverCounts end with the monster still on the screen, and it must not
        // stay there for the next case.
        monster->removeFromParent(true);
        if (tool) tool->getItemImg()->removeFromParent(true);
        // Comes after the last use of `tool`, so that the next case starts without tools of this
        // one.
        tools_.clear();
    }
}

// With the shower a plain fade also swings the picture. The steps add up, so the checks look at
// 0.05, 0.15 and 0.45 s: one side, the other side, then upright again.
TEST_F(MonsterWidgetTest, TheShowerWigglesWhatItFades) {
    ItemWidget* shower = makeTool(ITEM_SHOWER, {320, 80});
    MonsterWidget* monster = makeMonster(record(5, 1, 2, "monster_dirt_1.png", 30), {320, 480}, shower);
    monster->onHitStart(shower, HIT_FADE, false);
    clock_.stepSeconds(0.05);
    EXPECT_NEAR(monster->getImg()->getRotation(), -30, 7);
    clock_.stepSeconds(0.1);
    EXPECT_NEAR(monster->getImg()->getRotation(), 30, 7);
    clock_.stepSeconds(0.3);
    // The swing is over by now, so the tolerance can be far tighter than the 7 degrees allowed
    // while it moves.
    EXPECT_NEAR(monster->getImg()->getRotation(), 0, 0.5);
}

// The process is the same HIT_FADE that fades the picture for other tools. With this tool and a
// record that has an animation, the tagged action runs on the armature instead.
TEST_F(MonsterWidgetTest, TheZoomSprayFadesTheAnimationAndFinishesWithItsOwnSound) {
    ItemWidget* spray = makeTool(ITEM_ZOOM_SPRAY, {320, 80});
    MonsterWidget* monster = makeMonster(record(22, 1, 1, "monster_germ_1.png", -1, 510), {320, 480}, spray);
    monster->onHitStart(spray, HIT_FADE, false);
    EXPECT_NE(monster->getArmature()->getActionByTag(MonsterWidget::kProcessActionTag), nullptr);
    EXPECT_EQ(monster->getImg()->getActionByTag(MonsterWidget::kProcessActionTag), nullptr);
    clock_.stepSeconds(0.6);
    EXPECT_EQ(monster->getArmature()->getOpacity(), 0);
    // The two counts belong together: this sound replaces the usual completion sound and is not
    // played in addition to it.
    EXPECT_EQ(effects("siwang.ogg"), 1);
    EXPECT_EQ(effects("item_complete.ogg"), 0);
}

// Finishing has two phases. At 0.55 s the shrink is done: the picture is hidden and the sound and
// sparkles have started, but the monster is still animating and still listed. At 1.05 s it has
// left the list, the screen and the tool.
TEST_F(MonsterWidgetTest, AFinishedMonsterSparklesHidesAndLeavesItsListHalfASecondLater) {
    // A reference to the player's own list, so the removal made by the monster can be seen through
    // it.
    auto& list = *player()->getMonsterList();
    rapidjson::Document doc;
    // The second record has another type and is not hit, so the list does not consist of the
    // tested monster alone.
    doc.Parse(R"([{"SceneID":0,"Type":4,"ID":6,"Picture":"monster_scrape_1.png","Pos":"{0,0}","Visible":1,
                   "DoneNum":1,"Flag":0,"Rotation":0,"AniID":0,"LastOpacity":-1,"InitOpacity":100},
                  {"SceneID":0,"Type":5,"ID":1,"Picture":"monster_dirt_1.png","Pos":"{0,0}","Visible":1,
                   "DoneNum":1,"Flag":0,"Rotation":0,"AniID":0,"LastOpacity":-1,"InitOpacity":100}])");
    list.initMonsterList(&doc);
    ItemWidget* spray = makeTool(ITEM_SPRAY, {320, 80});
    // Built from the record in the list and not from a loose one, since the test looks for that
    // same entry before and after the removal. The reference keeps the widget readable once it has
    // no parent.
    engine::RefPtr<MonsterWidget> monster(makeMonster(
        *list.getMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 6), {200, 500}, spray));
    EXPECT_EQ(monster->getName(), "monster-4-6");
    monster->onHitStart(spray, HIT_SHRINK, false);
    clock_.stepSeconds(0.55);
    EXPECT_FALSE(monster->getImg()->isVisible());
    EXPECT_TRUE(monster->isAniing());
    EXPECT_EQ(effects("item_complete.ogg"), 1);
    // The sparkles are looked for among the children of the form, at the monster's position, and
    // not on the picture, which is hidden by then.
    int sparkles = 0;
    for (const auto& child : form_->getChildren())
        if (dynamic_cast<engine::ParticleSystemQuad*>(child.get())) {
            ++sparkles;
            EXPECT_EQ(child->getPosition(), Vec2(200, 500));
        }
    EXPECT_EQ(sparkles, 1);
    EXPECT_NE(list.getMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 6), nullptr);
    clock_.stepSeconds(0.5);
    EXPECT_EQ(list.getMonster(MONSTER_SCENE_MAIN, static_cast<EGameMonsterType>(4), 6), nullptr);
    EXPECT_EQ(monster->getParent(), nullptr);
    EXPECT_FALSE(monster->isAniing());
    EXPECT_TRUE(spray->getMonWidgets().empty());
    // The spray has no monster left to treat, which marks its use as done.
    EXPECT_EQ(player()->getItemUse(ITEM_SPRAY), ITEM_USE_DONE);
    EXPECT_TRUE(traced("item-use 4 2"));
}

// The first monster needs one hit and the second needs two. After one hit on each there is one
// notice, and the second hit on the second monster brings the count to two: a notice goes with a
// finished monster, not with a hit.
TEST_F(MonsterWidgetTest, PotionAndCottonAnnounceEachMonsterTheyFinish) {
    struct Case {
        EGameItemType tool;
        const char* notice;
    };
    for (const Case& c : {Case{ITEM_COTTON, notify::kChangeMonsterZhuaShange},
                          Case{ITEM_POTION, notify::kChangeMonsterCaShang}}) {
        SCOPED_TRACE(c.notice);
        // The notices are counted from the trace, so it has to start empty for each tool.
        trace_.clear();
        ItemWidget* tool = makeTool(c.tool, {320, 80});
        MonsterWidget* first = makeMonster(record(c.tool, 1, 1), {200, 500}, tool);
        MonsterWidget* second = makeMonster(record(c.tool, 2, 2), {400, 500}, tool);
        first->onHitStart(tool, HIT_INSTANT, false);
        second->onHitStart(tool, HIT_INSTANT, false);
        clock_.step(2);
        EXPECT_EQ(notices(c.notice), 1);
        second->onHitStart(tool, HIT_INSTANT, false);
        clock_.step(2);
        EXPECT_EQ(notices(c.notice), 2);
        // Longer than the half second a finished monster stays on, so both have left before their
        // tool is dropped.
        clock_.stepSeconds(0.6);
        tools_.clear();
    }
}

TEST_F(MonsterWidgetTest, WhatARecordMakesOfAMonster) {
    Monster faint = record(4, 3, 2);
    faint.InitOpacity = 50;
    faint.Rotation = 30;
    MonsterWidget* monster = makeMonster(faint, {100, 100});
    ASSERT_NE(monster->getImg(), nullptr);
    // InitOpacity is a percentage: 50 % of 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(monster->getImg()->getOpacity(), 127);
    EXPECT_EQ(monster->getImg()->getRotation(), 30);
    EXPECT_EQ(monster->getMID(), 3);
    EXPECT_EQ(
        makeMonster(record(6, 4, 1, "monster_water_1.png", -1, 0, false), {0, 0})->getImg()->isVisible(),
        false);

    // An animated monster keeps its picture but makes it fully transparent, and the armature shows
    // and plays from the start.
    MonsterWidget* animated =
        makeMonster(record(MONSTER_ANIMATED, 5, 2, "monster_germ_1.png", -1, 510), {0, 0});
    ASSERT_NE(animated->getArmature(), nullptr);
    EXPECT_EQ(animated->getImg()->getOpacity(), 0);
    EXPECT_TRUE(animated->getArmature()->isVisible());
    EXPECT_TRUE(animated->getArmature()->getAnimation()->isPlaying());
    // A zoom marker has an armature too, but it starts hidden. runAnimation switches showing and
    // playing together, both on and off.
    MonsterWidget* marker = makeMonster(record(MONSTER_ZOOM_MARK, 6, 1, "marker_zoom.png", -1, 500), {0, 0});
    EXPECT_FALSE(marker->getArmature()->isVisible());
    marker->runAnimation(true);
    EXPECT_TRUE(marker->getArmature()->isVisible());
    EXPECT_TRUE(marker->getArmature()->getAnimation()->isPlaying());
    marker->runAnimation(false);
    EXPECT_FALSE(marker->getArmature()->isVisible());
    EXPECT_FALSE(marker->getArmature()->getAnimation()->isPlaying());
}

TEST_F(MonsterWidgetTest, MonstersThatCanNeverBeFinishedByAHit) {
    // With the picture name "null" no picture is made. A hit then changes nothing, and remaining
    // stays at 2.
    MonsterWidget* pictureless = makeMonster(record(4, 1, 2, "null"), {100, 100});
    EXPECT_EQ(pictureless->getImg(), nullptr);
    pictureless->onHitStart(nullptr, HIT_INSTANT, false);
    EXPECT_EQ(pictureless->getRemaining(), 2);
    EXPECT_FALSE(pictureless->isAniing());

    // A record that needs 0 hits goes to -1 with the first one. It passes the 0 at which a monster
    // completes, so no shrink starts.
    MonsterWidget* none = makeMonster(record(4, 2, 0), {100, 100});
    none->onHitStart(nullptr, HIT_SHRINK, false);
    EXPECT_EQ(none->getRemaining(), -1);
    EXPECT_EQ(none->getImg()->getActionByTag(MonsterWidget::kProcessActionTag), nullptr);
    // Twice as long as a shrink takes, so a completion that came late would show as a hidden
    // picture.
    clock_.stepSeconds(1);
    EXPECT_TRUE(none->getImg()->isVisible());
}
