/*
 * Hands out one atlas per font name and pixel size, and fills it glyph by glyph as code points are
 * asked for. A first request goes from glyph() to place(), which finds room on a shelf and calls
 * grow() when there is none; the coverage is then written into pixels_. Each change raises
 * generation_, and texture() compares that with the generation it last uploaded, so many new
 * glyphs cost a single upload. Glyph rectangles are in texels, so users must divide by the current
 * width() themselves.
 */
#include "engine/nodes/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// One library for the process; faces come and go with their atlases.
FT_Library library() {
    // Runs once: if FreeType fails to start, the null is kept and later calls do not try again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("fonts: FreeType could not start; labels stay empty");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Keyed by the name as given, so two spellings of one path make two atlases.
std::map<std::pair<std::string, int>, RefPtr<FontAtlas>>& cache() {
    static std::map<std::pair<std::string, int>, RefPtr<FontAtlas>> atlases;
    return atlases;
}

// A glyph's picture keeps a free texel around it so filtering never bleeds
// a neighbour in.
constexpr int kPadding = 1;

}  // namespace

FontAtlas* FontAtlas::get(const std::string& fontFile, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > 512) {
        log("fonts: %s at size %d: size must be 1 to 512", fontFile.c_str(), pixelSize);
        return nullptr;
    }
    auto key = std::make_pair(fontFile, pixelSize);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();

    // Failures from here on are not cached, so a later call with the same name tries again.
    FT_Library lib = library();
    if (!lib) return nullptr;
    std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(fontFile);
    if (data.empty()) {
        log("fonts: %s: missing or empty font file", fontFile.c_str());
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) {
        log("fonts: %s: not a font FreeType can read", fontFile.c_str());
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        log("fonts: %s: cannot be set to %d pixels", fontFile.c_str(), pixelSize);
        // No atlas owns the face yet, so it has to be released here.
        FT_Done_Face(face);
        return nullptr;
    }
    // FreeType goes on reading the font from data's buffer. Moving the vector, here and into
    // fontData_, keeps that buffer at the same address; a copy would leave the face pointing at
    // freed memory.
    auto atlas = RefPtr<FontAtlas>::adopt(new FontAtlas(fontFile, pixelSize, std::move(data), face));
    FontAtlas* raw = atlas.get();
    cache().emplace(std::move(key), std::move(atlas));
    return raw;
}

// An atlas retained elsewhere lives on, but the next get() for its key builds a new one.
void FontAtlas::purgeCache() { cache().clear(); }

FontAtlas::FontAtlas(std::string fontFile, int pixelSize, std::vector<uint8_t> fontData, FT_FaceRec_* face)
    : fontFile_(std::move(fontFile)), pixelSize_(pixelSize), fontData_(std::move(fontData)), face_(face) {
    hasKerning_ = FT_HAS_KERNING(face_);
    // FreeType gives sizes in 64ths of a pixel: 1216 means 19 pixels. They are valid here because
    // get() set the pixel size first.
    lineHeight_ = static_cast<float>(face_->size->metrics.height) / 64.f;
    ascender_ = static_cast<float>(face_->size->metrics.ascender) / 64.f;
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
}

// The body runs before the members are destroyed, so fontData_ is still there while the face
// closes.
FontAtlas::~FontAtlas() { FT_Done_Face(face_); }

// Finds the top-left texel for a w by h box, padding included; x and y are set only on success. At
// size 256 with shelfX_ at 250, a box 12 wide does not fit, so a new shelf starts below the
// current one. If that runs off the bottom the picture grows and the loop tries again.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    for (;;) {
        if (shelfX_ + w > size_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (w <= size_ && shelfY_ + h <= size_) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (!grow()) return false;
    }
}

bool FontAtlas::grow() {
    if (size_ >= kMaxSize) return false;
    int bigger = size_ * 2;
    std::vector<uint8_t> next(static_cast<size_t>(bigger) * static_cast<size_t>(bigger) * 4, 0);
    // Copied row by row because the row length changes: row 1 starts at byte 1024 in a 256-wide
    // picture and at byte 2048 in a 512-wide one.
    for (int row = 0; row < size_; ++row)
        std::memcpy(&next[static_cast<size_t>(row) * static_cast<size_t>(bigger) * 4],
                    &pixels_[static_cast<size_t>(row) * static_cast<size_t>(size_) * 4],
                    static_cast<size_t>(size_) * 4);
    // The shelves go on below the old picture; the space right of it is
    // left unused, which keeps every old rectangle where it was.
    shelfY_ = size_;
    shelfX_ = 0;
    shelfHeight_ = 0;
    pixels_.swap(next);
    size_ = bigger;
    ++generation_;
    return true;
}

// The returned pointer stays good as more glyphs are added, since an unordered_map does not move
// its elements when it rehashes.
const FontAtlas::Glyph* FontAtlas::glyph(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return &it->second;

    Glyph g;
    g.index = FT_Get_Char_Index(face_, codePoint);
    if (FT_Load_Glyph(face_, g.index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        // A broken outline draws as nothing but still takes no space.
        return &glyphs_.emplace(codePoint, g).first->second;
    }
    FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.f;
    g.bearing = Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // A space has no bitmap: it is cached with its advance and an empty rect, and the picture does
    // not change.
    if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int x = 0, y = 0;
        // place() may grow the atlas, so pixels_ and size_ must be read only after it. When it
        // fails nothing is cached, and the next request tries again.
        if (!place(w + 2 * kPadding, h + 2 * kPadding, x, y)) {
            if (!fullLogged_) log("fonts: %s at %d: glyph atlas is full", fontFile_.c_str(), pixelSize_);
            fullLogged_ = true;
            return nullptr;
        }
        x += kPadding;
        y += kPadding;
        for (int row = 0; row < h; ++row) {
            // Rows are stepped by pitch, as FreeType may pad them beyond the glyph's width.
            const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* dst = &pixels_[(static_cast<size_t>(y + row) * static_cast<size_t>(size_) +
                                     static_cast<size_t>(x)) *
                                    4];
            for (int col = 0; col < w; ++col) std::memset(dst + col * 4, src[col], 4);
        }
        g.rect =
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        ++generation_;
    }
    return &glyphs_.emplace(codePoint, g).first->second;
}

Texture2D* FontAtlas::texture() {
    // A texture made in a context that has gone since is of no use.
    if (texture_ && contextGeneration_ != GLContext::liveGeneration()) texture_ = nullptr;
    if (texture_ && textureGeneration_ == generation_) return texture_.get();
    // Reached only when an upload is due, so an unchanged atlas does not break up the renderer's
    // batch.
    if (Renderer* renderer = Renderer::current()) renderer->flush();
    contextGeneration_ = GLContext::liveGeneration();
    if (texture_) {
        texture_->updateWithData(pixels_.data(), size_, size_);
    } else {
        texture_ = Texture2D::createWithData(pixels_.data(), size_, size_);
        if (texture_) texture_->setPath(fontFile_ + " glyphs");
    }
    // Set even when no texture could be made; the null texture_ still makes the next call try
    // again.
    textureGeneration_ = generation_;
    return texture_.get();
}

float FontAtlas::kerning(uint32_t left, uint32_t right) const {
    // Takes glyph indices, not code points. Index 0 is the missing-glyph box, which is not kerned.
    if (!hasKerning_ || left == 0 || right == 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.f;
}

}  // namespace engine
