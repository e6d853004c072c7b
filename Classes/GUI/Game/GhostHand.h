// Help for a child who waits: a pale hand carries a see-through copy of the
// next useful tool from its tray slot to its blemish, again and again, until
// the child touches the screen.
#pragma once

#include <cstdint>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
namespace ui {
class ImageView;
}
}  // namespace engine

class ItemWidget;
class MonsterWidget;

class GhostHand {
public:
    /// Seconds without a touch before the hand comes.
    static constexpr float kIdleSeconds = 6.0f;
    /// Seconds of one trip from the tray to the blemish.
    static constexpr float kTripSeconds = 1.4f;

    /// Starts the trips of `tool` from its slot to `target` on `layer`; a
    /// trip already running is replaced.
    void play(engine::Node& layer, const ItemWidget& tool, const MonsterWidget& target);
    /// The tool is on another page of the tray: the hand shows the way to
    /// the page arrow `button` instead, pressing it again and again. The
    /// tray stays where the child left it, so no tap of the child's lands
    /// on a page it did not choose.
    void pointAtPage(engine::Node& layer, const ItemWidget& tool, const engine::Node& button);
    /// Takes the hand away at once.
    void stop();
    bool isShowing() const { return hand_ != nullptr; }
    /// The hand's and the tool copy's pictures while showing, for tests.
    engine::ui::ImageView* getHand() const { return hand_; }
    engine::ui::ImageView* getTool() const { return tool_; }
    int getToolType() const { return toolType_; }
    bool isPointingAtPage() const { return isShowing() && !tool_; }

private:
    /// Adds `picture` to `layer` and sends it from `from` to `to` for good.
    static void travel(engine::Node& layer, engine::ui::ImageView& picture, engine::Vec2 from,
                       engine::Vec2 to, uint8_t opacity);

    engine::ui::ImageView* hand_ = nullptr;  // not owned: a child of the layer
    engine::ui::ImageView* tool_ = nullptr;  // not owned: a child of the layer
    int toolType_ = -1;
};
