// Bunnymark: N textured, rotating, alpha-blended sprites from one sheet
// bounce around a 640 x 960 frame. For our renderer and for SDL2's own GL ES 2
// renderer on the same headless window, it finds the largest N whose frame
// (update + draw + glFinish) stays within 16.7 ms, then times a frame that is
// one full-screen blended quad. The last line sums it up:
//   bunnymark ours=N sdl2=M ratio=R fill_ms=F fill_max=X
// where X is how many sprites' worth of pixels that quad's rate blends in
// the budget: what the rasterizer could draw at best if a sprite's pixels
// cost what a full screen's do. They do not: a small turned quad pays for
// its triangles' setup and for the partly covered pixel blocks along its
// edges. So the line goes on with
//   raster_max=Y of_raster=Q px_full=A px_sprite=B
// Y: how many of these sprites the rasterizer alone draws in the budget
// (the last found frame's quads, already placed, sent in one call: no
// update, no transform); A and B: ns a pixel for the same pixels drawn as
// full-screen quads and as the sprites.
// Options: --frames K (timed frames per trial), --shots DIR (writes a PNG of
// each renderer's frame there).
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color4B;
using engine::Mat4;
using engine::Quad;

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kSprite = 32;      // frame size in the sheet, pixels
constexpr int kSheetFrames = 4;  // 2 x 2 frames in a 64 x 64 sheet
constexpr double kBudgetMs = 16.7;
constexpr float kPi = 3.14159265f;

struct Bunny {
    float x, y, vx, vy, angle, spin;
    int frame;
};

/// The sheet: four soft-edged discs of different colours, straight alpha.
std::vector<uint8_t> makeSheet() {
    const uint8_t tints[kSheetFrames][3] = {
        {250, 250, 250}, {250, 180, 90}, {120, 200, 250}, {200, 120, 220}};
    int side = kSprite * 2;
    std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int f = (y / kSprite) * 2 + x / kSprite;
            float cx = x % kSprite + 0.5f - kSprite / 2.0f, cy = y % kSprite + 0.5f - kSprite / 2.0f;
            float d = std::sqrt(cx * cx + cy * cy);
            float a = std::clamp((kSprite / 2.0f - d) / 3.0f, 0.0f, 1.0f);
            uint8_t* p = px.data() + (static_cast<size_t>(y) * side + x) * 4;
            // An ear-like notch keeps the rotation visible.
            bool notch = cy < -4 && std::fabs(cx) < 3;
            p[0] = notch ? 40 : tints[f][0];
            p[1] = notch ? 40 : tints[f][1];
            p[2] = notch ? 40 : tints[f][2];
            p[3] = static_cast<uint8_t>(a * 200);
        }
    return px;
}

class World {
public:
    explicit World(unsigned seed) : rng_(seed) {}
    void resize(size_t n) {
        std::uniform_real_distribution<float> ux(0, kWidth), uy(0, kHeight), uv(-240, 240), us(-3, 3);
        while (bunnies_.size() < n)
            bunnies_.push_back({ux(rng_), uy(rng_), uv(rng_), uv(rng_), 0, us(rng_),
                                static_cast<int>(bunnies_.size() % kSheetFrames)});
        bunnies_.resize(n);
    }
    void update(float dt) {
        for (Bunny& b : bunnies_) {
            b.vy -= 600 * dt;
            b.x += b.vx * dt;
            b.y += b.vy * dt;
            if (b.x < 0 || b.x > kWidth) {
                b.vx = -b.vx;
                b.x = std::clamp(b.x, 0.0f, static_cast<float>(kWidth));
            }
            if (b.y < 0) {
                b.vy = std::fabs(b.vy) * 0.9f + 100;
                b.y = 0;
            } else if (b.y > kHeight) {
                b.vy = 0;
                b.y = kHeight;
            }
            b.angle += b.spin * dt * 60;
        }
    }
    const std::vector<Bunny>& bunnies() const { return bunnies_; }

private:
    std::mt19937 rng_;
    std::vector<Bunny> bunnies_;
};

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

/// Median frame time (ms) of `frames` frames after a few warm-up ones.
double medianFrame(const std::function<void()>& frame, int frames) {
    for (int i = 0; i < 3; ++i) frame();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double t0 = nowMs();
        frame();
        times.push_back(nowMs() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// The search for the largest n whose frame fits the budget: doubling from
/// 500 until a frame is too slow, then bisection to about 1 %.
class Search {
public:
    bool done() const { return done_; }
    size_t next() const { return probe_; }
    size_t result() const { return lo_; }
    void report(double ms) {
        bool fits = ms <= kBudgetMs;
        if (!bisecting_) {
            if (fits) {
                lo_ = probe_;
                probe_ *= 2;
                done_ = probe_ > 4000000;
                return;
            }
            hi_ = probe_;
            bisecting_ = true;
        } else {
            (fits ? lo_ : hi_) = probe_;
        }
        done_ = hi_ - lo_ <= std::max<size_t>(lo_ / 100, 10);
        probe_ = (lo_ + hi_) / 2;
    }

private:
    size_t lo_ = 0, hi_ = 0, probe_ = 500;
    bool bisecting_ = false, done_ = false;
};

/// One contender: how to run a frame with n sprites, and its search.
struct Contender {
    const char* name;
    std::function<void(size_t)> reset;  // puts n sprites in their first places
    std::function<void()> frame;
    Search search;
    double best = 0;
};

/// Runs both searches side by side. Each step times both contenders in
/// alternating rounds and keeps each one's fastest median: other work on a
/// shared machine only ever slows a frame down, and alternating spreads
/// such work over both alike.
void searchTogether(Contender& a, Contender& b, int frames) {
    while (!a.search.done() || !b.search.done()) {
        Contender* both[] = {&a, &b};
        for (Contender* c : both) c->best = 1e9;
        for (int round = 0; round < 3; ++round)
            for (Contender* c : both) {
                if (c->search.done()) continue;
                c->reset(c->search.next());
                c->best = std::min(c->best, medianFrame(c->frame, frames));
            }
        for (Contender* c : both) {
            if (c->search.done()) continue;
            std::printf("  %-5s n=%-7zu %.2f ms\n", c->name, c->search.next(), c->best);
            c->search.report(c->best);
        }
    }
}

void saveShot(const std::string& dir, const char* name) {
    if (dir.empty()) return;
    std::vector<uint8_t> px = engine::GLContext::readPixels(0, 0, kWidth, kHeight);
    engine::Image image;
    image.initWithRawData(px.data(), kWidth, kHeight, true);
    image.saveToPNG(dir + "/bunnymark_" + name + ".png", false);
}

// -- our renderer ------------------------------------------------------------

struct Ours {
    engine::Renderer renderer;
    engine::RefPtr<engine::Texture2D> sheet;
    World world{1};
    Quad frames[kSheetFrames];

    explicit Ours(const std::vector<uint8_t>& straight) {
        renderer.setDesignSize(engine::Size(kWidth, kHeight));
        renderer.setViewport(engine::Rect(0, 0, kWidth, kHeight));
        renderer.setFrameSize(kWidth, kHeight);
        renderer.setClearColor(engine::Color4F(0.1f, 0.1f, 0.15f, 1));
        engine::Image image;
        image.initWithRawData(straight.data(), kSprite * 2, kSprite * 2, false);
        sheet = engine::Texture2D::createWithImage(image);
        for (int f = 0; f < kSheetFrames; ++f) {
            float u0 = (f % 2) * 0.5f, v0 = (f / 2) * 0.5f, h = kSprite / 2.0f;
            Quad& q = frames[f];
            q.bl = {-h, -h, 0, Color4B::WHITE, u0, v0 + 0.5f};
            q.br = {h, -h, 0, Color4B::WHITE, u0 + 0.5f, v0 + 0.5f};
            q.tl = {-h, h, 0, Color4B::WHITE, u0, v0};
            q.tr = {h, h, 0, Color4B::WHITE, u0 + 0.5f, v0};
        }
    }

    void frame() {
        world.update(1.0f / 60);
        renderer.beginFrame();
        engine::DrawState state;
        state.texture = sheet.get();
        // White at full opacity: marked so, as a sprite node marks it.
        state.untinted = true;
        // One transform per sprite, as a sprite node hands the renderer.
        for (const Bunny& b : world.bunnies()) {
            Mat4 m = Mat4::translation(b.x, b.y) * Mat4::rotationZ(-b.angle * kPi / 180);
            renderer.drawQuad(frames[b.frame], m, state);
        }
        renderer.endFrame();
        glFinish();
    }

    void fill() {
        renderer.beginFrame();
        engine::DrawState state;
        state.texture = sheet.get();
        Quad q = frames[0];
        q.bl.x = q.tl.x = 0;
        q.br.x = q.tr.x = kWidth;
        q.bl.y = q.br.y = 0;
        q.tl.y = q.tr.y = kHeight;
        renderer.drawQuad(q, Mat4::identity(), state);
        renderer.endFrame();
        glFinish();
    }

    /// The sprites as the world has them now, placed in world space.
    std::vector<Quad> placedSprites() const {
        std::vector<Quad> out;
        out.reserve(world.bunnies().size());
        for (const Bunny& b : world.bunnies()) {
            Mat4 m = Mat4::translation(b.x, b.y) * Mat4::rotationZ(-b.angle * kPi / 180);
            Quad q = frames[b.frame];
            for (engine::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                engine::Vec2 p = m.transformPoint({v->x, v->y});
                v->x = p.x;
                v->y = p.y;
            }
            out.push_back(q);
        }
        return out;
    }

    /// `sprites` sent as they are, untinted like the sprites: what is left is
    /// the rasterizer's work.
    void placedFrame(const std::vector<Quad>& quads) {
        renderer.beginFrame();
        engine::DrawState state;
        state.texture = sheet.get();
        state.untinted = true;
        renderer.drawQuads(quads.data(), quads.size(), Mat4::identity(), state);
        renderer.endFrame();
        glFinish();
    }

    /// As many pixels as `sprites` sprites cover, as full-screen quads (the
    /// last one only as high as the rest needs), through the sprites' program.
    std::vector<Quad> fullScreenQuads(size_t sprites) const {
        std::vector<Quad> out;
        double rows = static_cast<double>(sprites) * kSprite * kSprite / kWidth;
        for (; rows > 0; rows -= kHeight) {
            Quad q = frames[0];
            const auto top = static_cast<float>(std::min<double>(rows, kHeight));
            q.bl.x = q.tl.x = 0;
            q.br.x = q.tr.x = kWidth;
            q.bl.y = q.br.y = 0;
            q.tl.y = q.tr.y = top;
            out.push_back(q);
        }
        return out;
    }
};

// -- SDL2's renderer ---------------------------------------------------------

struct Sdl {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sheet = nullptr;
    World world{1};

    bool open(SDL_Window* window, const std::vector<uint8_t>& straight) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Asking for a driver turns batching off unless it is asked for too.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Ours samples rotated sprites with linear filtering; SDL would pick
        // nearest, which is cheaper and blockier. Compare like with like.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            std::fprintf(stderr, "bunnymark: SDL renderer: %s\n", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        std::printf("sdl2 renderer: %s\n", info.name);
        sheet = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSprite * 2,
                                  kSprite * 2);
        SDL_UpdateTexture(sheet, nullptr, straight.data(), kSprite * 2 * 4);
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        return sheet != nullptr;
    }
    ~Sdl() {
        if (sheet) SDL_DestroyTexture(sheet);
        if (renderer) SDL_DestroyRenderer(renderer);
    }

    void frame() {
        world.update(1.0f / 60);
        SDL_SetRenderDrawColor(renderer, 25, 25, 38, 255);
        SDL_RenderClear(renderer);
        for (const Bunny& b : world.bunnies()) {
            SDL_Rect src{(b.frame % 2) * kSprite, (b.frame / 2) * kSprite, kSprite, kSprite};
            // SDL counts y downwards; mirror so both show the same picture.
            SDL_FRect dst{b.x - kSprite / 2.0f, kHeight - b.y - kSprite / 2.0f, kSprite, kSprite};
            SDL_RenderCopyExF(renderer, sheet, &src, &dst, b.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        glFinish();
    }
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 11;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(3, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
    }
    engine::GLContextConfig config;
    config.title = "bunnymark";
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    auto context = engine::GLContext::create(config);
    if (!context) {
        std::fprintf(stderr, "bunnymark: no GL ES 2 context\n");
        return 1;
    }
    std::printf("context: %s\n", context->describe().c_str());
    std::vector<uint8_t> sheet = makeSheet();

    Ours ours(sheet);
    Sdl sdl;
    // SDL's renderer makes a context of its own on the window and makes it
    // current whenever it draws; ours is made current before each of its rounds.
    if (!sdl.open(context->getWindow(), sheet)) return 1;

    // Every trial starts from the same scene, so both renderers see the
    // sprites spread the same way.
    Contender a{"ours",
                [&](size_t n) {
                    context->makeCurrent();
                    ours.world = World(1);
                    ours.world.resize(n);
                },
                [&] { ours.frame(); }};
    Contender b{"sdl2",
                [&](size_t n) {
                    sdl.world = World(1);
                    sdl.world.resize(n);
                },
                [&] { sdl.frame(); }};
    searchTogether(a, b, frames);

    b.reset(std::min<size_t>(b.search.result(), 2000));
    sdl.frame();
    saveShot(shots, "sdl2");
    a.reset(std::min<size_t>(a.search.result(), 2000));
    ours.frame();
    saveShot(shots, "ours");

    double fillMs = 1e9;
    for (int round = 0; round < 3; ++round)
        fillMs = std::min(fillMs, medianFrame([&] { ours.fill(); }, frames * 3));

    size_t oursN = a.search.result(), sdlN = b.search.result();
    double ratio = sdlN ? static_cast<double>(oursN) / static_cast<double>(sdlN) : 0;
    const double spritesPerScreen = static_cast<double>(kWidth) * kHeight / (kSprite * kSprite);
    const auto fillMax = static_cast<size_t>(kBudgetMs / fillMs * spritesPerScreen);

    // The rasterizer's own figures, at the size ours reached.
    a.reset(std::max<size_t>(oursN, 1));
    const std::vector<Quad> placed = ours.placedSprites();
    const std::vector<Quad> screens = ours.fullScreenQuads(placed.size());
    double spriteMs = 1e9, fullMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        spriteMs = std::min(spriteMs, medianFrame([&] { ours.placedFrame(placed); }, frames));
        fullMs = std::min(fullMs, medianFrame([&] { ours.placedFrame(screens); }, frames));
    }
    const double pixels = static_cast<double>(placed.size()) * kSprite * kSprite;
    const auto rasterMax = static_cast<size_t>(static_cast<double>(placed.size()) * kBudgetMs / spriteMs);
    std::printf(
        "bunnymark ours=%zu sdl2=%zu ratio=%.2f fill_ms=%.3f fill_max=%zu of_fill=%.2f raster_max=%zu "
        "of_raster=%.2f px_full=%.2f px_sprite=%.2f\n",
        oursN, sdlN, ratio, fillMs, fillMax,
        fillMax ? static_cast<double>(oursN) / static_cast<double>(fillMax) : 0.0, rasterMax,
        rasterMax ? static_cast<double>(oursN) / static_cast<double>(rasterMax) : 0.0, fullMs * 1e6 / pixels,
        spriteMs * 1e6 / pixels);
    return 0;
}
