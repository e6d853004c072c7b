// A GL texture and what is known about it without drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class Image;

/// How the texels are stored on the GPU. Uploads always start from RGBA8.
enum class PixelFormat { RGBA8888, RGB565 };

/// Sampling between texels: smooth or blocky.
enum class TextureFilter { Linear, Nearest };

/// Texels are premultiplied by alpha. Row 0 of the uploaded data sits at
/// texture coordinate v = 0, so a picture from a file reads top-down as
/// v grows; a render texture's texture holds its rows bottom-up (see
/// RenderTexture). Needs a current GL context to create; the GL name is
/// deleted with the object unless its context is gone already.
class Texture2D : public Ref {
public:
    /// Autoreleased; null (logged) when the image is empty or GL refuses.
    static Texture2D* createWithImage(const Image& image, PixelFormat format = PixelFormat::RGBA8888);
    /// From `width` x `height` premultiplied RGBA8 texels, row 0 first;
    /// `rgba` may be null for an uninitialised texture. Autoreleased.
    static Texture2D* createWithData(const uint8_t* rgba, int width, int height,
                                     PixelFormat format = PixelFormat::RGBA8888);
    /// As createWithImage, but the texels go to GL only when the texture is
    /// first used (its name is asked for): a picture loaded ahead costs no
    /// upload until a frame draws it, and none if it is released unseen.
    static Texture2D* createWithImageOnFirstUse(Image&& image, PixelFormat format = PixelFormat::RGBA8888);

    /// Uploads new texels (premultiplied RGBA8), possibly of a new size,
    /// keeping the GL name, format and filter. False for a bad size or a
    /// texture whose context is gone.
    bool updateWithData(const uint8_t* rgba, int width, int height);

    /// False once the GL context it was made in is gone.
    bool isValid() const;
    /// The GL texture name (0 when creation failed), its texels uploaded.
    uint32_t getName() const {
        if (pending_) uploadPending();
        return name_;
    }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The size in pixels, which is also its size in design units.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return true; }
    /// Every texel is fully opaque: made from a picture without alpha (or
    /// whose alpha is 255 throughout), or stored as RGB565.
    bool isOpaque() const { return opaque_; }
    /// Bytes the texels take on the GPU.
    size_t getByteCount() const;

    /// Bytes all live textures take now, and the most they took at once
    /// since the last resetPeakByteCount().
    static size_t liveByteCount();
    static size_t peakByteCount();
    static void resetPeakByteCount();
    /// Wall time spent handing texels to GL (conversion included), seconds.
    static double uploadSeconds();

    void setFilter(TextureFilter filter);
    TextureFilter getFilter() const { return filter_; }
    /// Sets GL's sampling for the next draws from this texture: blocky when
    /// `nearest` (a draw whose pixels fall on texel centres, where smooth
    /// sampling gives the same colours at a higher cost), else the filter
    /// set. Only calls GL on a change. For the renderer; texture bound.
    void applySampling(bool nearest);

    /// The file it was loaded from, for logs; "" for made-up textures.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    bool init(const uint8_t* rgba, int width, int height, PixelFormat format, bool allocate = true);
    void uploadPending() const;
    void countBytes(size_t bytes);

    uint32_t name_ = 0;
    uint32_t contextGeneration_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    TextureFilter filter_ = TextureFilter::Linear;
    // What GL samples with now.
    bool glNearest_ = false;
    bool opaque_ = false;
    size_t countedBytes_ = 0;
    std::string path_;
    // Texels held back until the first use (see createWithImageOnFirstUse).
    mutable std::unique_ptr<Image> pending_;
};

}  // namespace engine
