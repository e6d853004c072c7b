/*
 * Turns random numbers into touches, keys, shakes and idle stretches, one gesture at a time,
 * spread over frames. beforeFrame first lets the current gesture queue its next step; when that
 * reports its end, startGesture rolls a new one within the same frame. The two share the gesture
 * fields: startGesture sets the points and counters that continueGesture then works through. Draws
 * go through below to a single generator, so adding, dropping or reordering one changes what a
 * seed plays from there on.
 */
#include "app/Monkey.h"

#include "Classes/LumJni.h"
#include "app/SceneQuery.h"
#include "app/ShakeBurst.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"

namespace app {

namespace {

constexpr int kFinger = 0;
constexpr int kSecondFinger = 1;
engine::EventDispatcher& input() { return *engine::EventDispatcher::getInstance(); }

}  // namespace

Monkey::Monkey(unsigned seed) : seed_(seed), rng_(seed) {}

// n must be positive, as a remainder by zero is undefined.
int Monkey::below(int n) {
    // Plain modulo of the generator's output: the same on every standard
    // library, unlike the distributions, so a seed replays anywhere.
    return static_cast<int>(rng_() % static_cast<uint32_t>(n));
}

// Walks the tree depth first with its own stack. A hidden node drops its whole subtree, while one
// that is empty or centred off screen is left out but still has its children visited.
void Monkey::collectShown(engine::Node* root) {
    shown_.clear();
    std::vector<engine::Node*> stack{root};
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        const engine::Size& size = node->getContentSize();
        if (node != root && size.width > 0 && size.height > 0) {
            engine::Vec2 c = SceneQuery::worldCentre(node);
            if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height) shown_.push_back(node);
        }
        for (const auto& child : node->getChildren()) stack.push_back(child.get());
    }
}

engine::Vec2 Monkey::pickPoint(bool nodesFirst) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (nodesFirst && scene && chance(80)) {
        collectShown(scene);
        if (!shown_.empty()) {
            engine::Vec2 c =
                SceneQuery::worldCentre(shown_[static_cast<size_t>(below(static_cast<int>(shown_.size())))]);
            // The pointers are not owned and the nodes may be gone by a later frame, so none is
            // kept past the pick.
            shown_.clear();
            // Off the centre a little: edges of buttons count too.
            return c + engine::Vec2(static_cast<float>(below(21) - 10), static_cast<float>(below(21) - 10));
        }
    }
    // The added one makes the far edge reachable: a width of 640 gives 0 to 640.
    int w = static_cast<int>(win.width) + 1, h = static_cast<int>(win.height) + 1;
    return engine::Vec2(static_cast<float>(below(w > 1 ? w : 1)), static_cast<float>(below(h > 1 ? h : 1)));
}

void Monkey::beforeFrame(double now) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        ++scenes_[scene->className()];
    if (gesture_ != Gesture::None && continueGesture(now)) return;
    gesture_ = Gesture::None;
    startGesture(now);
}

void Monkey::startGesture(double now) {
    ++events_;
    // The roll splits into 45% taps, 30% drags, 3% back keys, 5% shakes, 2% video reports and 15%
    // pauses.
    int roll = below(100);
    if (roll < 45) {
        from_ = pickPoint(true);
        input().queueTouchBegan(kFinger, from_);
        gesture_ = Gesture::Tap;
        framesLeft_ = 1 + (chance(20) ? below(30) : 0);  // a press, sometimes a long one
    } else if (roll < 75) {
        from_ = pickPoint(true);
        to_ = pickPoint(true);
        input().queueTouchBegan(kFinger, from_);
        gesture_ = chance(10) ? Gesture::SecondFinger : Gesture::Drag;
        // 2 to 31 frames, or in one case of ten 2 to 91.
        totalFrames_ = framesLeft_ = 2 + (chance(10) ? below(90) : below(30));
        cancelAtEnd_ = chance(5);
        second_ = pickPoint(true);
        step_ = 0;
    } else if (roll < 78) {
        input().queueKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        gesture_ = Gesture::Key;
        framesLeft_ = 1;
    } else if (roll < 83) {
        ShakeBurst::queue(0, now);
        gesture_ = Gesture::Shake;
        // Sample 0 is already queued, so continueGesture goes on with 1.
        step_ = 1;
    } else if (roll < 85) {
        // Done in one call: the gesture stays None and the next frame rolls again.
        LumJni::onFinishWatchView();
    } else {
        // Let animations, timers and screens that wait run their course.
        gesture_ = Gesture::Pause;
        framesLeft_ = 1 + (chance(5) ? below(300) : below(20));
    }
}

bool Monkey::continueGesture(double now) {
    switch (gesture_) {
        case Gesture::None:
            return false;
        case Gesture::Tap:
            if (--framesLeft_ > 0) return true;
            input().queueTouchEnded(kFinger, from_);
            return false;
        case Gesture::Drag:
        case Gesture::SecondFinger: {
            ++step_;
            if (gesture_ == Gesture::SecondFinger && step_ == 2)
                input().queueTouchBegan(kSecondFinger, second_);
            if (gesture_ == Gesture::SecondFinger && step_ == 4)
                input().queueTouchEnded(kSecondFinger, second_);
            // With 4 frames the finger moves to 0.25, 0.5, 0.75 and 1 of the way, so it reaches
            // the target before it is lifted.
            float t = static_cast<float>(step_) / static_cast<float>(totalFrames_);
            engine::Vec2 at = engine::Vec2::lerp(from_, to_, t > 1 ? 1 : t);
            input().queueTouchMoved(kFinger, at);
            if (--framesLeft_ > 0) return true;
            if (cancelAtEnd_)
                input().queueTouchCancelled(kFinger, to_);
            else
                input().queueTouchEnded(kFinger, to_);
            // A drag of 2 or 3 frames ends before step 4, so the second finger, down since step 2,
            // is lifted here; otherwise it would stay pressed.
            if (gesture_ == Gesture::SecondFinger && step_ < 4)
                input().queueTouchEnded(kSecondFinger, second_);
            return false;
        }
        case Gesture::Key:
            input().queueKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
            return false;
        case Gesture::Shake:
            ShakeBurst::queue(step_++, now);
            return step_ < ShakeBurst::kSamples;
        case Gesture::Pause:
            // A count of 3 leaves three frames without input, the starting one included.
            return --framesLeft_ > 0;
    }
    return false;
}

}  // namespace app
