// Every row of the tool table against the treatment rules written out by
// hand: which tools do what, listed by behaviour, so that a row that drifts
// (a tool moved to the wrong kind, a flag on the wrong tool) shows by name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "Classes/Entity/ToolTable.h"

namespace {

using Types = std::set<int>;

// One trait of a tool row and the set of types that must have it. The comparison runs both ways: a
// listed type whose row lacks the trait fails, and so does an unlisted type whose row has it. A
// new tool therefore has to join the set of each trait its row carries.
struct Behaviour {
    const char* name;
    std::function<bool(const ToolRow&)> has;
    Types tools;  // exactly these tool types have it
};

TEST(ToolTable, EachBehaviourBelongsToExactlyItsTools) {
    const Behaviour behaviours[] = {
        {"jumps onto the monster and waits for taps",
         [](const ToolRow& r) { return r.action == ToolAction::Place; },
         {ITEM_LIGHT, ITEM_PRESS, ITEM_SPRAY, ITEM_POTION, ITEM_13}},
        {"waits for a shake", [](const ToolRow& r) { return r.action == ToolAction::Shake; }, {ITEM_SHAKE}},
        {"opens the band-aid chooser",
         [](const ToolRow& r) {
             // The action alone would also match the three gauze types, which open a chooser too,
             // so the screen has to be part of the condition.
             return r.action == ToolAction::Chooser && r.screen == ToolScreen::BandAidChooser;
         },
         {ITEM_BANDAID}},
        {"opens the gauze chooser",
         [](const ToolRow& r) {
             return r.action == ToolAction::Chooser && r.screen == ToolScreen::GauzeChooser;
         },
         {ITEM_GAUZE_SCRAPE, ITEM_GAUZE_SCRATCH, ITEM_GAUZE}},
        {"opens the zoom view",
         [](const ToolRow& r) {
             return r.action == ToolAction::OpenView && r.screen == ToolScreen::ZoomView;
         },
         {ITEM_MAGNIFIER}},
        {"opens a germ view",
         [](const ToolRow& r) {
             return r.action == ToolAction::OpenView && r.screen == ToolScreen::BacteriaView;
         },
         {ITEM_MICROSCOPE}},
        {"rubs while dragged",
         [](const ToolRow& r) { return r.action == ToolAction::Rub && r.screen == ToolScreen::None; },
         {ITEM_SMOKE, ITEM_SHOWER, ITEM_WIPE, ITEM_7, ITEM_COTTON, ITEM_OINTMENT, ITEM_QUICK_SPRAY,
          ITEM_ZOOM_SMOKE, ITEM_ZOOM_OINTMENT, ITEM_ZOOM_LOOP, ITEM_ZOOM_SPRAY}},
        {"passes over a monster whose picture is hidden",
         [](const ToolRow& r) { return r.needsShownMonster; },
         {ITEM_WIPE, ITEM_GAUZE_SCRAPE, ITEM_GAUZE_SCRATCH, ITEM_GAUZE}},
        {"shows arrows over its monsters",
         [](const ToolRow& r) { return r.monsterArrows; },
         {ITEM_OINTMENT, ITEM_GAUZE_SCRAPE, ITEM_GAUZE_SCRATCH, ITEM_GAUZE}},
        {"hits at every loop end",
         [](const ToolRow& r) { return r.scoresAtLoopEnd; },
         {ITEM_SMOKE, ITEM_ZOOM_LOOP}},
        {"goes on with a playing hit", [](const ToolRow& r) { return r.rehitsWhilePlaying; }, {ITEM_SMOKE}},
        {"loops its touch sound", [](const ToolRow& r) { return r.loopsTouchSound; }, {ITEM_SMOKE}},
        {"counts its hit when it starts", [](const ToolRow& r) { return r.hitsAtOnce; }, {ITEM_QUICK_SPRAY}},
        {"a tap on a playing hit takes a free hit",
         [](const ToolRow& r) {
             // Two tap values count as taking a free hit. ITEM_13 is listed here and again in the
             // next entry, which leaves FreeHitElseRestart for ITEM_SPRAY and ITEM_POTION.
             return r.tap == ToolTap::FreeHitElseRestart || r.tap == ToolTap::FreeHitElseKeep;
         },
         {ITEM_SPRAY, ITEM_POTION, ITEM_13}},
        {"without a free hit the animation runs on",
         [](const ToolRow& r) { return r.tap == ToolTap::FreeHitElseKeep; },
         {ITEM_13}},
        {"a tap during a tap's hit lets it run",
         [](const ToolRow& r) { return r.tap == ToolTap::KeepIfTapped; },
         {ITEM_LIGHT, ITEM_PRESS}},
        {"beams at the monster",
         [](const ToolRow& r) { return r.effect == ToolHitEffect::Beam; },
         {ITEM_LIGHT}},
        {"squashes the monster",
         [](const ToolRow& r) { return r.effect == ToolHitEffect::Squash; },
         {ITEM_PRESS}},
        {"bounces its arrow for taps", [](const ToolRow& r) { return r.tapArrow; }, {ITEM_PRESS}},
        {"brings water drops", [](const ToolRow& r) { return r.waters; }, {ITEM_SHOWER}},
        {"covers with the chosen band-aid",
         [](const ToolRow& r) { return r.cover == ToolCover::BandAid; },
         {ITEM_BANDAID}},
        {"covers with ointment",
         [](const ToolRow& r) { return r.cover == ToolCover::Ointment; },
         {ITEM_OINTMENT, ITEM_ZOOM_OINTMENT}},
        {"covers with the chosen gauze",
         [](const ToolRow& r) { return r.cover == ToolCover::Gauze; },
         {ITEM_GAUZE_SCRAPE, ITEM_GAUZE_SCRATCH, ITEM_GAUZE}},
        {"fades its monster slowly", [](const ToolRow& r) { return r.fadeSeconds != 0.5f; }, {ITEM_LIGHT}},
        {"wiggles a fading monster", [](const ToolRow& r) { return r.wiggleOnFade; }, {ITEM_SHOWER}},
        {"kills wandering germs", [](const ToolRow& r) { return r.killsGerms; }, {ITEM_ZOOM_SPRAY}},
        {"brings out the scrapes",
         [](const ToolRow& r) { return r.reveals == ToolReveals::Scrapes; },
         {ITEM_POTION}},
        {"brings out the scratches",
         [](const ToolRow& r) { return r.reveals == ToolReveals::Scratches; },
         {ITEM_COTTON}},
        {"belongs to the zoom view's tray",
         [](const ToolRow& r) { return r.inZoomView; },
         {ITEM_ZOOM_SMOKE, ITEM_ZOOM_OINTMENT, ITEM_ZOOM_LOOP, ITEM_ZOOM_SPRAY}},
        {"stays put when the tray pages",
         [](const ToolRow& r) { return r.staysOnPageTurn; },
         {ITEM_MICROSCOPE}},
        {"leaves the tray when finished",
         [](const ToolRow& r) { return r.hidesWhenFinished; },
         {ITEM_MICROSCOPE}},
    };
    // Visits the full grid of traits and types. ITEM_WIPE against the hidden-picture trait, for
    // example, expects true because the set counts it once, while ITEM_SHOWER counts zero and
    // expects false. EXPECT keeps going after a mismatch, so one run lists them all by type number
    // and trait name.
    for (const Behaviour& b : behaviours) {
        for (int type = 0; type < ITEM_TYPE_COUNT; ++type)
            EXPECT_EQ(b.has(toolRow(type)), b.tools.count(type) == 1) << "tool " << type << ": " << b.name;
    }
}

TEST(ToolTable, ValuesOfTheToolsThatHaveThem) {
    // Tool type to the type its row names as prerequisite. A type without an entry must hold -1,
    // which cannot be confused with a type because the loop below starts them at 0.
    const std::map<int, int> prerequisites = {{ITEM_WIPE, ITEM_SHOWER},
                                              {ITEM_GAUZE_SCRAPE, ITEM_POTION},
                                              {ITEM_GAUZE_SCRATCH, ITEM_COTTON},
                                              {ITEM_OINTMENT, ITEM_MICROSCOPE}};
    // ITEM_GAUZE has a tip here but no prerequisite above: its row must hold ITEM_POTION in one
    // field and -1 in the other, so neither field can be derived from the other.
    const std::map<int, int> chooserTips = {
        {ITEM_GAUZE_SCRAPE, ITEM_POTION}, {ITEM_GAUZE_SCRATCH, ITEM_COTTON}, {ITEM_GAUZE, ITEM_POTION}};
    // Offsets as x and y; a type without an entry must have 0 in both. ITEM_PRESS is also a Place
    // tool and is left out, so it must sit at (0, 0).
    const std::map<int, std::pair<float, float>> placed = {
        {ITEM_LIGHT, {0, 160}}, {ITEM_SPRAY, {80, 120}}, {ITEM_POTION, {-90, -90}}, {ITEM_13, {0, 100}}};
    for (int type = 0; type < ITEM_TYPE_COUNT; ++type) {
        const ToolRow& row = toolRow(type);
        // Catches rows stored in the wrong order: the row found under a number has to carry that
        // same number.
        EXPECT_EQ(row.type, type);
        EXPECT_EQ(row.prerequisite, prerequisites.count(type) ? prerequisites.at(type) : -1)
            << "tool " << type;
        EXPECT_EQ(row.chooserTip, chooserTips.count(type) ? chooserTips.at(type) : -1) << "tool " << type;
        const auto offset = placed.count(type) ? placed.at(type) : std::pair<float, float>{0, 0};
        EXPECT_EQ(row.placedX, offset.first) << "tool " << type;
        EXPECT_EQ(row.placedY, offset.second) << "tool " << type;
    }
    // The behaviour list asks just that this fade differs from 0.5; the exact length is pinned
    // here.
    EXPECT_EQ(toolRow(ITEM_LIGHT).fadeSeconds, 6.0f);
}

TEST(ToolTable, HitParticles) {
    // With a 100 x 200 picture: where each burst starts.
    struct Burst {
        const char* file;
        int tag;
        // Expected start in the sample picture's coordinates, with fraction and shift already
        // combined. It may lie outside the picture, such as x = -10, or y = 310 with a height of
        // 200.
        float x, y;
        bool mirrored;
    };
    const std::map<int, Burst> bursts = {
        {ITEM_SMOKE, {"Particles/smoke.plist", 100016, 50, 310, false}},
        {ITEM_ZOOM_SMOKE, {"Particles/smoke.plist", 100016, 50, 310, false}},
        {ITEM_SPRAY, {"Particles/penwu.plist", 100015, -10, 175, false}},
        {ITEM_POTION, {"Particles/penwu.plist", 100017, 120, 150, true}},
        {ITEM_QUICK_SPRAY, {"Particles/penwu.plist", 100019, 0, 190, false}},
        {ITEM_ZOOM_SPRAY, {"Particles/penwu.plist", 100018, -20, 140, false}},
    };
    for (int type = 0; type < ITEM_TYPE_COUNT; ++type) {
        const ToolParticle& p = toolRow(type).particle;
        auto found = bursts.find(type);
        if (found == bursts.end()) {
            EXPECT_EQ(p.file, nullptr) << "tool " << type;
            continue;
        }
        const Burst& want = found->second;
        // ASSERT ends the whole test at a missing file, not just this type's turn, so later types
        // go unreported.
        ASSERT_NE(p.file, nullptr) << "tool " << type;
        EXPECT_STREQ(p.file, want.file) << "tool " << type;
        EXPECT_EQ(p.tag, want.tag) << "tool " << type;
        // fx and fy are fractions of the picture's size, dx and dy fixed shifts on top. With a
        // width of 100, fx = 0.5 and dx = 0 would give 50, as would fx = 0 and dx = 50: the test
        // fixes the sum, not the split.
        EXPECT_EQ(100 * p.fx + p.dx, want.x) << "tool " << type;
        EXPECT_EQ(200 * p.fy + p.dy, want.y) << "tool " << type;
        EXPECT_EQ(p.mirrored, want.mirrored) << "tool " << type;
    }
}

TEST(ToolTable, ANumberThatIsNoToolActsOnNothing) {
    // The number just below the range, the first one past it, and one far out. The cast keeps the
    // braced list to a single element type, which a range for needs.
    for (int type : {-1, static_cast<int>(ITEM_TYPE_COUNT), 1000}) {
        const ToolRow& row = toolRow(type);
        EXPECT_FALSE(isToolType(type));
        // Rub with no screen is also what the real rubbing tools have, so the row alone does not
        // show that a number is unknown; isToolType does.
        EXPECT_EQ(row.action, ToolAction::Rub) << type;
        EXPECT_EQ(row.screen, ToolScreen::None) << type;
        EXPECT_EQ(row.prerequisite, -1) << type;
        EXPECT_EQ(row.particle.file, nullptr) << type;
        EXPECT_FALSE(row.waters || row.killsGerms || row.monsterArrows) << type;
    }
}

}  // namespace
