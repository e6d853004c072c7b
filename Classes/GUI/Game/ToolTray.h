// The tool tray of a treatment screen (the hand's and the zoom view's): one
// tool slot per tool type, the tool touched last, and the hint picture that
// wiggles while a tool is held. The screen derives from it next to Form; its
// monsters reach their tools through it (ToolSlots).
#pragma once

#include <array>

#include "Classes/Entity/GameEnums.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/ToolSlots.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ImageView;
}
}  // namespace engine

class Item;

class ToolTray : public ToolSlots {
public:
    using Tools = std::array<ItemWidget, ITEM_TYPE_COUNT>;

    /// Tag of the tip picture's wiggle.
    static constexpr int kTipWiggleTag = 4101;

    /// The slot of `type`; null for a number that is no tool type.
    ItemWidget* getTool(int type);
    /// The tool touched last, or null.
    ItemWidget* getCurrentTool() const { return currentTool; }
    /// The hint of the held tool ("Image_tips"), or null.
    engine::ui::ImageView* getTipPicture() const { return tipPicture; }

    // ToolSlots: a slot is the tool type.
    int slotOf(const ItemWidget* tool) const override;
    int typeInSlot(int slot) const override { return slot; }
    void endTarget(int slot) override;
    void removeMonster(int slot, MonsterWidget* monster) override;

    /// The game leaves for the decoration stage from a screen over this one:
    /// this screen keeps what it hands on now (the hand keeps its water drops).
    virtual void keepForDecoration() {}

protected:
    ToolTray() = default;

    /// The tray picture of `item` on `layout` (z-order 2) at `place` (x
    /// stretched with the window, raised by half its height), tagged with the
    /// tool type and touched through `onTouch`; the slot is set up with it.
    ItemWidget* placeTool(engine::Node* layout, const Item& item, const engine::Vec2& place,
                          const engine::Vec2& starOffset, EGameMonsterScene scene,
                          engine::ui::Widget::TouchCallback onTouch);
    /// The set-up slot a touched tray picture belongs to (its tag), or null.
    ItemWidget* touchedTool(engine::Ref* sender);
    /// `tool` becomes the current tool and its pictures rise above the other tools'.
    void makeCurrent(ItemWidget& tool);
    /// A touch on the current tool while it sits on its monster: its target handlers.
    void routeTargetTouch(engine::ui::Widget::TouchEventType type);
    /// The current tool's hint shows and wiggles for ever; hideTip stops it.
    void showTip();
    void hideTip();

    Tools tools;
    ItemWidget* currentTool = nullptr;            // not owned: one of tools
    engine::ui::ImageView* tipPicture = nullptr;  // not owned: a widget of the screen's layout
};
