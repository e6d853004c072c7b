// The tray of the form a monster sits in, as the monster reaches the tool
// that hit it: by slot, through the form above it. A monster keeps no
// pointer to a tool, so one taken off the screen, or left over from a form
// that closed, reaches no tool at all.
#pragma once

namespace engine {
class Node;
}

class ItemWidget;
class MonsterWidget;

class ToolSlots {
public:
    /// The nearest form above `node` that has a tray, or null.
    static ToolSlots* above(const engine::Node* node);

    /// The slot `tool` sits in on this tray, or -1 when it is none of its tools.
    virtual int slotOf(const ItemWidget* tool) const = 0;
    /// The type of the tool in `slot`.
    virtual int typeInSlot(int slot) const = 0;
    /// The tap of the tool in `slot` is over (ItemWidget::TargetEnd).
    virtual void endTarget(int slot) = 0;
    /// `monster` is finished: the tool in `slot` takes it away (ItemWidget::removeHitMonster).
    virtual void removeMonster(int slot, MonsterWidget* monster) = 0;

protected:
    ToolSlots() = default;
    ToolSlots(const ToolSlots&) = default;
    ToolSlots& operator=(const ToolSlots&) = default;
    ~ToolSlots() = default;
};
