// Frames of the Director with many playing armatures (no GL: the cost of
// timing, tweening and posing bones), heap allocations per frame included;
// and the time to parse a layout document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/formats/WidgetDef.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

// A skeleton of `bones` bones in a chain, and one looping movement that
// moves, turns and fades every bone, with a frame event per loop.
std::string armatureFile(int bones) {
    std::string s = R"({"armatures": [{"name": "Chain", "size": [100, 100], "bones": [)";
    for (int i = 0; i < bones; ++i) {
        if (i) s += ",";
        s += R"({"name": "b)" + std::to_string(i) + R"(", "parent": ")" +
             (i ? "b" + std::to_string(i - 1) : "") + R"(", "position": [0, 5]})";
    }
    s += R"(]}], "animations": [{"name": "Chain", "movements": [{"name": "loop", "duration": 30, "loop": true,
        "events": [{"frame": 15, "name": "tick"}], "bones": {)";
    for (int i = 0; i < bones; ++i) {
        if (i) s += ",";
        s +=
            R"("b)" + std::to_string(i) +
            R"(": [{"frame": 0}, {"frame": 15, "position": [2, 0], "rotation": 10, "opacity": 128}, {"frame": 30}])";
    }
    s += "}}]}]}";
    return s;
}

void BM_PlayingArmatures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int bones = static_cast<int>(state.range(1));
    setLogSink([](const std::string&) {});
    std::string path = "/tmp/armature_bench_chain.ExportJson";
    FileUtils::getInstance()->writeStringToFile(armatureFile(bones), path);
    armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);

    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    director->mainLoop(kFrame);
    int events = 0;
    for (int i = 0; i < count; ++i) {
        armature::Armature* a = armature::Armature::create("Chain");
        a->getAnimation()->setFrameEventListener(
            [&events](armature::Bone*, const std::string&, int, int) { ++events; });
        a->getAnimation()->play("loop");
        director->getRunningScene()->addChild(a);
    }
    for (int i = 0; i < 60; ++i) director->mainLoop(kFrame);

    // No GL here, so nothing draws: reading each chain's deepest picture's
    // opacity stands in for the draw, which brings every displayed value up
    // to date.
    std::vector<Node*> leaves;
    for (const auto& child : director->getRunningScene()->getChildren())
        if (auto* a = dynamic_cast<armature::Armature*>(child.get()); a && a->getBoneCount() > 0)
            leaves.push_back(a->getBoneAt(a->getBoneCount() - 1)->getDisplayRenderNode());
    long allocationsBefore = engine::testing::allocations();
    long frames = 0;
    unsigned shown = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        for (Node* leaf : leaves) shown += leaf->getDisplayedOpacity();
        ++frames;
    }
    benchmark::DoNotOptimize(shown);
    state.counters["allocs_per_frame"] =
        static_cast<double>(engine::testing::allocations() - allocationsBefore) / static_cast<double>(frames);
    state.counters["bones"] = count * bones;
    benchmark::DoNotOptimize(events);

    Director::destroyInstance();
    armature::ArmatureDataManager::destroyInstance();
    AutoreleasePool::current().drain();
    setLogSink({});
}
BENCHMARK(BM_PlayingArmatures)
    ->Args({10, 20})
    ->Args({100, 20})
    ->Args({100, 60})
    ->Unit(benchmark::kMicrosecond);

void BM_ParseLayout(benchmark::State& state) {
    // A screen of `n` buttons in nested panels, as large as the game's biggest.
    const int n = static_cast<int>(state.range(0));
    std::string json =
        R"({"size": [640, 960], "root": {"type": "Layout", "name": "Panel_root", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i) json += ",";
        json +=
            R"({"type": "Layout", "name": "Panel_)" + std::to_string(i) +
            R"(", "size": [100, 100], "children": [{"type": "Button", "name": "Button_)" + std::to_string(i) +
            R"(", "normal": "a.png", "pressed": "b.png", "position": [50, 50], "scale": [1, 1], "text": "Go"}]})";
    }
    json += "]}}";
    for (auto _ : state) {
        ui::LayoutDef def;
        benchmark::DoNotOptimize(ui::LayoutDef::parse(json, "bench.json", def));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_ParseLayout)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
