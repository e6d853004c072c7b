// An off-screen picture that nodes can be drawn into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Renderer;

/// A framebuffer with a colour texture (RGBA8888 or RGB565) and a
/// depth-stencil buffer, so clipping works inside it too. Between begin()
/// and end() every draw goes into it at once, in call order, projected over
/// its own pixels (origin at its bottom left, one design unit a pixel).
///
/// Orientation: GL stores the first row drawn at the bottom at v = 0, so the
/// texture reads bottom-up, the other way round from a picture loaded from a
/// file. A sprite showing getTexture() as it would a file's texture appears
/// upside down unless flipped. Read-back and saving account for this: rows
/// come out top first, as on screen.
///
/// As a node it shows its content the right way up, its content size being
/// its size, centred on its position by default (anchor 0.5, 0.5).
class RenderTexture : public Node {
public:
    /// Autoreleased; null (logged) for a size below 1 pixel or when GL
    /// cannot make the framebuffer. Starts transparent black.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    /// Draws into this texture until end(); uses Renderer::current().
    void begin();
    /// begin() then clear to the colour (0..1 each).
    void beginWithClear(float r, float g, float b, float a);
    /// Sends what was drawn and returns drawing to where it was before.
    void end();
    /// Clears to the colour now (inside or outside begin/end).
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }

    /// Draws `node` (and its children) into this texture with the renderer's
    /// current matrix, as nodes are drawn between begin() and end().
    void render(Node* node);

    /// Owned by this render texture; retain it to keep it longer.
    Texture2D* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    PixelFormat getPixelFormat() const { return format_; }

    /// The content as an image, row 0 at the top (as shown), premultiplied.
    Image newImage();
    /// Writes the content as PNG to `name` inside the writable folder.
    /// False (logged) when the name is unsafe (absolute, climbing out with
    /// "..", empty), is not a ".png" name, or the file cannot be written.
    bool saveToFile(const std::string& name, bool withAlpha = true);

    /// Draws `scene` (the Director's running scene when null) into a new
    /// render texture of the design size, as it would appear on screen over
    /// the renderer's clear colour. Autoreleased; null (logged) when there
    /// is no renderer or no scene.
    static RenderTexture* captureScreen(Node* scene = nullptr);

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

private:
    bool initWithSize(int width, int height, PixelFormat format);

    RefPtr<Texture2D> texture_;
    uint32_t framebuffer_ = 0;
    uint32_t depthStencil_ = 0;
    uint32_t contextGeneration_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool drawing_ = false;
    Renderer* renderer_ = nullptr;  // not owned: the one begin() drew with
};

}  // namespace engine
