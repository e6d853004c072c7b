/*
 * Sends touches through the EventDispatcher and compares what the widgets' listeners report with
 * the expected phases. The fixture builds a panel with one button, and each button made by its
 * helper writes lines such as "Button_ok BEGAN" into a shared list. The tests cover the phases a
 * finger can cause, the highlight, which of two overlapping widgets gets the touch, and widgets
 * that leave or enter the scene. Nothing is drawn, so no GL context is set up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/HeadlessDirector.h"

namespace engine::ui {
namespace {

// Turns a phase into the word used in the expected lists. The final return serves values outside
// the four cases.
const char* name(Widget::TouchEventType t) {
    switch (t) {
        case Widget::TouchEventType::BEGAN:
            return "BEGAN";
        case Widget::TouchEventType::MOVED:
            return "MOVED";
        case Widget::TouchEventType::ENDED:
            return "ENDED";
        case Widget::TouchEventType::CANCELED:
            return "CANCELED";
    }
    return "?";
}

// A scene with a panel at (100, 100) holding a 100 x 50 button centred at
// (50, 25) of the panel: the button covers world (100..200, 100..150).
class WidgetTouchTest : public ::testing::Test {
public:
    // Public, because the table test calls SetUp() and TearDown() again for each case, and its
    // setup functions reach into panel, button and events from outside the class.
    void SetUp() override {
        panel = Layout::create();
        panel->setContentSize(Size(300, 300));
        panel->setPosition(Vec2(100, 100));
        button = makeButton("Button_ok", Vec2(50, 25), events);
        panel->addChild(button);
        hd.scene()->addChild(panel);
        hd.step();
    }
    // Drops the dispatcher with everything registered on it, so the next test starts with a new
    // one.
    void TearDown() override { EventDispatcher::destroyInstance(); }

    // The listener keeps a reference to `log`, so the list must live as long as the button can be
    // touched. The name is copied into the listener, since the argument may be a temporary.
    static Button* makeButton(const std::string& buttonName, Vec2 position, std::vector<std::string>& log) {
        Button* b = Button::create();
        b->setName(buttonName);
        // These buttons have no picture. Unless the picture's size is ignored, the 100 x 50 set
        // next would not count.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(100, 50));
        b->setPosition(position);
        b->addTouchEventListener([&log, buttonName](Ref*, Widget::TouchEventType t) {
            log.push_back(buttonName + " " + name(t));
        });
        return b;
    }

    EventDispatcher* input() { return EventDispatcher::getInstance(); }

    test::HeadlessDirector hd;
    // Plain pointers: the scene owns the panel and the panel owns the button. They are valid only
    // while both hang in the tree.
    Layout* panel = nullptr;
    Button* button = nullptr;
    std::vector<std::string> events;
};

// One row of the table: `setup` changes the freshly built scene, `touch` is then played step by
// step, and `expected` must equal the whole list of events, so an extra phase fails as well.
struct TouchCase {
    const char* what;
    std::function<void(WidgetTouchTest&)> setup;
    // Steps: 'b' began, 'm' moved, 'e' ended, 'c' cancelled, each at a point.
    std::vector<std::pair<char, Vec2>> touch;
    std::vector<std::string> expected;
};

// The button's centre: panel (100, 100) plus (50, 25).
const Vec2 kInside(150, 125);
// 50 beyond the button's right edge at x 200, yet still inside the 300 wide panel.
const Vec2 kOutside(250, 125);

TEST_F(WidgetTouchTest, PhasesFollowTheFingerAndTheWidgetsState) {
    auto none = [](WidgetTouchTest&) {};
    const TouchCase cases[] = {
        {"tap inside", none, {{'b', kInside}, {'e', kInside}}, {"Button_ok BEGAN", "Button_ok ENDED"}},
        {"tap on the edge counts",
         none,
         {{'b', Vec2(100, 100)}, {'e', Vec2(200, 150)}},
         {"Button_ok BEGAN", "Button_ok ENDED"}},
        {"lifted outside",
         none,
         {{'b', kInside}, {'m', kOutside}, {'e', kOutside}},
         {"Button_ok BEGAN", "Button_ok MOVED", "Button_ok CANCELED"}},
        {"slides off and back",
         none,
         {{'b', kInside}, {'m', kOutside}, {'m', kInside}, {'e', kInside}},
         {"Button_ok BEGAN", "Button_ok MOVED", "Button_ok MOVED", "Button_ok ENDED"}},
        {"taken away", none, {{'b', kInside}, {'c', kInside}}, {"Button_ok BEGAN", "Button_ok CANCELED"}},
        {"begins outside", none, {{'b', kOutside}, {'m', kInside}, {'e', kInside}}, {}},
        {"disabled",
         [](WidgetTouchTest& t) { t.button->setEnabled(false); },
         {{'b', kInside}, {'e', kInside}},
         {}},
        {"not touch-enabled",
         [](WidgetTouchTest& t) { t.button->setTouchEnabled(false); },
         {{'b', kInside}, {'e', kInside}},
         {}},
        {"hidden parent",
         [](WidgetTouchTest& t) { t.panel->setVisible(false); },
         {{'b', kInside}, {'e', kInside}},
         {}},
        {"disabled parent widget",
         [](WidgetTouchTest& t) { t.panel->setEnabled(false); },
         {{'b', kInside}, {'e', kInside}},
         {}},
        {"hidden by its own BEGAN handler still ends",
         [](WidgetTouchTest& t) {
             // The pointers are copied into the handler, because it runs after this setup function
             // has returned. Setting it replaces the listener from makeButton; otherwise each
             // phase would be logged twice.
             Button* b = t.button;
             std::vector<std::string>* log = &t.events;
             b->addTouchEventListener([b, log](Ref*, Widget::TouchEventType type) {
                 log->push_back(std::string("Button_ok ") + name(type));
                 // A widget that has taken a touch keeps it until the finger lifts, even though a
                 // hidden one would not get a new touch.
                 if (type == Widget::TouchEventType::BEGAN) b->setVisible(false);
             });
         },
         {{'b', kInside}, {'m', kInside}, {'e', kInside}},
         {"Button_ok BEGAN", "Button_ok MOVED", "Button_ok ENDED"}},
        {"outside a clipping parent",
         [](WidgetTouchTest& t) {
             t.panel->setContentSize(Size(80, 300));  // clips the button at world x = 180
             t.panel->setClippingEnabled(true);
         },
         {{'b', Vec2(190, 125)}, {'e', Vec2(190, 125)}},
         {}},
        {"inside a clipping parent",
         [](WidgetTouchTest& t) {
             // The panel now ends at x 180. The touch at 170 is on the visible part of the button,
             // while 190 in the case before is on the part cut off.
             t.panel->setContentSize(Size(80, 300));
             t.panel->setClippingEnabled(true);
         },
         {{'b', Vec2(170, 125)}, {'e', Vec2(170, 125)}},
         {"Button_ok BEGAN", "Button_ok ENDED"}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the scene for each case. The old panel has to leave the scene before SetUp()
        // overwrites the pointer, or its button would still lie under the same points and could
        // take the touch.
        TearDown();
        panel->removeFromParent();
        events.clear();
        SetUp();
        c.setup(*this);
        for (auto [phase, point] : c.touch) {
            if (phase == 'b') input()->dispatchTouchBegan(1, point);
            if (phase == 'm') input()->dispatchTouchMoved(1, point);
            if (phase == 'e') input()->dispatchTouchEnded(1, point);
            if (phase == 'c') input()->dispatchTouchCancelled(1, point);
        }
        EXPECT_EQ(events, c.expected);
        // However the touch went, taken or ignored, ended or cancelled, no button may stay
        // highlighted.
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerAndPositionsAreKept) {
    int clicks = 0;
    button->addClickEventListener([&](Ref* sender) {
        // The click hands over the button itself as sender.
        EXPECT_EQ(sender, button);
        ++clicks;
    });
    input()->dispatchTouchBegan(1, kInside);
    EXPECT_TRUE(button->isHighlighted());
    input()->dispatchTouchMoved(1, kOutside);
    // Leaving the button switches the highlight off without ending the touch: coming back switches
    // it on again.
    EXPECT_FALSE(button->isHighlighted());
    input()->dispatchTouchMoved(1, Vec2(160, 130));
    EXPECT_TRUE(button->isHighlighted());
    input()->dispatchTouchEnded(1, Vec2(170, 140));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getTouchBeganPosition(), kInside);
    // The move position is that of the last move, not of the lift at (170, 140), which is kept
    // separately.
    EXPECT_EQ(button->getTouchMovePosition(), Vec2(160, 130));
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(170, 140));
    EXPECT_EQ(clicks, 1);

    // Lifted outside: no click.
    input()->dispatchTouchBegan(2, kInside);
    // No move comes before the lift, so the end point alone must decide that this is no click.
    input()->dispatchTouchEnded(2, kOutside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, TheFrontMostOfTwoOverlappingWidgetsTakesTheTouch) {
    // A second button over the first, shifted right by 50: the overlap is world x 150..200.
    Button* front = makeButton("Button_front", Vec2(100, 25), events);
    // Both buttons have the same z-order here, so the one added later is in front.
    panel->addChild(front);
    hd.step();
    input()->dispatchTouchBegan(1, Vec2(175, 125));
    input()->dispatchTouchEnded(1, Vec2(175, 125));
    EXPECT_EQ(events, (std::vector<std::string>{"Button_front BEGAN", "Button_front ENDED"}));

    // A higher z-order puts the first one in front although it was added first.
    events.clear();
    // Changing the order also changes who is asked first, with no hd.step() in between.
    button->setLocalZOrder(5);
    input()->dispatchTouchBegan(1, Vec2(175, 125));
    input()->dispatchTouchEnded(1, Vec2(175, 125));
    EXPECT_EQ(events, (std::vector<std::string>{"Button_ok BEGAN", "Button_ok ENDED"}));

    // A disabled front widget lets the touch through to the one behind.
    events.clear();
    button->setEnabled(false);
    input()->dispatchTouchBegan(1, Vec2(175, 125));
    input()->dispatchTouchEnded(1, Vec2(175, 125));
    EXPECT_EQ(events, (std::vector<std::string>{"Button_front BEGAN", "Button_front ENDED"}));

    // Without swallowing both hear it, the front one first.
    events.clear();
    button->setEnabled(true);
    // The first button is still in front with z-order 5. It reports first in both phases but no
    // longer keeps the touch from the one behind.
    button->setSwallowTouches(false);
    input()->dispatchTouchBegan(1, Vec2(175, 125));
    input()->dispatchTouchEnded(1, Vec2(175, 125));
    EXPECT_EQ(events, (std::vector<std::string>{"Button_ok BEGAN", "Button_front BEGAN", "Button_ok ENDED",
                                                "Button_front ENDED"}));
}

// Removing a widget from inside its own handler must not break the rest of the touch: the button
// has to live until the click is delivered, even though the panel has let go of it.
TEST_F(WidgetTouchTest, AHandlerMayRemoveItsWidget) {
    button->addTouchEventListener([](Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) static_cast<Widget*>(sender)->removeFromParent(true);
    });
    int clicks = 0;
    // Touch and click listeners are separate slots. Setting this one leaves the handler above in
    // place, and one lift calls both.
    button->addClickEventListener([&](Ref*) { ++clicks; });
    input()->dispatchTouchBegan(1, kInside);
    input()->dispatchTouchEnded(1, kInside);
    EXPECT_EQ(panel->getChildByName("Button_ok"), nullptr);
    EXPECT_EQ(clicks, 1) << "the click still comes after ENDED removed the widget";
    // Ends the frame, so that objects kept only by the autorelease pool are let go before the
    // place is touched again.
    hd.step();
    // Nothing is left to hear a touch at the same place.
    input()->dispatchTouchBegan(1, kInside);
    input()->dispatchTouchEnded(1, kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, AWidgetAddedOffStageTakesTouchesOnceItEnters) {
    // Sits at the origin, so the button's position is also its world position and a touch at (400,
    // 700) hits its centre.
    Layout* late = Layout::create();
    late->setContentSize(Size(640, 960));
    Button* b = makeButton("Button_late", Vec2(400, 700), events);
    late->addChild(b);
    input()->dispatchTouchBegan(1, Vec2(400, 700));
    input()->dispatchTouchEnded(1, Vec2(400, 700));
    // Outside the running scene the button hears nothing, although its place and state would fit.
    EXPECT_TRUE(events.empty());
    // Until now only the autorelease pool holds `late`, so an hd.step() before this line could
    // free it. After it, touches arrive without waiting for a frame.
    hd.scene()->addChild(late);
    input()->dispatchTouchBegan(1, Vec2(400, 700));
    input()->dispatchTouchEnded(1, Vec2(400, 700));
    EXPECT_EQ(events, (std::vector<std::string>{"Button_late BEGAN", "Button_late ENDED"}));
}

}  // namespace
}  // namespace engine::ui
