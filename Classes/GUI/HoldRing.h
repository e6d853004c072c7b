// A button that acts only when held: while a finger stays on it a ring fills
// round it, and after kSeconds the action runs; lifted or slid off sooner,
// nothing happens. For the grown-ups' corners a child's quick tap must not open.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class DrawNode;
}

class HoldRing : public engine::Ref {
public:
    static constexpr float kSeconds = 2.0f;

    /// Listens to `button`'s touches; `action` runs once per full hold. The
    /// ring lives on the button and its timer on `owner` (both not owned).
    HoldRing(engine::ui::Widget* button, engine::Node* owner, std::function<void()> action);
    ~HoldRing() override;

    /// The part of the hold done, 0..1 (0 when not held).
    float progress() const { return seconds_ / kSeconds; }

private:
    void onTouch(engine::ui::Widget::TouchEventType type);
    void tick(float dt);
    void stop();

    engine::ui::Widget* button_;  // not owned
    engine::Node* owner_;         // not owned: the form the timer runs on
    std::function<void()> action_;
    engine::DrawNode* ring_ = nullptr;  // not owned: a child of the button while held
    float seconds_ = 0;
};
