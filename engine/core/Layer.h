// A full-screen node that holds a screen's content.
#pragma once

#include "engine/core/Node.h"

namespace engine {

/// Content size = design size, position places its bottom-left corner. Touch
/// and key listeners are added to layers through the event module.
class Layer : public Node {
public:
    /// A new, autoreleased layer (null if init fails).
    static Layer* create();

    bool init() override;
    const char* className() const override { return "Layer"; }

protected:
    ~Layer() override;
};

}  // namespace engine
