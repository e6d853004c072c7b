// The drawing board of the decoration stage, headless at 640 x 960: the time
// of one stroke segment (laid into the layer and waited for, so the
// rasterizer's work counts) on a fresh board and on a board that already
// holds 10,000 segments (painting must not slow down as the picture fills);
// the time of an undo and of a redo on a layer full of strokes; and the
// history's peak bytes over 1,000 random steps.
//   bench_drawing [ASSET_DIR] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "Classes/GUI/Game/GraphicsBoard.h"
#include "bench/support/HeadlessGl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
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
constexpr const char* kEraser = "bench_eraser.png";
constexpr const char* kStamp = "bench_stamp.png";

void addFrame(const char* name, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i * 7);
    Image image;
    image.initWithRawData(rgba.data(), size, size, true);
    Texture2D* texture = Texture2D::createWithImage(image);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
}

void finish(GraphicsBoard* board);

// The first draws of a context build its programs and buffers; a board
// thrown away afterwards takes that cost, so the first measured segment does not.
void warmUp() {
    AutoreleasePool pool;
    GraphicsBoard* board = GraphicsBoard::Create(Rect(0, 0, 640, 960), kBrush, Color4B(255, 0, 0, 255));
    if (!board) return;
    for (int i = 0; i < 100; ++i)
        board->BrushMoveByDrawnode(Vec2(static_cast<float>(i * 6), 100),
                                   Vec2(static_cast<float>(i * 6), 800));
    board->Undo();
    board->Redo();
    finish(board);
}

// The draw form's 60-unit pen, 80-unit eraser and 100-unit stamps, and a
// warmed-up context.
void prepareBoard() {
    addFrame(kBrush, 60);
    addFrame(kEraser, 80);
    addFrame(kStamp, 100);
    warmUp();
}

struct Gl {
    static bench::HeadlessGl& get() { return bench::HeadlessGl::get(prepareBoard); }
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
    bench::HeadlessGl& gl = Gl::get();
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

GraphicsBoard* makeBoard(benchmark::State& state) {
    if (!Gl::get().renderer) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    GraphicsBoard* board = GraphicsBoard::Create(Rect(0, 0, 640, 960), kBrush, Color4B(255, 0, 0, 255));
    if (!board) state.SkipWithError("no board (are the shaders in the asset folder?)");
    return board;
}

// One stroke of `segments` moves, as one step.
void stroke(GraphicsBoard* board, Finger& finger, int segments) {
    board->BeginHistoryStep();
    for (int i = 0; i < segments; ++i) {
        Vec2 to = finger.next();
        board->BrushMoveByDrawnode(finger.from(), to);
    }
    board->EndHistoryStep();
}

// A layer covered by 60 strokes of 100 segments; then an undo (or a redo)
// is timed, the other one putting the layer back untimed.
void undoRedo(benchmark::State& state, bool timeUndo) {
    AutoreleasePool pool;
    GraphicsBoard* board = makeBoard(state);
    if (!board) return;
    board->retain();
    Finger finger;
    for (int i = 0; i < 60; ++i) stroke(board, finger, 100);
    finish(board);
    for (auto _ : state) {
        if (!timeUndo) state.PauseTiming();
        board->Undo();
        finish(board);
        if (timeUndo)
            state.PauseTiming();
        else
            state.ResumeTiming();
        board->Redo();
        finish(board);
        if (timeUndo) state.ResumeTiming();
    }
    state.counters["steps kept"] = static_cast<double>(board->history()->undoCount());
    state.counters["history MiB"] = static_cast<double>(board->history()->bytes()) / (1 << 20);
    board->release();
}

void BM_Undo(benchmark::State& state) { undoRedo(state, true); }
void BM_Redo(benchmark::State& state) { undoRedo(state, false); }
BENCHMARK(BM_Undo)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Iterations(100)->Unit(benchmark::kMillisecond);

// 1,000 steps of a child at play: strokes of 5 to 200 segments in the pen or
// the eraser, stamps, and now and then a few undos. The history's bytes are
// read after every step.
void BM_HistoryPeakBytes(benchmark::State& state) {
    AutoreleasePool pool;
    GraphicsBoard* board = makeBoard(state);
    if (!board) return;
    board->retain();
    std::mt19937 random(5);
    Finger finger;
    size_t peak = 0, smallest = SIZE_MAX;
    for (auto _ : state) {
        for (int step = 0; step < 1000; ++step) {
            const unsigned kind = random() % 10;
            if (kind < 5) {
                board->SetBrush(Sprite::createWithSpriteFrameName(kBrush), Color4B(0, 200, 100, 255));
                stroke(board, finger, 5 + static_cast<int>(random() % 196));
            } else if (kind < 7) {
                board->SetEraser(Sprite::createWithSpriteFrameName(kEraser), false);
                stroke(board, finger, 5 + static_cast<int>(random() % 60));
            } else if (kind < 9) {
                board->SetBrush(Sprite::createWithSpriteFrameName(kStamp), Color4B::WHITE);
                board->BrushPicture(
                    Vec2(static_cast<float>(random() % 640), static_cast<float>(random() % 960)));
            } else {
                for (unsigned i = random() % 4; i > 0; --i) board->Undo();
            }
            peak = std::max(peak, board->history()->bytes());
            if (step > 100) smallest = std::min(smallest, board->history()->undoCount());
        }
    }
    state.counters["peak MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["fewest steps kept"] = static_cast<double>(smallest);
    state.counters["budget MiB"] = static_cast<double>(board->history()->budget()) / (1 << 20);
    board->release();
}
BENCHMARK(BM_HistoryPeakBytes)->Iterations(1)->Unit(benchmark::kSecond);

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
