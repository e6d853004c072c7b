// Cost of routing input and posting notifications, and what a frame allocates.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// A scene of `count` overlapping 100 × 100 nodes, each with a touch listener
// that declines, so every touch visits them all.
Scene* buildScene(int count) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 100));
        n->setPosition(static_cast<float>(i % 7), static_cast<float>(i % 5));
        // Three z-orders dealt out in turn, so the drawing order differs from the order in which
        // the nodes were added.
        scene->addChild(n, i % 3);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n](Touch* t, Event*) {
            benchmark::DoNotOptimize(n->convertToNodeSpace(t->getLocation()));
            return false;
        };
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(l, n);
    }
    // Drained only after the scene runs and the nodes and listeners are attached, so setup's
    // leftovers are freed before the caller starts counting.
    AutoreleasePool::current().drain();
    return scene;
}

// Each benchmark run builds its own scene, so the singletons go at the end of it. The pool is
// drained last to take in whatever their destruction leaves there.
void tearDown() {
    EventDispatcher::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

// One iteration is a whole touch, its three phases sharing id 1, so time and allocations are per
// touch and not per event.
void BM_TouchThroughListeners(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    EventDispatcher* d = EventDispatcher::getInstance();
    // Read after the scene is built, so its allocations stay out of the figure.
    long before = engine::testing::allocations();
    for (auto _ : state) {
        d->dispatchTouchBegan(1, Vec2(50, 50));
        d->dispatchTouchMoved(1, Vec2(51, 51));
        d->dispatchTouchEnded(1, Vec2(52, 52));
    }
    // Cast before dividing to keep fractions: 5 allocations in 1,000 touches show as 0.005.
    state.counters["allocs/touch"] = static_cast<double>(engine::testing::allocations() - before) /
                                     static_cast<double>(state.iterations());
    tearDown();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(10)->Arg(200);

// Nothing is queued here, so this is what a frame without input pays with 200 listeners
// registered.
void BM_IdleInputPass(benchmark::State& state) {
    buildScene(200);
    EventDispatcher* d = EventDispatcher::getInstance();
    long before = engine::testing::allocations();
    for (auto _ : state) d->dispatchQueuedInput();
    state.counters["allocs/frame"] = static_cast<double>(engine::testing::allocations() - before) /
                                     static_cast<double>(state.iterations());
    tearDown();
}
BENCHMARK(BM_IdleInputPass);

class Observer : public Ref {
public:
    Observer() = default;
    ~Observer() override = default;
};

// Odd indices listen to the posted name, even ones to another: with 4 observers each post adds 2
// to `calls`, with 64 it adds 32.
void BM_PostToObservers(benchmark::State& state) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    std::vector<Observer*> observers;
    long calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        observers.push_back(new Observer());
        nc->addObserver(
            observers.back(), [&calls](Ref*) { ++calls; }, i % 2 ? "ItemTargetTrigger" : "hideItemTips");
    }
    // Built once, outside the loop, so making the string is not timed.
    const std::string name = "ItemTargetTrigger";
    for (auto _ : state) nc->postNotification(name);
    benchmark::DoNotOptimize(calls);
    // The centre goes first, while the observers and the `calls` its callbacks refer to still
    // exist.
    NotificationCenter::destroyInstance();
    for (Observer* o : observers) o->release();
}
BENCHMARK(BM_PostToObservers)->Arg(4)->Arg(64);

}  // namespace
