// The painting surface of the decoration stage: a base sprite that shows an
// off-screen drawing layer, and the brush, eraser and stamp that paint into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/GUI/Game/BoardHistory.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"

namespace engine {
class DrawNode;
class RenderTexture;
class Sprite;
}  // namespace engine

/// Which shader pair draws the base sprite.
enum EGraphicsBoardMode {
    BOARD_MODE_COLOR = 0,
    BOARD_MODE_COLOR_WITH_PALETTE = 1,
    BOARD_MODE_STENCIL = 2,
};

/// Points given to the drawing calls are in the board's own space (origin at
/// the bottom left of the base sprite when the anchor is (0, 0)). The layer's
/// texture is stored bottom-up, so every drawing call writes at (x, H - y)
/// and the base sprite's shader, sampling the layer at its own texture
/// coordinates, shows it the right way up.
class GraphicsBoard : public engine::Node {
public:
    /// A board of `rect`'s size (its origin is not used) whose base is its
    /// own drawing layer, the brush frame `brush` in `color`, in
    /// BOARD_MODE_COLOR.
    /// Autoreleased; null (logged) when the base, the layer or the shader
    /// cannot be made: a board that cannot show its layer would only hide
    /// what lies under it.
    static GraphicsBoard* Create(const engine::Rect& rect, const std::string& brush,
                                 const engine::Color4B& color);

    bool InitWithFile(const engine::Rect& rect, const std::string& brush, const engine::Color4B& color);
    /// `native` becomes the base (a child); `brush` the first brush.
    bool InitWithFile(engine::Sprite* native, engine::Sprite* brush, const EGraphicsBoardMode& mode,
                      const engine::Color4B& color);

    const char* className() const override { return "GraphicsBoard"; }
    /// " undo=N redo=M": the steps that can be taken back and brought again.
    std::string dumpFields() const override;

    /// Draws the base with the mode's shader pair and binds the layer as
    /// "u_texture1". False (logged) when the pair did not build and the
    /// engine handed out its default program instead.
    bool SetShader(const EGraphicsBoardMode& mode);
    /// `sprite` (when not null) becomes the tool, drawn above the base; the
    /// tool gets the normal blend and the colour (opacity = a).
    void SetBrush(engine::Sprite* sprite, const engine::Color4B& color);
    /// `sprite` (when not null) becomes the tool; the tool erases. With
    /// `fill` the layer is painted opaque black first.
    void SetEraser(engine::Sprite* sprite, bool fill);

    /// A band 0.6 x the tool's width across from `from` to `to`, with round
    /// ends, in the tool's colour (opaque) and with its blend: paint, or
    /// transparency for the eraser.
    void BrushMoveByDrawnode(const engine::Vec2& from, const engine::Vec2& to);
    /// The tool's picture (its frame only) centred at `at`.
    void BrushPicture(const engine::Vec2& at);

    // The history: every stroke (begin to end), stamp and erase is one step.
    // Drawing calls outside an open step are a step each.

    /// Opens a step: the drawing calls until EndHistoryStep() are one.
    void BeginHistoryStep();
    /// Closes the open step and keeps what it changed.
    void EndHistoryStep();
    /// Takes the last step back (an open step is closed first and a new one
    /// opened after). False when there is nothing to undo.
    bool Undo();
    /// Does the last undone step again. False when there is nothing to redo.
    bool Redo();
    bool CanUndo() const { return history_ && history_->canUndo(); }
    bool CanRedo() const { return history_ && history_->canRedo(); }
    /// Forgets every step; the layer stays as it is.
    void ClearHistory();

    void setPosition(const engine::Vec2& position) override;
    /// The base sprite takes the same anchor.
    void setAnchorPoint(const engine::Vec2& anchor) override;

    engine::RenderTexture* render_texture() const { return render_texture_.get(); }
    engine::Sprite* native_sprite() const { return native_sprite_; }
    engine::Sprite* graphics_sprite() const { return graphics_sprite_.get(); }
    bool is_eraser() const { return is_eraser_; }
    /// Null on a board that could not be made.
    const BoardHistory* history() const { return history_.get(); }

    /// True while the eraser is the tool; the draw form keeps it, the board
    /// only reports it.
    bool is_eraser_ = false;

protected:
    GraphicsBoard() = default;
    ~GraphicsBoard() override;

private:
    /// False (asserted, naming `operation`) without a layer or a tool.
    bool canDraw(const char* operation) const;
    /// The layer's height, for the flip into layer space.
    float layerHeight() const;
    /// A drawing call changed `area` (layer pixels, before clipping).
    void touched(const PixelRect& area);
    /// The layer's pixels in `area`, rows bottom-up.
    std::vector<uint32_t> readLayer(const PixelRect& area);
    /// Puts a rectangle of pixels on the layer as they are.
    void putOnLayer(const BoardHistory::Patch& patch);
    /// Undo (`back`) or redo.
    bool travel(bool back);
    /// A cleared drawing layer; null (logged) when it cannot be made.
    static engine::RenderTexture* makeLayer(int width, int height);
    /// The steps both InitWithFile forms share, once base and layer exist.
    bool initBoard(engine::Sprite* native, engine::RenderTexture* layer, engine::Sprite* brush,
                   const EGraphicsBoardMode& mode, const engine::Color4B& color);

    engine::Sprite* native_sprite_ = nullptr;  // not owned: a child of the board
    engine::RefPtr<engine::Sprite> graphics_sprite_;
    engine::RefPtr<engine::RenderTexture> render_texture_;
    // Reused for every segment and emptied after it, so a long drawing
    // allocates nothing per stroke; never part of the scene graph.
    engine::RefPtr<engine::DrawNode> stroke_;
    std::unique_ptr<BoardHistory> history_;
    PixelRect pending_;  // what the open step has touched so far
    bool step_open_ = false;
};
