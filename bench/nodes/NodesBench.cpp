// Costs of the drawable nodes per frame: particle simulation, particle and
// sprite drawing, text layout, and the heap allocations of a steady frame
// (which should be none).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/HeadlessGl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// Only the pool size varies between runs, so differences in timing come from the particle count
// alone. The radial and tangential terms are non-zero to give the update those forces to work
// with; fields not set here keep their EmitterDef defaults.
EmitterDef fountain(int maxParticles) {
    EmitterDef d;
    d.maxParticles = maxParticles;
    d.lifespan = 1;
    d.lifespanVariance = 0.3f;
    d.angle = 90;
    d.angleVariance = 30;
    d.speed = 200;
    d.speedVariance = 50;
    d.gravity = {0, -300};
    d.radialAcceleration = 10;
    d.tangentialAcceleration = 5;
    d.startSize = 12;
    d.finishSize = 2;
    return d;
}

using Gl = bench::HeadlessGl;

// A full pool, then the cost of one 60 Hz step. Reports heap allocations per step.
void BM_ParticleEmitterUpdate(benchmark::State& state) {
    ParticleEmitter emitter(fountain(static_cast<int>(state.range(0))));
    // 120 steps are two seconds, longer than the 1.3 s of lifespan plus variance, so the timed
    // steps start after the first particles have had time to expire.
    for (int i = 0; i < 120; ++i) emitter.update(1.f / 60, {});
    // Read after the warm-up, so allocations made while the pool fills are not charged to the
    // steady steps.
    long before = engine::testing::allocations();
    for (auto _ : state) {
        emitter.update(1.f / 60, {});
        benchmark::DoNotOptimize(emitter.particles());
    }
    state.counters["particles"] = emitter.count();
    // kAvgIterations divides the total by the iteration count: 5 allocations over 1000 steps show
    // as 0.005, so even a rare one is visible.
    state.counters["allocs/step"] = benchmark::Counter(
        static_cast<double>(engine::testing::allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleEmitterUpdate)->Arg(100)->Arg(1000)->Arg(10000);

// Building the quads of a full system and handing them to the renderer.
void BM_ParticleSystemDraw(benchmark::State& state) {
    Gl& gl = Gl::get();
    if (!gl.renderer) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return before the renderer is used.
        state.SkipWithError("no GL context");
        return;
    }
    AutoreleasePool pool;
    RefPtr<ParticleSystemQuad> system =
        ParticleSystemQuad::create(fountain(static_cast<int>(state.range(0))));
    system->setPosition(320, 200);
    for (int i = 0; i < 120; ++i) system->update(1.f / 60);
    // One frame is opened around the whole loop, which keeps beginFrame and endFrame out of the
    // timing; the flush ends each iteration's drawing instead.
    gl.renderer->beginFrame();
    long before = engine::testing::allocations();
    for (auto _ : state) {
        system->update(1.f / 60);
        system->visit(*gl.renderer, gl.renderer->getMatrix(), 0);
        gl.renderer->flush();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(engine::testing::allocations() - before), benchmark::Counter::kAvgIterations);
    gl.renderer->endFrame();
}
BENCHMARK(BM_ParticleSystemDraw)->Arg(200)->Arg(2000);

// Many sprites of one sheet picture: one draw call, and the per-sprite cost.
void BM_SpriteBatch(benchmark::State& state) {
    Gl& gl = Gl::get();
    if (!gl.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    AutoreleasePool pool;
    std::vector<uint8_t> white(32 * 32 * 4, 255);
    Image image;
    image.initWithRawData(white.data(), 32, 32, true);
    Texture2D* texture = TextureCache::getInstance()->addImage(image, "bench-white");
    RefPtr<Node> root = Node::create();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // A grid of 20 columns and 30 rows: sprite 25 lands at (160, 32). From sprite 600 on the
        // rows wrap, so 600 sits on top of sprite 0.
        s->setPosition(static_cast<float>(i % 20) * 32, static_cast<float>(i / 20 % 30) * 32);
        root->addChild(s);
    }
    gl.renderer->beginFrame();
    // The untimed visit carries the dirty flag; the timed ones pass 0 and so measure an unchanged
    // scene.
    root->visit(*gl.renderer, gl.renderer->getMatrix(), Node::kFlagTransformDirty);
    gl.renderer->flush();
    // Reset once, after the warm-up flush and before the loop: drawCalls has to add up over all
    // iterations for the average below to be per frame.
    gl.renderer->resetStats();
    long before = engine::testing::allocations();
    for (auto _ : state) {
        root->visit(*gl.renderer, gl.renderer->getMatrix(), 0);
        gl.renderer->flush();
    }
    state.counters["drawCalls/frame"] = benchmark::Counter(
        static_cast<double>(gl.renderer->getStats().drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(engine::testing::allocations() - before), benchmark::Counter::kAvgIterations);
    gl.renderer->endFrame();
}
BENCHMARK(BM_SpriteBatch)->Arg(100)->Arg(1000);

// Laying a paragraph out again (the glyphs are already in the atlas).
void BM_LabelSetString(benchmark::State& state) {
    AutoreleasePool pool;
    RefPtr<Label> label = Label::createWithTTF("", Label::kDefaultFont, 24, Size(400, 0));
    const std::string a = "The quick brown fox jumps over the lazy dog, twice over and once more.";
    const std::string b = "Pack my box with five dozen liquor jugs, then wrap it all up again.";
    bool flip = false;
    for (auto _ : state) {
        // The two texts alternate, starting with b, so no call is given the string the label
        // already holds.
        label->setString(flip ? a : b);
        flip = !flip;
    }
    state.counters["lines"] = label->getStringNumLines();
}
BENCHMARK(BM_LabelSetString);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
