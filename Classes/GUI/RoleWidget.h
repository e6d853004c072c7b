// One card of the role carousel with the place it rests at between turns.
#pragma once

#include "engine/base/Vec2.h"

namespace engine::ui {
class Widget;
}

class RoleWidget {
public:
    /// Stores the card; with `takePosition` its present position becomes the rest position.
    void setWidget(engine::ui::Widget* widget, bool takePosition);
    void setInitialPos(const engine::Vec2& position) { initialPos_ = position; }
    /// The card (not owned), or null before setWidget.
    engine::ui::Widget* widget() const { return widget_; }
    const engine::Vec2& getInitialPos() const { return initialPos_; }
    /// Puts the card back on its rest position at once.
    void GoInitialPos();

private:
    engine::ui::Widget* widget_ = nullptr;  // not owned: a node of the form's layout
    engine::Vec2 initialPos_;
};
