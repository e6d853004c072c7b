// The steps a blemish still needs, as small tool pictures beside it: a
// scrape that wants the potion and then a gauze shows both, so a child sees
// it is not finished when the first tool is done.
#pragma once

#include <array>
#include <cstdint>

#include "Classes/Entity/GameEnums.h"

class ItemWidget;
class MonsterWidget;

class StepPictures {
public:
    /// Tag of the node holding a monster's step pictures.
    static constexpr int kTag = 7301;
    /// At most this many steps are shown beside one blemish.
    static constexpr int kMaxSteps = 2;

    /// Brings the pictures beside every monster of `tools` up to date;
    /// cheap when nothing changed since the last call.
    void refresh(std::array<ItemWidget, ITEM_TYPE_COUNT>& tools);

    /// The tool types shown beside `monster`, next step first; -1 past the last.
    static std::array<int, kMaxSteps> shownBeside(const MonsterWidget& monster);

private:
    /// Replaces `monster`'s pictures by `steps` (count entries).
    static void show(MonsterWidget& monster, const std::array<const ItemWidget*, kMaxSteps>& steps,
                     int count);
    static void hide(MonsterWidget& monster);
    /// A number that changes whenever a step picture would.
    static uint64_t stateOf(std::array<ItemWidget, ITEM_TYPE_COUNT>& tools);

    uint64_t state_ = 0;
    bool shown_ = false;
};
