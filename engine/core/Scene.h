// The root of what is on screen.
#pragma once

#include "engine/core/Node.h"

namespace engine {

/// A full-screen node: its content size is the design size and its position
/// places its bottom-left corner. Subclass it for the screens of a game.
class Scene : public Node {
public:
    /// A new, autoreleased scene (null if init fails).
    static Scene* create();

    /// Sets the content size to the Director's design size.
    bool init() override;
    const char* className() const override { return "Scene"; }
    Scene* getScene() const override;

protected:
    ~Scene() override;
};

}  // namespace engine
