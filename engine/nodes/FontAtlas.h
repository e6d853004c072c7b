// Glyphs of one font at one pixel size, rasterised with FreeType on demand
// into one shared picture that labels draw from.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

struct FT_FaceRec_;

namespace engine {

class Texture2D;

/// The picture is premultiplied white: every texel is (c, c, c, c) for the
/// glyph's coverage c, so a label tints it with its vertex colour. It starts
/// at 256 x 256 texels and doubles (up to 2048) when it is full; glyph
/// rectangles are in texels and stay valid when it grows.
class FontAtlas : public Ref {
public:
    struct Glyph {
        /// Where the glyph's picture is in the atlas, texels, y down; empty for blanks.
        Rect rect;
        /// From the pen position on the baseline to the picture's top-left, y up.
        Vec2 bearing;
        /// How far the pen moves on.
        float advance = 0;
        uint32_t index = 0;
    };

    static constexpr int kInitialSize = 256;
    static constexpr int kMaxSize = 2048;

    /// The shared atlas for a font file (any name FileUtils resolves, or an
    /// absolute path) at `pixelSize`; null when the file is missing or not a
    /// font (logged with its name). Held by the cache until purgeCache();
    /// retain it to keep it past that.
    static FontAtlas* get(const std::string& fontFile, int pixelSize);
    /// Drops every cached atlas (tests, or a GL context going away).
    static void purgeCache();

    /// The glyph of a code point, rasterised on first use; a code point the
    /// font lacks gets the font's missing-glyph box. Null only when the atlas
    /// is full at its largest size (logged once).
    const Glyph* glyph(char32_t codePoint);
    /// Extra pen movement between two glyph indices (usually negative or 0).
    float kerning(uint32_t left, uint32_t right) const;

    /// Baseline to baseline, in pixels.
    float lineHeight() const { return lineHeight_; }
    /// Baseline to the top of the tallest glyphs, pixels (positive).
    float ascender() const { return ascender_; }
    int pixelSize() const { return pixelSize_; }
    const std::string& fontFile() const { return fontFile_; }

    int width() const { return size_; }
    int height() const { return size_; }
    /// The RGBA picture, row 0 at the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Counts every change of the picture.
    uint32_t generation() const { return generation_; }

    /// The picture as a texture, uploaded again when it has changed (draws
    /// already queued are sent first, so they keep the picture they were
    /// made with). Owned by the atlas. Needs a GL context; null without one.
    Texture2D* texture();

private:
    FontAtlas(std::string fontFile, int pixelSize, std::vector<uint8_t> fontData, FT_FaceRec_* face);
    ~FontAtlas() override;
    bool place(int w, int h, int& x, int& y);
    bool grow();

    std::string fontFile_;
    int pixelSize_;
    std::vector<uint8_t> fontData_;  // FreeType reads the face from this memory
    FT_FaceRec_* face_;
    bool hasKerning_ = false;
    float lineHeight_ = 0, ascender_ = 0;

    std::unordered_map<char32_t, Glyph> glyphs_;
    int size_ = kInitialSize;
    std::vector<uint8_t> pixels_;
    // Shelf packing: rows of glyphs, each as tall as its tallest glyph.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool fullLogged_ = false;
    uint32_t generation_ = 0;
    RefPtr<Texture2D> texture_;
    uint32_t textureGeneration_ = 0;
    uint32_t contextGeneration_ = 0;
};

}  // namespace engine
