/*
 * Builds a single scene that puts the engine's node types through their less common paths. init()
 * first paints a sprite sheet in memory, writes it to a scratch folder and loads it through the
 * frame cache, because the sprites and the fountains look their frames up by name. The add methods
 * then stack the scene from back to front, so their order is the drawing order. The lens overlay
 * comes last because it has to darken what lies beneath it.
 */
#include "app/demos/NodesDemo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace demos {

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// A sprite sheet, drawn here and written out the way a packer would.
struct Canvas {
    // Pixels are RGBA bytes with row 0 at the top, and start fully transparent.
    int w, h;
    std::vector<uint8_t> rgba;
    Canvas(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width * height * 4), 0) {}
    // Replaces the pixel without blending. Points outside the canvas are dropped, so callers need
    // not clip.
    void put(int x, int y, Color4B c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

// A five-pointed star inside the cell (x, y, size), stored upright.
bool inStar(float px, float py) {
    // atan2 can return as little as -pi; the added turns keep fmod's argument positive, so k runs
    // from 0 to 1 across each fifth of the circle.
    float a = std::atan2(py, px), r = std::sqrt(px * px + py * py);
    float k = std::fmod(a + 2 * kPi + kPi / 2, 2 * kPi / 5) / (2 * kPi / 5);
    // The outline reaches radius 1 where k is 0 and falls to 0.45 where k is 0.5, halfway between
    // two tips. At k = 0.25 it is 0.725.
    float edge = 0.45f + 0.55f * std::fabs(k * 2 - 1);
    return r < edge;
}

// Tests the sign of a sextic heart curve; the scale and shift fit it into the square from -1 to 1.
// On the line px = 0 the heart runs from its tip at about py -0.85 to its notch at about 0.44.
bool inHeart(float px, float py) {
    float x = px * 1.2f, y = py * 1.2f + 0.25f;
    float q = x * x + y * y - 0.6f;
    return q * q * q - x * x * y * y * y < 0;
}

// Writes sheet.png and sheet.plist into `dir`: a star, a heart stored
// turned (rotated) and a ball trimmed out of a larger picture.
void writeSheet(const std::string& dir) {
    // The three pictures must not overlap, and their places are repeated by hand in the plist
    // below. Moving one here means changing its frame there.
    Canvas c(288, 128);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Samples pixel centres, mapping 0..95 to about -0.99..0.99. py is negated because
            // rows run downward while the shape tests take y as up.
            float px = (x + 0.5f) / 48 - 1, py = 1 - (y + 0.5f) / 48;
            if (inStar(px, py)) c.put(x, y, Color4B(255, static_cast<uint8_t>(190 + y / 2), 40, 255));
        }
    // The heart, upright 80 x 96, stored turned clockwise at (100, 0) as 96 x 80.
    for (int v = 0; v < 96; ++v)
        for (int u = 0; u < 80; ++u) {
            float px = (u + 0.5f) / 40 - 1, py = 1 - (v + 0.5f) / 48;
            // The upright pixel (u, v) goes to column 195 - v, row u, so the top row becomes the
            // rightmost column: (0, 0) lands at (195, 0) and (0, 95) at (100, 0).
            if (inHeart(px, py)) c.put(100 + (96 - 1 - v), u, Color4B(230, 40, 90, 255));
        }
    // The ball: 64 x 64 at (200, 60), trimmed out of a 100 x 100 picture, right of and below its centre.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < 31) {
                // The shade falls from about 251 at the middle to about 100 at the rim, and green
                // follows at half its range plus 60, which stays below 256.
                auto shade = static_cast<uint8_t>(255 - std::min(200.f, d * 5));
                c.put(x + 200, y + 60, Color4B(40, static_cast<uint8_t>(shade / 2 + 60), shade, 255));
            }
        }
    Image image;
    image.initWithRawData(c.rgba.data(), c.w, c.h, false);
    image.saveToPNG(dir + "sheet.png", true);

    // The heart's frame gives its upright size, 80 x 96, though it covers 96 x 80 in the sheet;
    // the rotated flag accounts for the difference. The ball's offset has y up, so {10,-8} puts
    // its centre at (60, 42) from the lower left of its 100 x 100 picture. The stream closes on
    // return, which flushes the file before init() reads it.
    std::ofstream plist(dir + "sheet.plist");
    plist << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>star.png</key><dict>
      <key>frame</key><string>{{0,0},{96,96}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{96,96}</string></dict>
    <key>heart.png</key><dict>
      <key>frame</key><string>{{100,0},{80,96}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{80,96}</string></dict>
    <key>ball.png</key><dict>
      <key>frame</key><string>{{200,60},{64,64}}</string><key>offset</key><string>{10,-8}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{100,100}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>size</key><string>{288,128}</string><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";
}

// Particles leave between 50 and 90 degrees, leaning to the right; addParticles() mirrors the
// second fountain to lean left. The blend adds light, so overlapping particles brighten.
EmitterDef sparkles() {
    EmitterDef d;
    d.maxParticles = 160;
    d.lifespan = 1.2f;
    d.lifespanVariance = 0.3f;
    d.angle = 70;
    d.angleVariance = 20;
    d.speed = 220;
    d.speedVariance = 40;
    d.gravity = {0, -260};
    d.startSize = 14;
    d.startSizeVariance = 4;
    d.finishSize = 4;
    d.startColor = {1, 0.85f, 0.3f, 1};
    d.finishColor = {1, 0.3f, 0.1f, 0.2f};
    d.blendSource = blend::kSrcAlpha;
    d.blendDestination = blend::kOne;
    return d;
}

// An angle variance of 180 spreads the particles over the full circle. Each moves between radius
// 70 and 5 while turning 180 degrees a second, or three quarters of a turn in its 1.5 seconds.
EmitterDef swirl() {
    EmitterDef d;
    d.type = EmitterDef::Type::Radial;
    d.maxParticles = 90;
    d.lifespan = 1.5f;
    d.maxRadius = 70;
    d.minRadius = 5;
    d.rotatePerSecond = 180;
    d.angleVariance = 180;
    d.startSize = 22;
    d.finishSize = 6;
    d.startColor = {0.6f, 0.95f, 1, 1};
    d.finishColor = {0.3f, 0.5f, 1, 0.3f};
    d.blendSource = blend::kSrcAlpha;
    d.blendDestination = blend::kOne;
    return d;
}

// Paints three strokes and erases across them, into a drawing layer, as the
// painting board does, and returns the layer as a sprite.
Sprite* paintedLayer(Renderer& renderer) {
    RenderTexture* layer = RenderTexture::create(200, 120);
    if (!layer) return nullptr;
    layer->clear(0, 0, 0, 0);
    // Draws at once instead of waiting for a scene: the node has no parent, so it is visited by
    // hand, and between begin() and end() so that it lands in the layer.
    auto stroke = [&](Vec2 a, Vec2 b, float radius, Color4F color, BlendFunc blend) {
        layer->begin();
        DrawNode* node = DrawNode::create();
        node->setBlendFunc(blend);
        node->drawSegment(a, b, radius, color);
        node->visit(renderer, renderer.getMatrix(), Node::kFlagTransformDirty);
        layer->end();
    };
    stroke({20, 30}, {180, 40}, 12, {0.95f, 0.2f, 0.3f, 1}, BlendFunc::kAlphaPremultiplied);
    stroke({20, 60}, {180, 70}, 12, {0.2f, 0.7f, 0.3f, 1}, BlendFunc::kAlphaPremultiplied);
    stroke({20, 90}, {180, 100}, 12, {0.2f, 0.4f, 0.95f, 1}, BlendFunc::kAlphaPremultiplied);
    // The eraser: the source adds nothing and the layer keeps 1 - alpha of what it had. Alpha 1
    // therefore clears both colour and alpha, leaving a transparent gap through all three strokes.
    stroke({100, 10}, {100, 110}, 8, {0, 0, 0, 1}, BlendFunc{blend::kZero, blend::kOneMinusSrcAlpha});
    Sprite* shown = Sprite::createWithTexture(layer->getTexture());
    shown->setFlippedY(true);  // a render texture's rows run bottom-up
    return shown;
}

}  // namespace

NodesDemo* NodesDemo::create() { return make<NodesDemo>(); }

bool NodesDemo::init() {
    if (!DemoScene::init()) return false;
    // The sheet is written to a scratch folder and read back through the
    // sheet reader; its picture stays in the texture cache once read.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "engine-demos-nodes";
    // The error code keeps folder failures from throwing. If the folder cannot be made, that shows
    // up as the sheet failing to load.
    std::error_code ec;
    std::filesystem::create_directories(scratch, ec);
    // writeSheet() appends bare file names, so the trailing slash is required.
    const std::string dir = scratch.string() + "/";
    writeSheet(dir);
    const bool loaded = SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "sheet.plist");
    // Removed before the result is checked, so the folder goes on failure too.
    std::filesystem::remove_all(scratch, ec);
    if (!loaded) {
        log("nodes demo: cannot read the sheet written to %s", dir.c_str());
        return false;
    }
    addChild(LayerColor::create(Color4B(120, 190, 235, 255), kWidth, kHeight));
    addGround();
    addTitles();
    addSprites();
    addPainting();
    addParticles();
    addLens();
    return true;
}

void NodesDemo::addGround() {
    DrawNode* ground = DrawNode::create();
    std::vector<Vec2> hill;
    // Both ends are included, giving 49 points 10 apart that span the full width. The height
    // swings between 160 and 220, and the two bottom corners then close the shape.
    for (int i = 0; i <= 48; ++i) {
        float x = kWidth * static_cast<float>(i) / 48;
        hill.emplace_back(x, 190 + 30 * std::sin(x / 70));
    }
    hill.emplace_back(kWidth, 0);
    hill.emplace_back(0, 0);
    ground->drawPolygon(hill, {0.35f, 0.7f, 0.3f, 1}, 3, {0.2f, 0.5f, 0.2f, 1});
    addChild(ground);
}

void NodesDemo::addTitles() {
    Label* title = Label::createWithTTF("Mendora nodes", Label::kDefaultFont, 40);
    title->setPosition(kWidth / 2.f, kHeight - 40.f);
    title->setTextColor(Color4B(255, 255, 255, 255));
    addChild(title);
    Label* text = Label::createWithTTF(
        "Sprites from a sheet, a rotated and a trimmed frame, particles, strokes "
        "and an eraser, and a lens cut out of a dark overlay. \xC3\xA9\xE2\x82\xAC",
        Label::kDefaultFont, 18, Size(420, 0), TextHAlignment::CENTER);
    text->setPosition(kWidth / 2.f, kHeight - 100.f);
    text->setColor(Color3B(20, 40, 90));
    addChild(text);
}

void NodesDemo::addSprites() {
    struct Placed {
        const char* frame;
        float x, y, scale;
        bool flip;
        Color3B tint;
        uint8_t opacity;
    };
    // Frame names must match the plist keys in writeSheet(). White leaves a picture's colours as
    // they are. The ball appears plain and flipped because its trim offset has to be mirrored
    // along with its pixels.
    const Placed placed[] = {
        {"star.png", 80, 440, 1, false, Color3B::WHITE, 255},
        {"heart.png", 200, 440, 1, false, Color3B::WHITE, 255},
        {"heart.png", 300, 440, 0.7f, true, Color3B(150, 150, 255), 255},
        {"ball.png", 410, 440, 1, false, Color3B::WHITE, 160},
        {"ball.png", 410, 260, 1, true, Color3B::WHITE, 255},
    };
    for (const Placed& p : placed) {
        Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        s->setFlippedX(p.flip);
        s->setColor(p.tint);
        s->setOpacity(p.opacity);
        addChild(s);
    }
}

void NodesDemo::addPainting() {
    // The strokes are rendered right here during init(), which needs a current renderer; without
    // one the scene goes on without the painting.
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    if (Sprite* painting = paintedLayer(*renderer)) {
        painting->setPosition(140, 290);
        addChild(painting);
    }
}

// A fountain and its mirror image, and a swirl; they run while the scene does.
void NodesDemo::addParticles() {
    for (float mirror : {1.f, -1.f}) {
        ParticleSystemQuad* fountain = ParticleSystemQuad::create(sparkles());
        fountain->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("star.png"));
        // The fountains stand at x 300 and 180, and the negative scale turns the left one outward.
        fountain->setPosition(kWidth / 2.f + mirror * 60, 200);
        fountain->setScaleX(mirror);
        addChild(fountain);
    }
    ParticleSystemQuad* vortex = ParticleSystemQuad::create(swirl());
    // With a radius of 70 the swirl's particle centres reach up to y 160, where the dark overlay
    // begins, so it stays bright.
    vortex->setPosition(390, 90);
    addChild(vortex);
}

// Everything below the text is darkened except inside an ellipse.
void NodesDemo::addLens() {
    DrawNode* lens = DrawNode::create();
    std::vector<Vec2> ellipse;
    // Stops before 200, which would repeat the first point; the polygon closes itself. The half
    // axes are about 79 and 60.
    for (int i = 0; i < 200; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / 200;
        ellipse.emplace_back(0.93f * 170 / 2 * std::cos(t), 0.92f * 130 / 2 * std::sin(t));
    }
    lens->drawPolygon(ellipse, {1, 1, 0, 1}, 0, {1, 1, 0, 1});
    // Relative to the overlay, which sits at y 160, so in the scene the lens is centred on (200,
    // 440), over the upright heart.
    lens->setPosition(200, 280);
    ClippingNode* overlay = ClippingNode::create(lens);
    // Inverted, the clip shows its content outside the stencil shape, so the ellipse becomes the
    // hole. The lens's own yellow is not seen.
    overlay->setInverted(true);
    overlay->setContentSize(Size(kWidth, 380));
    overlay->addChild(LayerColor::create(Color4B(0, 0, 0, 140), kWidth, 380));
    overlay->setPosition(0, 160);
    addChild(overlay);
}
}  // namespace demos
