/*
 * Checks the base form: its node animations, its delayed calls, its slot in UIManager, its
 * sparkles and its lookup of widgets in a layout. Timed animations run on a form in a headless
 * director's scene and are compared with tables of samples while the test steps the clock from one
 * sample to the next. Small probe forms count callbacks or open the lookup methods to the test. A
 * form takes its slot when constructed and gives it up when destroyed, so its lifetime matters
 * throughout. The lookup tests change the global scales and put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/Form.h"
#include "Classes/Mendora.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/ui/Widget.h"
#include "support/HeadlessDirector.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// A form that counts its callback and remembers when it ran.
class ProbeForm : public Form {
public:
    ProbeForm() : Form(WND_GAME) {}
    void onDone() { ++calls; }
    int calls = 0;
};

// A form on a real layout, its lookup open to the test.
class LayoutProbeForm : public Form {
public:
    // The two strings are kept as bare pointers, so they must outlive the form; the tests pass
    // literals or null. The constructor has to store them because init reads them afterwards.
    LayoutProbeForm(const char* file, const char* screen) : Form(WND_CASE), file_(file), screen_(screen) {}
    bool init() override { return Form::init() && loadRootLayout(file_, screen_); }
    using Form::findRequiredWidget;
    using Form::findWidget;
    using Form::findWidgetIn;
    using Form::Stretch;

private:
    const char* file_;
    const char* screen_;
};

// What the node must look like at one moment. calls is the callback's running total, so 0 then 1
// in neighbouring samples fixes the call to the span between them.
struct Sample {
    float at;  // seconds since the animation started
    Vec2 scale;
    Vec2 position;
    int opacity;
    int calls;
};

struct AnimationCase {
    const char* name;
    std::function<void(ProbeForm&, Node&)> start;
    std::vector<Sample> samples;
};

// Marks a value as not checked. The test looks at x alone, so a real expected x of -1 would be
// skipped together with its y.
constexpr float kAny = -1;
constexpr int kAnyOpacity = -1;
// Samples land on whole 1/60 s frames, a little past the exact step boundaries.
constexpr float kTolerance = 0.05f;

}  // namespace

class FormTest : public ::testing::Test {
protected:
    engine::test::HeadlessDirector clock_;
};

TEST_F(FormTest, AnimationMethodsFollowTheirTimingOnTheVirtualClock) {
    const FormCallback done = FORM_CALLBACK(ProbeForm::onDone);
    // Some times are neighbouring frames at 60 per second. BulgeNodeReverse is sampled at 0.3833
    // s, frame 23, with no call yet, and at 0.4 s, frame 24, with one call, which pins its end to
    // a single frame.
    std::vector<AnimationCase> cases = {
        {"ButtonAction",
         [&](ProbeForm& f, Node& n) { f.ButtonAction(&n, done); },
         {{0.1f, {1.3f, 0.7f}, {kAny, kAny}, kAnyOpacity, 0},
          {0.2f, {0.7f, 1.3f}, {kAny, kAny}, kAnyOpacity, 0},
          {0.3f, {1, 1}, {kAny, kAny}, kAnyOpacity, 1}}},
        {"BulgeNode",
         [&](ProbeForm& f, Node& n) { f.BulgeNode(&n, 0, 1, done); },
         {{0.0f, {0, 0}, {kAny, kAny}, kAnyOpacity, 0}, {0.3f, {1, 1}, {kAny, kAny}, kAnyOpacity, 1}}},
        {"BulgeNodeReverse shrinks from full size to nothing",
         [&](ProbeForm& f, Node& n) { f.BulgeNodeReverse(&n, 0, 1, done); },
         {{0.0f, {1, 1}, {kAny, kAny}, kAnyOpacity, 0},
          {0.3833f, {kAny, kAny}, {kAny, kAny}, kAnyOpacity, 0},
          {0.4f, {0, 0}, {kAny, kAny}, kAnyOpacity, 1}}},
        {"FadeOutNode",
         [&](ProbeForm& f, Node& n) { f.FadeOutNode(&n, 0.5f, done); },
         {{0.25f, {kAny, kAny}, {kAny, kAny}, 127, 0}, {0.5f, {kAny, kAny}, {kAny, kAny}, 0, 1}}},
        {"MoveTo waits, then moves in 0.5 s",
         [&](ProbeForm& f, Node& n) { f.MoveTo(&n, Vec2(100, 50), 0.25f); },
         {{0.25f, {kAny, kAny}, {0, 0}, kAnyOpacity, 0}, {0.75f, {kAny, kAny}, {100, 50}, kAnyOpacity, 0}}},
        {"MoveTo3",
         [&](ProbeForm& f, Node& n) { f.MoveTo3(&n, Vec2(-40, 10), 0); },
         {{0.5f, {kAny, kAny}, {-40, 10}, kAnyOpacity, 0}}},
        {"NodeIn jumps to its start after the delay",
         [&](ProbeForm& f, Node& n) { f.NodeIn(&n, Vec2(300, 0), Vec2(0, 0), 0.1f); },
         {{0.05f, {kAny, kAny}, {0, 0}, kAnyOpacity, 0}, {0.6f, {kAny, kAny}, {0, 0}, kAnyOpacity, 0}}},
        {"JeteNode3 goes up then bounces back",
         [&](ProbeForm& f, Node& n) { f.JeteNode3(&n, 40, 0.2f, false, 0.1f); },
         {{0.0833f, {kAny, kAny}, {0, 0}, kAnyOpacity, 0},
          {0.3f, {kAny, kAny}, {0, 40}, kAnyOpacity, 0},
          {0.5f, {kAny, kAny}, {0, 0}, kAnyOpacity, 0}}},
        {"NodeElasticAppear lasts 0.7 s after its delay",
         [&](ProbeForm& f, Node& n) {
             // This animation takes a plain function, so the form is captured by reference; it
             // lives until the end of the case. With a delay of 0.2 s the sample at 0.1 s falls in
             // the wait, where the scale is already 0, and the end comes at 0.2 + 0.7 = 0.9 s.
             f.NodeElasticAppear(
                 &n, [&f] { f.onDone(); }, 0.2f);
         },
         {{0.1f, {0, 0}, {kAny, kAny}, kAnyOpacity, 0},
          {0.2833f, {0.3f, 1.1f}, {kAny, kAny}, kAnyOpacity, 0},
          {0.5f, {1.1f, 0.6f}, {kAny, kAny}, kAnyOpacity, 0},
          {0.9f, {1, 1}, {kAny, kAny}, kAnyOpacity, 1}}},
        {"NodeElasticDisAppear ends at scale 0",
         [&](ProbeForm& f, Node& n) {
             f.NodeElasticDisAppear(
                 &n, [&f] { f.onDone(); }, 0);
         },
         {{0.1f, {1.1f, 0.65f}, {kAny, kAny}, kAnyOpacity, 0},
          {0.3833f, {0, 0}, {kAny, kAny}, kAnyOpacity, 1}}},
        {"RotateScaleIn",
         [&](ProbeForm& f, Node& n) { f.RotateScaleIn(&n, [&f] { f.onDone(); }); },
         {{0.0f, {0, 0}, {kAny, kAny}, kAnyOpacity, 0}, {0.5f, {1, 1}, {kAny, kAny}, kAnyOpacity, 1}}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // adopt takes over the count that new leaves at one; the scene adds its own hold later.
        // The form thus survives removeFromParent and goes at the end of the loop body, which
        // frees the WND_GAME slot for the next case.
        RefPtr<ProbeForm> form = RefPtr<ProbeForm>::adopt(new ProbeForm());
        ASSERT_TRUE(form->init());
        clock_.scene()->addChild(form);
        Node* node = Node::create();
        form->addChild(node);
        c.start(*form, *node);
        double elapsed = 0;
        for (const Sample& s : c.samples) {
            // Sample times count from the start, while the clock moves by differences: 0.1, 0.2
            // and 0.3 s become three steps of 0.1 s. Samples must therefore stand in rising order.
            clock_.stepSeconds(s.at - elapsed);
            elapsed = s.at;
            if (s.scale.x != kAny) {
                EXPECT_NEAR(node->getScaleX(), s.scale.x, kTolerance) << "at " << s.at;
                EXPECT_NEAR(node->getScaleY(), s.scale.y, kTolerance) << "at " << s.at;
            }
            if (s.position.x != kAny) {
                EXPECT_NEAR(node->getPositionX(), s.position.x, kTolerance) << "at " << s.at;
                EXPECT_NEAR(node->getPositionY(), s.position.y, kTolerance) << "at " << s.at;
            }
            if (s.opacity != kAnyOpacity) {
                // Opacity runs in whole numbers up to 255, so half a fade, 127.5, has to be
                // rounded; the margin of 2 covers that.
                EXPECT_NEAR(node->getOpacity(), s.opacity, 2) << "at " << s.at;
            }
            EXPECT_EQ(form->calls, s.calls) << "at " << s.at;
        }
        form->removeFromParent();
    }
}

TEST_F(FormTest, NullNodesAreIgnoredAndPulseWithoutStopKeepsOtherActions) {
    RefPtr<ProbeForm> form = RefPtr<ProbeForm>::adopt(new ProbeForm());
    ASSERT_TRUE(form->init());
    // With a null node the methods must return without touching it, and the form is not yet in a
    // scene. No value is checked; getting past these lines is the test.
    form->ButtonAction(nullptr, nullptr);
    form->BulgeNode(nullptr, 0, 1, nullptr);
    form->PulseNode(nullptr, 1, 2, 0.1f, true, true);
    form->delayExecute(nullptr, 1, [] {});
    form->NodeElasticAppear(nullptr, nullptr, 0);

    clock_.scene()->addChild(form);
    Node* node = Node::create();
    form->addChild(node);
    form->MoveTo2(node, Vec2(10, 10), 0);
    form->PulseNode(node, 1.2f, 1, 0.2f, true, false);
    // One action from MoveTo2 and one from the pulse, whose last argument is false. The next pulse
    // passes true, stops both and leaves its own, hence 1.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    form->PulseNode(node, 1.2f, 1, 0.2f, true, true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(FormTest, DelayExecuteDisablesAWidgetForExactlyTheDelay) {
    RefPtr<ProbeForm> form = RefPtr<ProbeForm>::adopt(new ProbeForm());
    ASSERT_TRUE(form->init());
    clock_.scene()->addChild(form);
    auto* widget = engine::ui::Widget::create();
    widget->setTouchEnabled(true);
    form->addChild(widget);
    int called = 0;
    form->delayExecute(widget, 0.5f, [&] { ++called; });
    EXPECT_FALSE(widget->isTouchEnabled());
    // 0.45 s is still inside the delay; the further 0.05 s makes it 0.5 s, when the touch comes
    // back and the function runs.
    clock_.stepSeconds(0.45);
    EXPECT_FALSE(widget->isTouchEnabled());
    EXPECT_EQ(called, 0);
    clock_.stepSeconds(0.05);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_EQ(called, 1);

    // A node that is no widget has no touch switch to turn off, so for it the method is a plain
    // delay.
    Node* plain = Node::create();
    form->addChild(plain);
    form->delayExecute(plain, 0.2f, [&] { ++called; });
    clock_.stepSeconds(0.2);
    EXPECT_EQ(called, 2);

    // A widget that took no touches (a form's root panel) is left so.
    auto* panel = engine::ui::Widget::create();
    form->addChild(panel);
    form->delayExecute(panel, 0.2f, [&] { ++called; });
    clock_.stepSeconds(0.25);
    EXPECT_EQ(called, 3);
    EXPECT_FALSE(panel->isTouchEnabled());
}

TEST_F(FormTest, AFormHoldsItsSlotUntilItIsDestroyed) {
    auto* windows = UIManager::getInstance();
    EXPECT_EQ(windows->createForm(WND_NONE, nullptr), nullptr);
    EXPECT_EQ(windows->findForm(WND_NONE), nullptr);
    {
        // init is not called here: the constructor alone puts the form in its slot.
        RefPtr<ProbeForm> form = RefPtr<ProbeForm>::adopt(new ProbeForm());
        EXPECT_EQ(windows->findForm(WND_GAME), form.get());
        // The show pattern refuses a second form of the same kind.
        EXPECT_EQ(UIFactory::getInstance()->showForm<ProbeForm>(WND_GAME), nullptr);
        EXPECT_EQ(windows->findForm(WND_GAME), form.get());
    }
    // The RefPtr was the one owner, so the end of the block destroyed the form and with it the
    // slot's entry.
    EXPECT_EQ(windows->findForm(WND_GAME), nullptr);
    ProbeForm* shown = UIFactory::getInstance()->showForm<ProbeForm>(WND_GAME);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(windows->findForm(WND_GAME), shown);
}

class FormSparkleTest : public ContentTest {};

TEST_F(FormSparkleTest, EachTreatedMonsterAddsASparkleThatGoesWhenItEnds) {
    engine::testing::GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    auto* form = new ProbeForm();
    clock_.scene()->addChild(form);
    // new left a count of one and the scene has added its own; giving ours up makes the scene the
    // owner.
    form->release();
    const Vec2 at[] = {Vec2(100, 200), Vec2(300, 400)};
    for (const Vec2& p : at) form->addMonsterCompletePart(p);

    std::vector<Node*> sparkles;
    for (Node* child : form->getChildren())
        if (dynamic_cast<engine::ParticleSystemQuad*>(child)) sparkles.push_back(child);
    ASSERT_EQ(sparkles.size(), 2u) << "each call adds its own sparkle";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sparkles[i]->getPosition(), at[i]);
        EXPECT_EQ(sparkles[i]->getLocalZOrder(), 10);
    }
    clock_.stepSeconds(0.5);
    // Still two after 0.5 s: neither the second call nor a timer has cleared the first sparkle.
    // After 2.5 s in total both have ended.
    EXPECT_EQ(form->getChildrenCount(), 2u) << "nothing else may remove a sparkle";
    clock_.stepSeconds(2);
    EXPECT_EQ(form->getChildrenCount(), 0u) << "a finished sparkle removes itself";
}

TEST_F(FormTest, MakeGivesAnAutoreleasedFormOrNullWhenItsCreationStepFails) {
    struct FailingForm : public Form {
        FailingForm() : Form(WND_GAME) {}
        bool init() override {
            // Runs the base set-up first, so that what gets thrown away is a form already set up
            // and registered, not an empty one.
            Form::init();
            return false;
        }
    };
    EXPECT_EQ(Form::make<FailingForm>(), nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), nullptr)
        << "the failed form is gone, its slot free";

    ProbeForm* form = Form::make<ProbeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), form);
    // Unlike the show pattern, making a form directly does not ask the slot.
    RefPtr<ProbeForm> held(form);
    // held keeps the first form alive, so the slot changes hands because the second form takes it,
    // not because the first was destroyed.
    ProbeForm* second = Form::make<ProbeForm>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_GAME), second);
}

TEST_F(FormTest, AGoneFormHearsNoMoreNotifications) {
    auto* center = engine::NotificationCenter::getInstance();
    int heard = 0;
    {
        RefPtr<ProbeForm> form = RefPtr<ProbeForm>::adopt(new ProbeForm());
        center->addObserver(
            form.get(), [&](engine::Ref*) { ++heard; }, "form-test-a");
        center->addObserver(
            form.get(), [&](engine::Ref*) { ++heard; }, "form-test-b");
        // Posting once while the form lives proves that the observer works, so the unchanged count
        // at the end means it was removed.
        center->postNotification("form-test-a");
        EXPECT_EQ(heard, 1);
    }
    EXPECT_EQ(center->observerCount("form-test-a"), 0);
    EXPECT_EQ(center->observerCount("form-test-b"), 0);
    center->postNotification("form-test-a");
    center->postNotification("form-test-b");
    EXPECT_EQ(heard, 1);
}

class FormLookupTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        if (IsSkipped()) return;
        // Only the lookup's lines: the test runs without the sprite sheets the layout names.
        previousSink_ = engine::setLogSink([this](const std::string& line) {
            if (line.find("no widget") != std::string::npos) logged_.push_back(line);
        });
        savedScale_ = {SCALE_W, SCALE_H};
        SCALE_W = 1.5f;
        SCALE_H = 2.0f;
    }
    void TearDown() override {
        // TearDown runs after a skip too. SetUp has then returned before saving anything, and
        // restoring would overwrite the sink and the global scales with values that were not
        // saved.
        if (!IsSkipped()) {
            engine::setLogSink(previousSink_);
            SCALE_W = savedScale_.x;
            SCALE_H = savedScale_.y;
        }
        ContentTest::TearDown();
    }
    std::vector<std::string> logged_;
    engine::LogSink previousSink_;
    Vec2 savedScale_;
};

// "Image_bg" stands at (320, 500) in the layout; the window is 1.5 times
// wider and twice as tall as the design.
TEST_F(FormLookupTest, AFoundWidgetMovesAsItsStretchSays) {
    using Stretch = LayoutProbeForm::Stretch;
    // kAcross scales x alone, 320 x 1.5 = 480; kBoth also scales y, 500 x 2 = 1000; kNone leaves
    // the layout's numbers.
    const struct {
        Stretch stretch;
        Vec2 position;
    } cases[] = {
        {Stretch::kNone, Vec2(320, 500)},
        {Stretch::kAcross, Vec2(480, 500)},
        {Stretch::kBoth, Vec2(480, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stretch));
        RefPtr<LayoutProbeForm> form(Form::make<LayoutProbeForm>("UI_Case.json", "the case card"));
        ASSERT_NE(form, nullptr);
        engine::ui::Widget* panel = form->findWidget("Image_bg", c.stretch);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPosition(), c.position);
        EXPECT_EQ(form->findWidgetIn(panel, "Button_close"), panel->getChildByName("Button_close"));
    }
    EXPECT_TRUE(logged_.empty()) << ::testing::PrintToString(logged_);
}

TEST_F(FormLookupTest, AMissingWidgetIsLoggedOnceWithItsLayoutAndScreen) {
    RefPtr<LayoutProbeForm> form(Form::make<LayoutProbeForm>("UI_Case.json", "the case card"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findWidget("Image_nowhere", LayoutProbeForm::Stretch::kBoth), nullptr);
    // This miss adds no line: the list below holds two lines for three failed lookups, since a
    // missing parent would have been logged by its own lookup.
    EXPECT_EQ(form->findWidgetIn(nullptr, "Button_close"), nullptr) << "a missing parent finds nothing";
    // "Image_Case" lives under the panel, not under the close button.
    EXPECT_EQ(form->findWidgetIn(form->findWidget("Button_close"), "Image_Case"), nullptr);
    EXPECT_EQ(logged_, (std::vector<std::string>{
                           "UI_Case.json: no widget \"Image_nowhere\"; the case card goes without it",
                           "UI_Case.json: no widget \"Image_Case\"; the case card goes without it",
                       }));

    // A widget the screen needs says the screen is not shown, not that it goes without.
    logged_.clear();
    EXPECT_NE(form->findRequiredWidget("Image_bg"), nullptr);
    EXPECT_EQ(form->findRequiredWidget("Image_nowhere"), nullptr);
    EXPECT_EQ(logged_, (std::vector<std::string>{
                           "UI_Case.json: no widget \"Image_nowhere\"; the case card cannot be shown"}));

    logged_.clear();
    // Without a screen name the message falls back to the form's class name, so the line still
    // says who asked.
    RefPtr<LayoutProbeForm> unnamed(Form::make<LayoutProbeForm>("UI_Case.json", nullptr));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->findWidget("Image_nowhere"), nullptr);
    EXPECT_EQ(logged_, (std::vector<std::string>{"UI_Case.json: no widget \"Image_nowhere\"; " +
                                                 std::string(unnamed->className()) + " goes without it"}));
}
