// The drawing board of the decoration stage, headless at 640 x 960: the time
// of one stroke segment (laid into the layer and waited for, so the
// rasterizer's work counts) on a fresh board and on a board that already
// holds 10,000 segments. Painting must not slow down as the picture fills.
//   bench_drawing [ASSET_DIR] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "Classes/GUI/Game/GraphicsBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

constexpr const char* kBrush = "bench_brush.png";

struct Gl {
    std::unique_ptr<GLContext> context;
    std::unique_ptr<Renderer> renderer;
    static Gl& get() {
        static Gl gl = [] {
            Gl g;
            GLContextConfig config;
            config.headless = true;
            g.context = GLContext::create(config);
            if (!g.context) return g;
            g.renderer = std::make_unique<Renderer>();
            // The 60-unit pen of the draw form.
            std::vector<uint8_t> white(60 * 60 * 4, 255);
            Image image;
            image.initWithRawData(white.data(), 60, 60, true);
            Texture2D* texture = Texture2D::createWithImage(image);
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture), kBrush);
            return g;
        }();
        return gl;
    }
};

// A finger wandering over the board in steps the draw form hands on (11 to 40 units).
class Finger {
public:
    Vec2 next() {
        std::uniform_real_distribution<float> step(11, 40), turn(-1, 1);
        Vec2 from = at_;
        Vec2 d(turn(random_), turn(random_));
        if (d.length() < 0.01f) d = Vec2(1, 0);
        at_ = at_ + d * (step(random_) / d.length());
        at_.x = std::clamp(at_.x, 0.0f, 640.0f);
        at_.y = std::clamp(at_.y, 0.0f, 960.0f);
        from_ = from;
        return at_;
    }
    Vec2 from() const { return from_; }

private:
    std::mt19937 random_{7};
    Vec2 at_{320, 480};
    Vec2 from_{320, 480};
};

// Waits until the layer holds everything drawn so far.
void finish(GraphicsBoard* board) {
    RenderTexture* layer = board->render_texture();
    layer->begin();
    benchmark::DoNotOptimize(Renderer::current()->readPixels(0, 0, 1, 1));
    layer->end();
}

// Arg: segments laid before timing starts. Each timed iteration lays one more.
void BM_StrokeSegment(benchmark::State& state) {
    Gl& gl = Gl::get();
    if (!gl.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    AutoreleasePool pool;
    GraphicsBoard* board = GraphicsBoard::Create(Rect(0, 0, 640, 960), kBrush, Color4B(255, 0, 0, 255));
    if (!board) {
        state.SkipWithError("no board (are the shaders in the asset folder?)");
        return;
    }
    board->retain();
    Finger finger;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Vec2 to = finger.next();
        board->BrushMoveByDrawnode(finger.from(), to);
    }
    finish(board);
    for (auto _ : state) {
        Vec2 to = finger.next();
        board->BrushMoveByDrawnode(finger.from(), to);
        finish(board);
    }
    state.counters["segments before"] = static_cast<double>(state.range(0));
    board->release();
}
BENCHMARK(BM_StrokeSegment)->Arg(0)->Arg(9999)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::string assets = MENDORA_BUILT_ASSETS;
    if (argc > 1 && argv[1][0] != '-') {
        assets = argv[1];
        argv[1] = argv[0];  // the benchmark library reads the program name first
        --argc;
        ++argv;
    }
    FileUtils::getInstance()->setDefaultResourceRootPath(assets);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
