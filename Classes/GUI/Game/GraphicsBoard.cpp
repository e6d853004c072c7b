/*
 * Paints strokes, stamps and erasures into an off-screen layer and shows that layer through a base
 * sprite's shader. The drawing calls check for a layer and a tool, flip y into layer space, render
 * between begin() and end(), then report the changed rectangle to touched(). Those rectangles grow
 * into one pending area until the step closes, when its pixels are read back and committed to the
 * history. Undo and redo take a patch from that history and write it straight onto the layer.
 * Initialisation must finish with base, layer and shader in place before anything is drawn.
 */
#include "Classes/GUI/Game/GraphicsBoard.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Classes/Entity/Utils.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr const char* kSource = "Classes/GUI/Game/GraphicsBoard";

// Both factors suit premultiplied colours: the source is added whole and the layer keeps 1 -
// source alpha of itself.
constexpr BlendFunc kNormalBlend{blend::kOne, blend::kOneMinusSrcAlpha};
// The source colour counts for nothing here, only its alpha: a source alpha of 1 leaves the layer
// at 0, and 0.5 leaves half of colour and alpha alike.
constexpr BlendFunc kEraseBlend{blend::kZero, blend::kOneMinusSrcAlpha};
// Round ends and the draw node's fading rim reach a little past the shape.
constexpr float kEdgeMargin = 3;

// The pixels a box from (x0, y0) to (x1, y1) in layer units covers, with the margin.
PixelRect pixelsOf(float x0, float y0, float x1, float y1) {
    // Rounding goes outward on each side, so a partly covered pixel is still inside the box. From
    // x0 = 10.4 to x1 = 20.2 the left edge is floor(7.4) = 7 and the right is ceil(23.2) = 24, a
    // width of 17. The result may reach outside the layer; EndHistoryStep() clips it.
    const int left = static_cast<int>(std::floor(x0 - kEdgeMargin));
    const int bottom = static_cast<int>(std::floor(y0 - kEdgeMargin));
    const int right = static_cast<int>(std::ceil(x1 + kEdgeMargin));
    const int top = static_cast<int>(std::ceil(y1 + kEdgeMargin));
    return {left, bottom, right - left, top - bottom};
}

struct ShaderFiles {
    const char* vertex;
    const char* fragment;
};

ShaderFiles shaderFiles(EGraphicsBoardMode mode) {
    switch (mode) {
        case BOARD_MODE_COLOR_WITH_PALETTE:
            return {"Shaders/GraphicsBoard_ColorWithPalette.vsh",
                    "Shaders/GraphicsBoard_ColorWithPalette.fsh"};
        case BOARD_MODE_STENCIL:
            return {"Shaders/GraphicsBoard_Stencil.vsh", "Shaders/GraphicsBoard_Stencil.fsh"};
        case BOARD_MODE_COLOR:
            break;
    }
    // A value outside the enum also lands here and gets the plain colour pair.
    return {"Shaders/GraphicsBoard_Color.vsh", "Shaders/GraphicsBoard_Color.fsh"};
}

}  // namespace

// A failed board is released at once, which drops the reference from new; a good one goes to the
// autorelease pool, so the caller must retain it or add it to a parent to keep it.
GraphicsBoard* GraphicsBoard::Create(const Rect& rect, const std::string& brush, const Color4B& color) {
    auto* board = new GraphicsBoard();
    if (!board->InitWithFile(rect, brush, color)) {
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

GraphicsBoard::~GraphicsBoard() {
    if (render_texture_ && render_texture_->isDrawing()) render_texture_->end();
}

// Fractions of the size are cut off, so a width of 100.7 gives a 100 pixel layer, and a size below
// one pixel fails before any layer is requested. A brush name without a frame does not fail the
// board: it starts with no tool, and canDraw() refuses strokes until one is set.
bool GraphicsBoard::InitWithFile(const Rect& rect, const std::string& brush, const Color4B& color) {
    if (!Node::init()) return false;
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    // The colour mode shows only the layer, so the base is no more than the
    // quad it is drawn on: the layer's own texture serves, rather than a
    // second window-sized picture nobody sees.
    RenderTexture* layer = width > 0 && height > 0 ? makeLayer(width, height) : nullptr;
    if (!layer) return false;
    Sprite* tool = nullptr;
    if (SpriteFrame* frame = Utils::getSpriteFrame(brush)) tool = Sprite::createWithSpriteFrame(frame);
    return initBoard(Sprite::createWithTexture(layer->getTexture()), layer, tool, BOARD_MODE_COLOR, color);
}

bool GraphicsBoard::InitWithFile(Sprite* native, Sprite* brush, const EGraphicsBoardMode& mode,
                                 const Color4B& color) {
    if (!Node::init() || !native) return false;
    const Size& size = native->getContentSize();
    RenderTexture* layer = makeLayer(static_cast<int>(size.width), static_cast<int>(size.height));
    return layer && initBoard(native, layer, brush, mode, color);
}

RenderTexture* GraphicsBoard::makeLayer(int width, int height) {
    RenderTexture* layer = RenderTexture::create(width, height);
    if (!layer) {
        log("GraphicsBoard: no %dx%d drawing layer; the board is not made", width, height);
        return nullptr;
    }
    layer->clear(0, 0, 0, 0);
    return layer;
}

// The order matters: SetShader() comes last because it needs both the base sprite and the layer,
// and its result decides whether the board is usable.
bool GraphicsBoard::initBoard(Sprite* native, RenderTexture* layer, Sprite* brush,
                              const EGraphicsBoardMode& mode, const Color4B& color) {
    native_sprite_ = native;
    addChild(native);
    native->setBlendFunc(kNormalBlend);

    if (brush) {
        brush->setAnchorPoint(Vec2(0.5f, 0.5f));
        brush->setPosition(Vec2(0, 0));
    }
    SetBrush(brush, color);

    render_texture_ = layer;
    // Only the size is passed, not pixels; makeLayer() has just cleared the layer to full
    // transparency.
    history_ = std::make_unique<BoardHistory>(layer->getPixelsWide(), layer->getPixelsHigh());
    stroke_ = DrawNode::create();
    stroke_->setLineWidth(2);
    return SetShader(mode);
}

// The base's program state is replaced only after the new program and state both exist, so a
// failed call leaves the previous look. The layer texture is bound to each new state, since the
// binding belongs to the state and not to the sprite.
bool GraphicsBoard::SetShader(const EGraphicsBoardMode& mode) {
    if (!native_sprite_ || !render_texture_) return false;
    const ShaderFiles files = shaderFiles(mode);
    ShaderProgram* program = ShaderProgram::createWithFilenames(files.vertex, files.fragment);
    if (!program || program->isFallback()) {
        // The default program would show the base as it is, not the layer:
        // painting would be invisible, so the board refuses to be made.
        log("GraphicsBoard: %s + %s did not build; the board cannot show its drawing layer", files.vertex,
            files.fragment);
        return false;
    }
    ProgramState* state = ProgramState::create(program);
    if (!state) return false;
    native_sprite_->setProgramState(state);
    state->setUniformTexture("u_texture1", render_texture_->getTexture());
    return true;
}

// Passing null keeps the present tool and only recolours it. Setting the normal blend is also what
// turns an erasing tool back into a painting one.
void GraphicsBoard::SetBrush(Sprite* sprite, const Color4B& color) {
    if (sprite) {
        graphics_sprite_ = sprite;
        sprite->setLocalZOrder(1);
    }
    if (!graphics_sprite_) return;
    graphics_sprite_->setBlendFunc(kNormalBlend);
    graphics_sprite_->setColor(Color3B(color.r, color.g, color.b));
    graphics_sprite_->setOpacity(color.a);
}

void GraphicsBoard::SetEraser(Sprite* sprite, bool fill) {
    if (sprite) graphics_sprite_ = sprite;
    if (graphics_sprite_) graphics_sprite_->setBlendFunc(kEraseBlend);
    if (fill && render_texture_) {
        // The clear covers the whole layer, so the whole layer is reported as touched; outside an
        // open step this becomes an undo step by itself.
        render_texture_->clear(0, 0, 0, 1);
        touched({0, 0, render_texture_->getPixelsWide(), render_texture_->getPixelsHigh()});
    }
}

bool GraphicsBoard::canDraw(const char* operation) const {
    if (render_texture_ && graphics_sprite_) return true;
    return assertFailed(kSource, operation,
                        render_texture_ ? "the board has no brush" : "the board has no layer");
}

// Reads the layer without a null check, so callers must pass canDraw() first.
float GraphicsBoard::layerHeight() const { return static_cast<float>(render_texture_->getPixelsHigh()); }

// On a layer 600 high, a point at y = 100 is drawn at 500. A tool 50 wide gives a radius of 15, so
// the band is 30 across. Taking the blend from the tool lets the same code paint or erase, and the
// fixed alpha of 1 makes the eraser remove everything under the band's solid part.
void GraphicsBoard::BrushMoveByDrawnode(const Vec2& from, const Vec2& to) {
    if (!canDraw("BrushMoveByDrawnode")) return;
    const float h = layerHeight();
    const Color3B& c = graphics_sprite_->getColor();
    const Vec2 a(from.x, h - from.y), b(to.x, h - to.y);
    const float radius = 0.3f * graphics_sprite_->getContentSize().width;
    stroke_->setBlendFunc(graphics_sprite_->getBlendFunc());
    stroke_->drawSegment(a, b, radius, Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    render_texture_->begin();
    render_texture_->render(stroke_.get());
    render_texture_->end();
    // The node is kept between calls; without emptying it the next call would draw the old
    // segments again, with whatever blend is then set.
    stroke_->clear();
    touched(pixelsOf(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
                     std::max(a.y, b.y) + radius));
}

// Builds a new sprite from the tool's frame, so the tool's tint, opacity and blend do not carry
// over to the stamp.
void GraphicsBoard::BrushPicture(const Vec2& at) {
    if (!canDraw("BrushPicture")) return;
    Sprite* stamp = Sprite::createWithSpriteFrame(graphics_sprite_->getSpriteFrame());
    if (!stamp) return;
    const Vec2 centre(at.x, layerHeight() - at.y);
    stamp->setPosition(centre);
    // The layer is shown flipped, so the picture is drawn upside down here to appear upright.
    stamp->setFlippedY(true);
    render_texture_->begin();
    render_texture_->render(stamp);
    render_texture_->end();
    const Size& size = stamp->getContentSize();
    touched(pixelsOf(centre.x - size.width / 2, centre.y - size.height / 2, centre.x + size.width / 2,
                     centre.y + size.height / 2));
}

// Must be called after the drawing has ended, because closing a step reads the finished pixels
// back from the layer.
void GraphicsBoard::touched(const PixelRect& area) {
    pending_ = pending_.united(area);
    if (!step_open_) EndHistoryStep();
}

// Beginning while a step is open commits the earlier one first, so its strokes stay a separate
// step.
void GraphicsBoard::BeginHistoryStep() {
    if (step_open_) EndHistoryStep();
    step_open_ = true;
}

void GraphicsBoard::EndHistoryStep() {
    step_open_ = false;
    if (!render_texture_ || !history_) return;
    const PixelRect area =
        pending_.clipped({0, 0, render_texture_->getPixelsWide(), render_texture_->getPixelsHigh()});
    pending_ = {};
    // A stroke wholly off the layer clips to nothing and leaves no step behind.
    if (area.empty()) return;
    history_->commit(area, readLayer(area));
}

// The result has width x height entries whatever happens; they stay zero when there is no renderer
// or too few bytes come back. With a height of 3, row 0 is copied from source row 2.
std::vector<uint32_t> GraphicsBoard::readLayer(const PixelRect& area) {
    std::vector<uint32_t> pixels(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    Renderer* renderer = Renderer::current();
    if (!renderer) return pixels;
    render_texture_->begin();
    // Rows come top first; the history keeps them bottom-up, as the layer is.
    std::vector<uint8_t> rgba = renderer->readPixels(area.x, area.y, area.width, area.height);
    render_texture_->end();
    if (rgba.size() < pixels.size() * 4) return pixels;
    const size_t rowBytes = static_cast<size_t>(area.width) * 4;
    for (int row = 0; row < area.height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * area.width],
                    &rgba[static_cast<size_t>(area.height - 1 - row) * rowBytes], rowBytes);
    return pixels;
}

// Does not call touched(), so restoring a patch is not itself recorded as a step.
void GraphicsBoard::putOnLayer(const BoardHistory::Patch& patch) {
    const PixelRect& r = patch.rect;
    Texture2D* texture =
        Texture2D::createWithData(reinterpret_cast<const uint8_t*>(patch.pixels.data()), r.width, r.height);
    if (!texture) return;
    // Patch pixels map one to one onto layer pixels, and nearest sampling keeps neighbours from
    // mixing into them.
    texture->setFilter(TextureFilter::Nearest);
    Sprite* piece = Sprite::createWithTexture(texture);
    if (!piece) return;
    // The pixels replace what is there, and their first row is the bottom one.
    piece->setBlendFunc(BlendFunc::kDisable);
    piece->setFlippedY(true);
    piece->setAnchorPoint(Vec2(0, 0));
    piece->setPosition(Vec2(static_cast<float>(r.x), static_cast<float>(r.y)));
    render_texture_->begin();
    render_texture_->render(piece);
    render_texture_->end();
}

bool GraphicsBoard::Undo() { return travel(true); }

bool GraphicsBoard::Redo() { return travel(false); }

bool GraphicsBoard::travel(bool back) {
    // A finger still on the board (another one pressed the button): what it
    // drew so far is a step of its own, and what it draws next is the next one.
    const bool wasOpen = step_open_;
    // Closing first commits what the open stroke has drawn, so an undo in the middle of a stroke
    // takes back that part and not the step before it.
    if (wasOpen) EndHistoryStep();
    bool moved = false;
    if (history_ && render_texture_) {
        std::optional<BoardHistory::Patch> patch = back ? history_->undo() : history_->redo();
        if (patch) {
            putOnLayer(*patch);
            moved = true;
        }
    }
    step_open_ = wasOpen;
    return moved;
}

// The open step is dropped uncommitted, but its paint is not lost: the whole layer is read and
// handed to the history as its new starting state.
void GraphicsBoard::ClearHistory() {
    step_open_ = false;
    pending_ = {};
    if (!history_ || !render_texture_) return;
    const PixelRect all{0, 0, render_texture_->getPixelsWide(), render_texture_->getPixelsHigh()};
    history_->reset(readLayer(all));
}

std::string GraphicsBoard::dumpFields() const {
    const size_t undo = history_ ? history_->undoCount() : 0, redo = history_ ? history_->redoCount() : 0;
    return " undo=" + std::to_string(undo) + " redo=" + std::to_string(redo);
}

void GraphicsBoard::setPosition(const Vec2& position) { Node::setPosition(position); }

void GraphicsBoard::setAnchorPoint(const Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    // Before initBoard() there is no base sprite, and only the node's own anchor changes.
    if (native_sprite_) native_sprite_->setAnchorPoint(anchor);
}
