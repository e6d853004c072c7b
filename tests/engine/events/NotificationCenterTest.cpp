/*
 * Checks who hears a notification when observers come, go or die while it is being posted. Most
 * handlers are registered for Watcher objects kept in the fixture's map, and the tests post by
 * name and compare the recorded calls. A removal during a post takes effect at once for handlers
 * whose turn has not come, while an addition waits for the next post. Watchers unregister
 * themselves when destroyed, so they have to go before the center does.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/events/NotificationCenter.h"

using engine::NotificationCenter;
using engine::Ref;

namespace {

// An observing object that, like the game's forms, removes its observers
// when it is destroyed.
class Watcher : public Ref {
public:
    explicit Watcher(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void onPost(Ref*) { calls_.push_back(name_ + "!"); }
    static std::vector<std::string> calls_;

private:
    // Being private, the destructor can be reached only through release(), so a watcher cannot
    // live on the stack or be deleted while others hold it. Unregistering here keeps the center
    // from calling a dead object.
    ~Watcher() override { NotificationCenter::getInstance()->removeAllObservers(this); }
    std::string name_;
};
std::vector<std::string> Watcher::calls_;

// Removes every observer of `target` when the last handler holding it goes.
struct UnsubscribeOnDestruction {
    explicit UnsubscribeOnDestruction(Ref* observer) : target(observer) {}
    // A copy would unsubscribe the target when it died, while handlers were still holding the
    // original. Sharing one object through a shared_ptr makes the destructor run once, with the
    // last handler.
    UnsubscribeOnDestruction(const UnsubscribeOnDestruction&) = delete;
    UnsubscribeOnDestruction& operator=(const UnsubscribeOnDestruction&) = delete;
    Ref* target;
    ~UnsubscribeOnDestruction() { NotificationCenter::getInstance()->removeAllObservers(target); }
};

class NotificationTest : public ::testing::Test {
public:
    void TearDown() override {
        // The watchers are released before the center is destroyed because their destructors call
        // it. Entries nulled by destroy() are skipped.
        for (auto& [name, w] : watchers)
            if (w) w->release();
        NotificationCenter::destroyInstance();
        engine::Trace::setSink(nullptr);
        Watcher::calls_.clear();
    }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    Watcher* make(const std::string& name) { return watchers[name] = new Watcher(name); }
    // Destroys a watcher now (its destructor unregisters it).
    void destroy(const std::string& name) {
        // The entry is nulled before the release, so the map does not point to a dead object and
        // TearDown does not release it a second time.
        if (Watcher* w = std::exchange(watchers[name], nullptr)) w->release();
    }
    // Observes "N" on behalf of `name`, logging the call and then running `also`.
    void observe(const std::string& name, std::function<void()> also = nullptr,
                 const std::string& event = "N") {
        Watcher* w = watchers.count(name) && watchers[name] ? watchers[name] : make(name);
        nc()->addObserver(
            w,
            [this, name, also](Ref*) {
                log.push_back(name);
                if (also) also();
            },
            event);
    }
    // The first round shows what changes do during a post, the second what they leave behind. One
    // trailing space is cut, so an empty second round reads "A |".
    std::string postTwice() {
        std::string out;
        for (int round = 0; round < 2; ++round) {
            log.clear();
            nc()->postNotification("N");
            for (const auto& s : log) out += s + " ";
            if (round == 0) out += "| ";
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    std::map<std::string, Watcher*> watchers;  // owned references (released in TearDown)
    std::vector<std::string> log;
};

}  // namespace

TEST_F(NotificationTest, ObserversChangingDuringAPost) {
    struct Case {
        const char* what;
        std::function<void(NotificationTest&)> setup;  // registers A, B, C (and more) for "N"
        const char* expected;                          // calls of the first post | of the second
    };
    const std::vector<Case> cases = {
        {"nobody changes anything",
         [](NotificationTest& t) {
             t.observe("A");
             t.observe("B");
             t.observe("C");
         },
         "A B C | A B C"},
        {"A removes B before B's turn",
         [](NotificationTest& t) {
             t.observe("A", [&t] { t.nc()->removeObserver(t.watchers["B"], "N"); });
             t.observe("B");
             t.observe("C");
         },
         "A C | A C"},
        {"C removes A after A's turn",
         [](NotificationTest& t) {
             t.observe("A");
             t.observe("B");
             t.observe("C", [&t] { t.nc()->removeObserver(t.watchers["A"], "N"); });
         },
         "A B C | B C"},
        {"A removes itself",
         [](NotificationTest& t) {
             t.observe("A", [&t] { t.nc()->removeObserver(t.watchers["A"], "N"); });
             t.observe("B");
         },
         "A B | B"},
        {"A adds D, which first hears the next post",
         [](NotificationTest& t) {
             t.observe("A", [&t] {
                 if (!t.watchers.count("D")) t.observe("D");
             });
             t.observe("B");
         },
         "A B | A B D"},
        {"A removes and re-adds C, which goes to the back",
         [](NotificationTest& t) {
             // In both posts A replaces C before its turn: the old registration is gone and the
             // new one waits for the next post, where A replaces it again. C is therefore not
             // heard at all.
             t.observe("A", [&t] {
                 t.nc()->removeObserver(t.watchers["C"], "N");
                 t.observe("C");
             });
             t.observe("B");
             t.observe("C");
         },
         "A B | A B"},
        {"B destroys the object behind C",
         [](NotificationTest& t) {
             t.observe("A");
             t.observe("B", [&t] { t.destroy("C"); });
             t.observe("C");
         },
         "A B | A B"},
        {"A destroys its own object inside its handler",
         [](NotificationTest& t) {
             t.observe("A", [&t] { t.destroy("A"); });
             t.observe("B");
         },
         "A B | B"},
        {"A posts M, whose observer removes B, inside the post of N",
         [](NotificationTest& t) {
             // The nested post runs to its end inside A's turn, so M is logged before C, and the
             // removal made there already counts for the outer post. In the second round B is gone
             // and removing it again does nothing.
             t.observe("A", [&t] { t.nc()->postNotification("M"); });
             t.observe("B");
             t.observe("C");
             t.observe(
                 "M", [&t] { t.nc()->removeObserver(t.watchers["B"], "N"); }, "M");
         },
         "A M C | A M C"},
        {"A removes itself, and its handler's captures remove B as they go",
         [](NotificationTest& t) {
             // After setup only A's handler holds this object. B is still called in the first
             // post, so the handler outlives its own removal until B has had its turn; then its
             // captures go and take B out of the second post.
             auto unsubscribeB = std::make_shared<UnsubscribeOnDestruction>(t.make("B"));
             t.observe("A", [&t, unsubscribeB] { t.nc()->removeObserver(t.watchers["A"], "N"); });
             t.observe("B");
             t.observe("C");
         },
         "A B C | C"},
        {"A removes every observer of B, C and itself",
         [](NotificationTest& t) {
             t.observe("A", [&t] {
                 for (const char* n : {"A", "B", "C"}) t.nc()->removeAllObservers(t.watchers[n]);
             });
             t.observe("B");
             t.observe("C");
         },
         "A |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup(*this);
        EXPECT_EQ(postTwice(), c.expected);
        // Gives each case a new center. The map still holds pointers to the released watchers, and
        // TearDown runs again after the test, so the map must be cleared or they would be released
        // twice.
        TearDown();
        watchers.clear();
    }
}

TEST_F(NotificationTest, ObjectsFilterObserversAndReachTheHandler) {
    Watcher* sender = make("sender");
    Watcher* other = make("other");
    Watcher* any = make("any");
    Watcher* only = make("only");
    std::vector<std::string> got;
    auto record = [&](const char* who) {
        return [&got, who, sender, other](Ref* o) {
            got.push_back(std::string(who) + (o == sender ? "=sender" : o == other ? "=other" : "=null"));
        };
    };
    nc()->addObserver(any, record("any"), "ItemTouchBeganHuaSa");
    nc()->addObserver(only, record("only"), "ItemTouchBeganHuaSa", sender);
    nc()->postNotification("ItemTouchBeganHuaSa", sender);
    nc()->postNotification("ItemTouchBeganHuaSa", other);
    nc()->postNotification("ItemTouchBeganHuaSa");
    nc()->postNotification("SetBrushColor");  // nobody observes it
    EXPECT_EQ(got, (std::vector<std::string>{"any=sender", "only=sender", "any=other", "any=null"}));
}

TEST_F(NotificationTest, ASecondRegistrationOfTheSameTargetAndNameIsIgnored) {
    Watcher* w = make("w");
    EXPECT_TRUE(nc()->addObserver(w, &Watcher::onPost, "SetBandAidImg"));
    // Target and name together make a registration unique: the repeat returns false and adds no
    // second call, while the same target under another name is accepted.
    EXPECT_FALSE(nc()->addObserver(w, &Watcher::onPost, "SetBandAidImg"));
    EXPECT_TRUE(nc()->addObserver(w, &Watcher::onPost, "SetShaBuImg"));
    nc()->postNotification("SetBandAidImg");
    EXPECT_EQ(Watcher::calls_, (std::vector<std::string>{"w!"}));
    EXPECT_EQ(nc()->observerCount("SetBandAidImg"), 1);
    nc()->removeObserver(w, "SetBandAidImg");
    EXPECT_EQ(nc()->observerCount("SetBandAidImg"), 0);
    EXPECT_EQ(nc()->observerCount("SetShaBuImg"), 1);
    // Returns how many registrations it removed: one, as SetBandAidImg went above and SetShaBuImg
    // is left.
    EXPECT_EQ(nc()->removeAllObservers(w), 1);
}

TEST_F(NotificationTest, EveryPostIsTraced) {
    std::vector<std::string> lines;
    engine::Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    engine::Trace::setTime(3.5);
    Watcher* w = make("w");
    // Nobody observes either name, yet both posts leave a line: the time with three decimals, the
    // name, and whether an object was passed.
    nc()->postNotification("ENotify_Finish_WatchVideo");
    nc()->postNotification("setDrawFormBtnVisible", w);
    EXPECT_EQ(lines, (std::vector<std::string>{"3.500 notify ENotify_Finish_WatchVideo null",
                                               "3.500 notify setDrawFormBtnVisible object"}));
}
