/*
 * Plots easing curves in a three-column grid by running real actions rather than evaluating
 * formulas. init() gives each cell a frame, a label and a bare probe node whose move is wrapped in
 * that cell's ease. update() then reads the probes' heights frame by frame and joins successive
 * samples with segments in one shared draw node. Nothing clears those segments, so the curves are
 * complete once a second has passed.
 */
#include "app/demos/EasingDemo.h"

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"

namespace demos {

namespace {

using engine::ActionInterval;

constexpr float kCellW = 200;
constexpr float kCellH = 150;
constexpr float kPlotW = 160;
constexpr float kPlotH = 90;
constexpr float kMove = 1.0f;  // seconds

// wrap takes a fresh move and returns the action to run, which may be the move itself, as in the
// linear entry.
struct Ease {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
};

// Built on the first call and shared afterwards. List order sets the layout: entry 4 lands in
// column 1, row 1.
const std::vector<Ease>& eases() {
    static const std::vector<Ease> list = {
        {"linear", [](ActionInterval* a) { return a; }},
        {"in 2", [](ActionInterval* a) { return engine::EaseIn::create(a, 2); }},
        {"out 2", [](ActionInterval* a) { return engine::EaseOut::create(a, 2); }},
        {"in-out 3", [](ActionInterval* a) { return engine::EaseInOut::create(a, 3); }},
        {"sine in-out", [](ActionInterval* a) { return engine::EaseSineInOut::create(a); }},
        {"exponential in", [](ActionInterval* a) { return engine::EaseExponentialIn::create(a); }},
        {"exponential out", [](ActionInterval* a) { return engine::EaseExponentialOut::create(a); }},
        {"back in", [](ActionInterval* a) { return engine::EaseBackIn::create(a); }},
        {"back out", [](ActionInterval* a) { return engine::EaseBackOut::create(a); }},
        {"back in-out", [](ActionInterval* a) { return engine::EaseBackInOut::create(a); }},
        {"bounce in", [](ActionInterval* a) { return engine::EaseBounceIn::create(a); }},
        {"bounce out", [](ActionInterval* a) { return engine::EaseBounceOut::create(a); }},
        {"elastic in", [](ActionInterval* a) { return engine::EaseElasticIn::create(a); }},
        {"elastic out", [](ActionInterval* a) { return engine::EaseElasticOut::create(a); }},
        {"elastic out 0.6", [](ActionInterval* a) { return engine::EaseElasticOut::create(a, 0.6f); }},
    };
    return list;
}

}  // namespace

EasingDemo* EasingDemo::create() { return make<EasingDemo>(); }

bool EasingDemo::init() {
    if (!DemoScene::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(250, 248, 240, 255)));
    auto* frames = engine::DrawNode::create();
    addChild(frames);
    plot_ = engine::DrawNode::create();
    addChild(plot_);

    const engine::Color4F grid(0.8f, 0.8f, 0.8f, 1);
    int i = 0;
    for (const Ease& ease : eases()) {
        int column = i % 3, row = i / 3;
        float x = 20 + static_cast<float>(column) * kCellW;
        // Rows fill downward from 900, and row + 1 gives the cell's bottom edge: row 0 starts at
        // 750, so its plot runs from 780 to 870.
        float y = 900 - static_cast<float>(row + 1) * kCellH;
        engine::Vec2 origin(x + 20, y + 30);
        frames->drawRect(origin, origin + engine::Vec2(kPlotW, kPlotH), grid);
        auto* label = engine::Label::create(ease.name, 16);
        label->setColor(engine::Color3B(60, 60, 60));
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(origin + engine::Vec2(0, -24));
        addChild(label);

        // The probe is what the action moves; its height is the eased progress.
        auto* probe = engine::Node::create();
        addChild(probe);
        // The probe starts at y 0, not at the cell's origin, so its height is the bare progress
        // times kPlotH. An ease that overshoots carries its curve outside the frame.
        probe->runAction(ease.wrap(engine::MoveBy::create(kMove, engine::Vec2(0, kPlotH))));
        // With last set to the origin, the first segment has no length instead of coming in from
        // (0, 0).
        curves_.push_back({probe, origin, origin});
        ++i;
    }
    auto* title = engine::Label::create("easing: progress against time, one second each", 20);
    title->setColor(engine::Color3B(30, 30, 30));
    title->setPosition(engine::Vec2(320, 930));
    addChild(title);
    scheduleUpdate();
    return true;
}

// The small tolerance admits the sample at the full second even if summing the frame times rounds
// to slightly more than 1.
void EasingDemo::update(float dt) {
    // Actions step after per-frame updates: a probe shows where its action
    // was at the start of this frame.
    if (elapsed_ <= kMove + 1e-4f) {
        for (Curve& c : curves_) {
            // Half a second into the linear cell this gives a point 80 right of the origin and 45
            // above it.
            engine::Vec2 p(c.origin.x + elapsed_ / kMove * kPlotW, c.origin.y + c.probe->getPositionY());
            plot_->drawSegment(c.last, p, 1.5f, engine::Color4F(0.85f, 0.2f, 0.35f, 1));
            c.last = p;
        }
    }
    // Advanced after plotting, so that the time matches the probe positions just read.
    elapsed_ += dt;
}

}  // namespace demos
