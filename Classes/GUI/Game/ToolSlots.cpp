/*
 * Climbs the parent chain, starting above the node itself, until a dynamic_cast finds a tray.
 */
#include "Classes/GUI/Game/ToolSlots.h"

#include "engine/core/Node.h"

ToolSlots* ToolSlots::above(const engine::Node* node) {
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* slots = dynamic_cast<ToolSlots*>(n)) return slots;
    return nullptr;
}
