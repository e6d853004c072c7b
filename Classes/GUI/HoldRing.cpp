/*
 * Turns a button's touches into one held press: a BEGAN touch puts a ring on the button and a
 * timer on the owner, and each tick adds its time and redraws the ring. A hold that ends, early or
 * full, goes through stop(), which clears both.
 */
#include "Classes/GUI/HoldRing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/nodes/DrawNode.h"

using namespace engine;

namespace {
constexpr const char* kTimerKey = "HoldRing.tick";
constexpr int kSteps = 48;
}  // namespace

HoldRing::HoldRing(ui::Widget* button, Node* owner, std::function<void()> action)
    : button_(button), owner_(owner), action_(std::move(action)) {
    button_->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) { onTouch(type); });
}

HoldRing::~HoldRing() = default;

void HoldRing::onTouch(ui::Widget::TouchEventType type) {
    // Moves leave the hold running; other touch events end it, and a BEGAN one then starts again
    // from zero.
    if (type == ui::Widget::TouchEventType::MOVED) return;
    stop();
    if (type != ui::Widget::TouchEventType::BEGAN) return;
    ring_ = DrawNode::create();
    button_->addChild(ring_, 10);
    owner_->schedule([this](float dt) { tick(dt); }, kTimerKey);
}

void HoldRing::tick(float dt) {
    seconds_ += dt;
    if (seconds_ >= kSeconds) {
        // The hold is cleared before the action, which then finds no timer or ring left.
        stop();
        if (action_) action_();
        return;
    }
    // The ring fills clockwise from the top, round the button's face.
    const Size box = button_->getContentSize();
    const Vec2 centre(box.width / 2, box.height / 2);
    const float radius = 0.5f * std::min(box.width, box.height) + 4;
    auto at = [&](int k) {
        // Sine for x and cosine for y put k = 0 at the top and k = 12 of 48 at the right.
        float a = 6.2831853f * static_cast<float>(k) / kSteps;
        return centre + Vec2(std::sin(a), std::cos(a)) * radius;
    };
    ring_->clear();
    const int steps = static_cast<int>(kSteps * progress());
    for (int i = 0; i < steps; ++i)
        ring_->drawSegment(at(i), at(i + 1), 5, Color4F(1.0f, 0.82f, 0.25f, 1.0f));
}

void HoldRing::stop() {
    owner_->unschedule(kTimerKey);
    seconds_ = 0;
    if (ring_) ring_->removeFromParent(true);
    ring_ = nullptr;
}
