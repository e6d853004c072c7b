// Frames of the Director with 10,000 nodes each running a repeating
// move / eased scale / wait sequence, with and without a timer per node.
// Counts heap allocations per frame too: a steady frame should make none.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

enum Load { kActions = 1, kTimers = 2 };

void setUp(int nodes, int load) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    Scene* scene = director->getRunningScene();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        scene->addChild(node);
        if (load & kActions) {
            node->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, {10, 0}), EaseSineInOut::create(ScaleTo::create(0.5f, 1.5f)),
                DelayTime::create(0.25f))));
        }
        if (load & kTimers) {
            node->schedule([node](float) { node->setRotation(node->getRotation() + 1); }, 0.1f, "spin");
        }
    }
    // Warm up past the first round so every vector has its working capacity.
    for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);
}

void runFrames(benchmark::State& state, int load) {
    const int nodes = static_cast<int>(state.range(0));
    setUp(nodes, load);
    Director* director = Director::getInstance();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = engine::testing::allocations();
        director->mainLoop(kFrame);
        allocations += engine::testing::allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["nodes"] = nodes;
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

void BM_FrameWithActions(benchmark::State& state) { runFrames(state, kActions); }
void BM_FrameWithTimers(benchmark::State& state) { runFrames(state, kTimers); }
void BM_FrameWithActionsAndTimers(benchmark::State& state) { runFrames(state, kActions | kTimers); }

BENCHMARK(BM_FrameWithActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTimers)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithActionsAndTimers)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
