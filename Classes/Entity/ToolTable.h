// How every tool type acts, one row per EGameItemType: what it does to a
// monster its trigger area covers, what it needs first, its hints, its hit
// and what its monsters show. The tools, their monsters, both trays and the
// content check read their special cases here, never from the type number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Classes/Entity/GameEnums.h"

/// What a tool does once its trigger area covers a monster with hits left.
enum class ToolAction : uint8_t {
    Rub,       ///< hits while dragged over the monster, once per hit animation
    Place,     ///< jumps onto the monster and waits there for taps
    Shake,     ///< jumps onto the monster and waits for the device to be shaken
    Chooser,   ///< waits at the monster while the child picks a picture
    OpenView,  ///< flies to its marker and opens a side view
};

/// The side screen a Chooser or OpenView tool asks for.
enum class ToolScreen : uint8_t { None, BandAidChooser, GauzeChooser, ZoomView, BacteriaView };

/// A tap on a placed tool whose animation is still playing.
enum class ToolTap : uint8_t {
    Restart,             ///< the animation stops and the hit starts again
    KeepIfTapped,        ///< during the hit of a tap the animation runs on; else Restart
    FreeHitElseRestart,  ///< a monster needing 2 or more loses one at once; else Restart
    FreeHitElseKeep,     ///< a monster needing 2 or more loses one at once; else it runs on
};

/// What a hit does to the monster's picture besides its process.
enum class ToolHitEffect : uint8_t {
    None,
    Beam,    ///< a fresh armature each time, its own looping sound, the monster fades over 5 s
    Squash,  ///< the monster's picture shrinks to nothing over 0.2 s
};

/// The picture a covering process lays over the monster.
enum class ToolCover : uint8_t { None, BandAid, Ointment, Gauze };

/// The hidden monsters a finished monster of the tool brings out.
enum class ToolReveals : uint8_t { None, Scrapes, Scratches };

/// The particles a hit sprays from the tool picture. Position, with the
/// picture's content size w x h: (w * fx + dx, h * fy + dy).
struct ToolParticle {
    const char* file = nullptr;  ///< null: none
    int tag = 0;
    float fx = 0, fy = 0, dx = 0, dy = 0;
    bool mirrored = false;
};

struct ToolRow {
    EGameItemType type = ITEM_TYPE_COUNT;
    ToolAction action = ToolAction::Rub;
    ToolScreen screen = ToolScreen::None;
    /// The tool that must be finished before this one works, or -1.
    int prerequisite = -1;
    /// Place: where the tool sits beyond the item's "ConfigPos".
    float placedX = 0, placedY = 0;
    /// Chooser: the tool whose hint the player's tipItemIndex names meanwhile, or -1.
    int chooserTip = -1;
    /// Acts only on monsters whose picture is showing.
    bool needsShownMonster = false;
    /// Its monsters get bouncing arrows while it is held (once its prerequisite is done).
    bool monsterArrows = false;
    /// Rub: a hit counts at every loop end of the hit movement, not only at its end.
    bool scoresAtLoopEnd = false;
    /// Rub: a drag step while the hit plays goes on with it (other tools wait for it).
    bool rehitsWhilePlaying = false;
    /// The touch sound loops while the tool is held.
    bool loopsTouchSound = false;
    /// The hit counts at once, when it starts, not when its animation ends.
    bool hitsAtOnce = false;
    ToolTap tap = ToolTap::Restart;
    ToolHitEffect effect = ToolHitEffect::None;
    /// Place: its arrow sits beside the picture and bounces while it waits for a tap.
    bool tapArrow = false;
    /// The shower: water drops come where it touches, it hisses while held and
    /// the patient cheers at every monster it finishes.
    bool waters = false;
    ToolParticle particle;
    ToolCover cover = ToolCover::None;
    /// Seconds of a fading process.
    float fadeSeconds = 0.5f;
    /// A fading process wiggles the monster as it fades.
    bool wiggleOnFade = false;
    /// The zoom spray: its monsters are wandering germs whose animation fades,
    /// and they die with their own sound.
    bool killsGerms = false;
    ToolReveals reveals = ToolReveals::None;
    /// A tool of the zoom view's tray: it hides its hint there.
    bool inZoomView = false;
    /// Stays where it is when the tray pages.
    bool staysOnPageTurn = false;
    /// Finished, it leaves the tray instead of showing its star.
    bool hidesWhenFinished = false;
};

namespace tooltable {

constexpr ToolParticle kSmoke{"Particles/smoke.plist", 100016, 0.5f, 1.0f, 0, 110, false};

inline constexpr std::array<ToolRow, ITEM_TYPE_COUNT> kRows{{
    {.type = ITEM_LIGHT,
     .action = ToolAction::Place,
     .placedY = 160,
     .tap = ToolTap::KeepIfTapped,
     .effect = ToolHitEffect::Beam,
     .fadeSeconds = 6.0f},
    {.type = ITEM_SMOKE,
     .scoresAtLoopEnd = true,
     .rehitsWhilePlaying = true,
     .loopsTouchSound = true,
     .particle = kSmoke},
    {.type = ITEM_PRESS,
     .action = ToolAction::Place,
     .tap = ToolTap::KeepIfTapped,
     .effect = ToolHitEffect::Squash,
     .tapArrow = true},
    {.type = ITEM_BANDAID,
     .action = ToolAction::Chooser,
     .screen = ToolScreen::BandAidChooser,
     .cover = ToolCover::BandAid},
    {.type = ITEM_SPRAY,
     .action = ToolAction::Place,
     .placedX = 80,
     .placedY = 120,
     .tap = ToolTap::FreeHitElseRestart,
     .particle = {"Particles/penwu.plist", 100015, 0.5f, 0.5f, -60, 75, false}},
    {.type = ITEM_SHOWER, .waters = true, .wiggleOnFade = true},
    {.type = ITEM_WIPE, .prerequisite = ITEM_SHOWER, .needsShownMonster = true},
    {.type = ITEM_7},
    {.type = ITEM_SHAKE, .action = ToolAction::Shake},
    {.type = ITEM_POTION,
     .action = ToolAction::Place,
     .placedX = -90,
     .placedY = -90,
     .tap = ToolTap::FreeHitElseRestart,
     .particle = {"Particles/penwu.plist", 100017, 0.5f, 1.0f, 70, -50, true},
     .reveals = ToolReveals::Scrapes},
    {.type = ITEM_COTTON, .reveals = ToolReveals::Scratches},
    {.type = ITEM_OINTMENT,
     .prerequisite = ITEM_MICROSCOPE,
     .monsterArrows = true,
     .cover = ToolCover::Ointment},
    {.type = ITEM_QUICK_SPRAY,
     .hitsAtOnce = true,
     .particle = {"Particles/penwu.plist", 100019, 0.5f, 0.5f, -50, 90, false}},
    {.type = ITEM_13, .action = ToolAction::Place, .placedY = 100, .tap = ToolTap::FreeHitElseKeep},
    {.type = ITEM_GAUZE_SCRAPE,
     .action = ToolAction::Chooser,
     .screen = ToolScreen::GauzeChooser,
     .prerequisite = ITEM_POTION,
     .chooserTip = ITEM_POTION,
     .needsShownMonster = true,
     .monsterArrows = true,
     .cover = ToolCover::Gauze},
    {.type = ITEM_GAUZE_SCRATCH,
     .action = ToolAction::Chooser,
     .screen = ToolScreen::GauzeChooser,
     .prerequisite = ITEM_COTTON,
     .chooserTip = ITEM_COTTON,
     .needsShownMonster = true,
     .monsterArrows = true,
     .cover = ToolCover::Gauze},
    {.type = ITEM_GAUZE,
     .action = ToolAction::Chooser,
     .screen = ToolScreen::GauzeChooser,
     .chooserTip = ITEM_POTION,
     .needsShownMonster = true,
     .monsterArrows = true,
     .cover = ToolCover::Gauze},
    {.type = ITEM_MAGNIFIER, .action = ToolAction::OpenView, .screen = ToolScreen::ZoomView},
    {.type = ITEM_MICROSCOPE,
     .action = ToolAction::OpenView,
     .screen = ToolScreen::BacteriaView,
     .staysOnPageTurn = true,
     .hidesWhenFinished = true},
    {.type = ITEM_ZOOM_SMOKE, .particle = kSmoke, .inZoomView = true},
    {.type = ITEM_ZOOM_OINTMENT, .cover = ToolCover::Ointment, .inZoomView = true},
    {.type = ITEM_ZOOM_LOOP, .scoresAtLoopEnd = true, .inZoomView = true},
    {.type = ITEM_ZOOM_SPRAY,
     .particle = {"Particles/penwu.plist", 100018, 0.5f, 1.0f, -70, -60, false},
     .killsGerms = true,
     .inZoomView = true},
}};

constexpr bool rowsInTypeOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].type != static_cast<int>(i)) return false;
    return true;
}
static_assert(rowsInTypeOrder(), "one row per tool type, in type order");

/// A number that is no tool type: it acts like a plain tool that never hits.
inline constexpr ToolRow kNoTool{};

}  // namespace tooltable

constexpr bool isToolType(int type) { return type >= 0 && type < ITEM_TYPE_COUNT; }

/// The row of `type`; a number that is no tool type gets a row that does nothing special.
constexpr const ToolRow& toolRow(int type) {
    return isToolType(type) ? tooltable::kRows[static_cast<std::size_t>(type)] : tooltable::kNoTool;
}
