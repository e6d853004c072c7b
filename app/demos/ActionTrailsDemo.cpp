/*
 * Shows five timed actions as rows of moving squares and keeps a faint print of each square along
 * its path. init() places the render texture beneath the squares, starts one action per row and
 * schedules stamp(), which draws the squares into the texture at intervals. The texture has to
 * exist before the first stamp.
 */
#include "app/demos/ActionTrailsDemo.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/RenderTexture.h"

namespace demos {

namespace {

using engine::Vec2;

constexpr float kRowH = 150;
constexpr float kSide = 40;

struct Row {
    const char* name;
    engine::Color3B color;
    // A function instead of a finished action, so no engine object is created until init() calls
    // it. The lambdas in the table must capture nothing to convert to this pointer.
    engine::FiniteTimeAction* (*action)();
};

const Row kRows[] = {
    {"move by, back out",
     {230, 90, 90},
     []() -> engine::FiniteTimeAction* {
         return engine::EaseBackOut::create(engine::MoveBy::create(2, Vec2(420, 0)));
     }},
    {"jump by, three jumps",
     {240, 160, 60},
     []() -> engine::FiniteTimeAction* { return engine::JumpBy::create(2, Vec2(420, 0), 70, 3); }},
    {"spawn: move, rotate, scale",
     {80, 170, 90},
     []() -> engine::FiniteTimeAction* {
         return engine::Spawn::create(engine::MoveBy::create(2, Vec2(420, 0)),
                                      engine::RotateBy::create(2, 270), engine::ScaleTo::create(2, 0.4f));
     }},
    {"sequence: move, tint, fade out",
     {70, 120, 220},
     []() -> engine::FiniteTimeAction* {
         // The two moves add up to 420, the same distance as in the other rows; the tint and the
         // fade run during the second one.
         return engine::Sequence::create(
             engine::MoveBy::create(1, Vec2(240, 0)),
             engine::Spawn::create(engine::MoveBy::create(1, Vec2(180, 0)),
                                   engine::TintTo::create(1, 250, 60, 200), engine::FadeOut::create(1)));
     }},
    {"repeat 4: up and down, sine",
     {150, 90, 200},
     []() -> engine::FiniteTimeAction* {
         // One round goes 52 + 53 = 105 to the right in half a second and returns to its starting
         // height, so four rounds cover 420 in two seconds.
         auto* up = engine::EaseSineInOut::create(engine::MoveBy::create(0.25f, Vec2(52, 60)));
         auto* down = engine::EaseSineInOut::create(engine::MoveBy::create(0.25f, Vec2(53, -60)));
         return engine::Repeat::create(engine::Sequence::create(up, down), 4);
     }},
};

}  // namespace

ActionTrailsDemo* ActionTrailsDemo::create() { return make<ActionTrailsDemo>(); }

bool ActionTrailsDemo::init() {
    if (!DemoScene::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(248, 246, 238, 255)));
    trails_ = engine::RenderTexture::create(640, 960);
    if (!trails_) return false;
    trails_->setPosition(Vec2(320, 480));
    addChild(trails_);

    // Rows are centred at 820, 670, 520, 370 and 220, going down by kRowH each time.
    float y = 960 - 140;
    for (const Row& row : kRows) {
        auto* label = engine::Label::create(row.name, 18);
        label->setColor(engine::Color3B(50, 50, 50));
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(40, y + 50));
        addChild(label);

        auto* actor = engine::LayerColor::create(engine::Color4B(row.color.r, row.color.g, row.color.b, 255),
                                                 kSide, kSide);
        // Makes the anchor set next count, so the position is the square's centre and not its
        // corner.
        actor->setIgnoreAnchorPointForPosition(false);
        actor->setAnchorPoint(Vec2(0.5f, 0.5f));
        actor->setPosition(Vec2(80, y));
        // One level above the texture, so the live square is drawn over its own trail.
        addChild(actor, 1);
        actor->runAction(row.action());
        actors_.push_back(actor);
        y -= kRowH;
    }
    auto* title = engine::Label::create("actions: a trail every 0.1 s", 22);
    title->setColor(engine::Color3B(30, 30, 30));
    title->setPosition(Vec2(320, 925));
    addChild(title);
    schedule([this](float) { stamp(); }, 0.1f, "stamp");
    // Prints the starting positions at once; the scheduled stamps come only after time has passed.
    stamp();
    return true;
}

void ActionTrailsDemo::stamp() {
    trails_->begin();
    for (engine::Node* actor : actors_) {
        // The print is made at a third of the current opacity, so 255 gives 85 and a fading square
        // leaves ever weaker marks. The old value is put back afterwards, because the live square
        // and its fade action use the same field.
        uint8_t opacity = actor->getOpacity();
        actor->setOpacity(static_cast<uint8_t>(opacity / 3));
        trails_->render(actor);
        actor->setOpacity(opacity);
    }
    trails_->end();
}

}  // namespace demos
