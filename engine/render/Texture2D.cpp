/*
 * Wraps a GL texture, turning premultiplied RGBA8 texels into GPU storage and keeping a running
 * total of the bytes textures take. The create functions build an object, pass it through init(),
 * which makes the GL name and sets sampling, and send texels through upload(). Deferred creation
 * does the same without storage and parks the picture in pending_ until getName() asks for the
 * name. Each object remembers the context generation it was made in, and isValid() compares that
 * with the live one before GL is touched on its behalf.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/render/GLState.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// Checked by init() and updateWithData() before uploading, so one RGBA8888 texture takes at most
// 8192 * 8192 * 4 bytes, which is 256 MiB.
constexpr int kMaxSide = 8192;

// Totals over all textures; only countBytes() changes the live figure.
size_t gLiveBytes = 0;
size_t gPeakBytes = 0;
double gUploadSeconds = 0;

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: (255, 128, 0) gives 31 <<
// 11 | 32 << 5 | 0 = 0xFC00.
std::vector<uint16_t> toRgb565(const uint8_t* rgba, int width, int height) {
    std::vector<uint16_t> out(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        out[i] = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    }
    return out;
}

void upload(const uint8_t* rgba, int width, int height, PixelFormat format) {
    const auto start = std::chrono::steady_clock::now();
    // The destructor adds the elapsed time on leaving the function, so the RGB565 conversion is
    // counted along with the GL call.
    struct Timer {
        std::chrono::steady_clock::time_point start;
        ~Timer() {
            gUploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } timer{start};
    // Rows are tightly packed. A 3 pixel wide RGB565 row is 6 bytes, and GL's default alignment of
    // 4 would make it step 8 bytes per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == PixelFormat::RGB565) {
        std::vector<uint16_t> packed;
        if (rgba) packed = toRgb565(rgba, width, height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     rgba ? packed.data() : nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image, PixelFormat format) {
    if (image.isEmpty()) {
        log("Texture2D: cannot make a texture of an empty image");
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (image.hasPremultipliedAlpha()) {
        texture = createWithData(image.getData().data(), image.getWidth(), image.getHeight(), format);
    } else {
        // The caller's picture is const, so premultiplying works on a copy.
        Image premultiplied = image;
        premultiplied.premultiplyAlpha();
        texture = createWithData(premultiplied.getData().data(), image.getWidth(), image.getHeight(), format);
    }
    // createWithData() sees bare texels and can only judge opacity by format, so the picture's own
    // answer is added here.
    if (texture && !texture->opaque_) texture->opaque_ = image.isOpaque();
    return texture;
}

// Premultiplies the caller's picture in place, then takes it over. The GL name exists from now on
// and the bytes are counted at once, although storage is allocated only by uploadPending().
Texture2D* Texture2D::createWithImageOnFirstUse(Image&& image, PixelFormat format) {
    if (image.isEmpty()) {
        log("Texture2D: cannot make a texture of an empty image");
        return nullptr;
    }
    if (!image.hasPremultipliedAlpha()) image.premultiplyAlpha();
    auto* texture = new Texture2D();
    if (!texture->init(nullptr, image.getWidth(), image.getHeight(), format, false)) {
        texture->release();
        return nullptr;
    }
    // Must be read before the next line moves the picture away.
    if (!texture->opaque_) texture->opaque_ = image.isOpaque();
    texture->pending_ = std::make_unique<Image>(std::move(image));
    texture->autorelease();
    return texture;
}

void Texture2D::uploadPending() const {
    // Emptied first, so the upload happens once; if the context is gone, the texels are simply
    // dropped.
    std::unique_ptr<Image> image = std::move(pending_);
    if (!isValid()) return;
    // The last unit, which no draw binds: what the draw under way has bound
    // on the others stays.
    GLState::bindTexture(GLState::kMaxUnits - 1, name_);
    upload(image->getData().data(), width_, height_, format_);
    if (GLenum err = glGetError(); err != GL_NO_ERROR)
        log("Texture2D: GL error 0x%x uploading %s (%dx%d)", err, path_.empty() ? "a texture" : path_.c_str(),
            width_, height_);
}

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height, PixelFormat format) {
    auto* texture = new Texture2D();
    if (!texture->init(rgba, width, height, format)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::init(const uint8_t* rgba, int width, int height, PixelFormat format, bool allocate) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        log("Texture2D: unsupported size %dx%d", width, height);
        return false;
    }
    if (GLContext::liveGeneration() == 0) {
        log("Texture2D: no GL context");
        return false;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        log("Texture2D: GL gave no texture name");
        return false;
    }
    // Recorded before the remaining GL calls, so that the destructor can delete the name if one of
    // them fails.
    name_ = name;
    contextGeneration_ = GLContext::liveGeneration();
    width_ = width;
    height_ = height;
    format_ = format;
    opaque_ = format == PixelFormat::RGB565;
    GLState::bindTexture(0, name_);
    // Sides need not be powers of two, which GL ES 2 allows only with
    // clamped edges and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (allocate) upload(rgba, width, height, format);
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        log("Texture2D: GL error 0x%x making a %dx%d texture", err, width, height);
        return false;
    }
    countBytes(getByteCount());
    return true;
}

size_t Texture2D::getByteCount() const {
    return static_cast<size_t>(width_) * height_ * (format_ == PixelFormat::RGB565 ? 2 : 4);
}

// Swaps this texture's previous share of the total for `bytes`. Going from 100x50 to 50x50 in
// RGBA8888 replaces 20000 with 10000, so the live total falls by 10000 while the peak stays.
void Texture2D::countBytes(size_t bytes) {
    gLiveBytes = gLiveBytes - countedBytes_ + bytes;
    countedBytes_ = bytes;
    gPeakBytes = std::max(gPeakBytes, gLiveBytes);
}

size_t Texture2D::liveByteCount() { return gLiveBytes; }

size_t Texture2D::peakByteCount() { return gPeakBytes; }

void Texture2D::resetPeakByteCount() { gPeakBytes = gLiveBytes; }

double Texture2D::uploadSeconds() { return gUploadSeconds; }

bool Texture2D::updateWithData(const uint8_t* rgba, int width, int height) {
    // A name from a context that is gone may be another texture's now.
    if (!isValid() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        log("Texture2D: cannot update %s to %dx%d", path_.empty() ? "a texture" : path_.c_str(), width,
            height);
        return false;
    }
    // A picture still waiting would otherwise overwrite the new texels at the next getName().
    pending_.reset();
    GLState::bindTexture(0, name_);
    upload(rgba, width, height, format_);
    width_ = width;
    height_ = height;
    // The new texels may carry alpha, so what was known from an earlier picture no longer holds.
    opaque_ = format_ == PixelFormat::RGB565;
    // Has to follow the new width_ and height_, which getByteCount() reads.
    countBytes(getByteCount());
    return true;
}

bool Texture2D::isValid() const { return name_ != 0 && contextGeneration_ == GLContext::liveGeneration(); }

void Texture2D::setFilter(TextureFilter filter) {
    filter_ = filter;
    if (!isValid()) return;
    GLState::bindTexture(0, name_);
    glNearest_ = !glNearest_;  // forces the call
    applySampling(false);
}

void Texture2D::applySampling(bool nearest) {
    // Either source is enough: passing false does not smooth a texture whose own filter is
    // Nearest.
    const bool wanted = nearest || filter_ == TextureFilter::Nearest;
    if (wanted == glNearest_ || !isValid()) return;
    GLint mode = wanted ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    glNearest_ = wanted;
}

Texture2D::~Texture2D() {
    // The bytes leave the total even when the context is gone and there is nothing to delete in
    // GL.
    countBytes(0);
    if (name_ != 0 && contextGeneration_ == GLContext::liveGeneration()) {
        // GL may hand out a deleted name again, so GLState is told that this one is going.
        GLState::textureDeleted(name_);
        GLuint name = name_;
        glDeleteTextures(1, &name);
    }
}

}  // namespace engine
