// Drawing, packing and writing the content pack, on a few threads.
#include "tools/assetgen/Builder.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tools/assetgen/OggWriter.h"
#include "tools/assetgen/OpaqueRegions.h"
#include "tools/assetgen/Packer.h"
#include "tools/assetgen/Texels.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

Surface own(cairo_surface_t* s) { return Surface(s, cairo_surface_destroy); }

bool ensureParent(const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.string() + ": cannot create its folder (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    if (!ensureParent(path, error)) return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

Surface Builder::draw(const PictureDef& picture) {
    Canvas canvas(picture.drawWidth(), picture.drawHeight());
    picture.draw(canvas);
    cairo_surface_flush(canvas.surface());
    return own(cairo_surface_reference(canvas.surface()));
}

bool Builder::writePng(const Surface& surface, const std::string& path, std::string& error) {
    fs::path full = fs::path(outDir_) / path;
    if (!ensureParent(full, error)) return false;
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), full.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = full.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

namespace {

// The smallest rectangle holding every texel of `surface` that is not fully
// transparent, grown by one transparent texel on each side where there is
// room: a filtered edge then samples what it sampled untrimmed, and a
// sprite's quad still covers every pixel its picture reaches. An empty
// picture keeps one texel.
void trimmedBox(cairo_surface_t* surface, int& x, int& y, int& w, int& h) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int row = 0; row < height; ++row) {
        const uint32_t* p = texelRow(surface, row);
        for (int col = 0; col < width; ++col) {
            if ((p[col] >> 24) == 0) continue;
            minX = std::min(minX, col), maxX = std::max(maxX, col);
            minY = std::min(minY, row), maxY = std::max(maxY, row);
        }
    }
    if (maxX < 0) {
        x = y = 0;
        w = h = 1;
        return;
    }
    x = std::max(minX - 1, 0), y = std::max(minY - 1, 0);
    w = std::min(maxX + 2, width) - x, h = std::min(maxY + 2, height) - y;
}

// A sliced frame is trimmed like any other as long as its stretchable
// middle stays whole (otherwise it is stored whole); its insets then count
// from the trimmed corner, and what is left is stretched by as much as the
// whole small picture would be.
void sliceFrame(const Slices& slices, SheetFrame& frame) {
    if (slices.left < frame.trimX || slices.top < frame.trimY ||
        slices.left + slices.middleWidth > frame.trimX + frame.width ||
        slices.top + slices.middleHeight > frame.trimY + frame.height) {
        frame.trimX = frame.trimY = 0;
        frame.width = slices.sourceWidth();
        frame.height = slices.sourceHeight();
    }
    frame.capX = slices.left - frame.trimX;
    frame.capY = slices.top - frame.trimY;
    frame.capWidth = slices.middleWidth;
    frame.capHeight = slices.middleHeight;
    frame.slicedWidth = frame.sourceWidth - (slices.sourceWidth() - frame.width);
    frame.slicedHeight = frame.sourceHeight - (slices.sourceHeight() - frame.height);
}

// Premultiplied RGBA rows (cairo's own values, so no rounding is added),
// or RGB rows for an opaque sheet, compressed fast and unfiltered: these
// flat drawings come out about as small as with the default settings and
// decode several times faster.
bool writePremultipliedPng(cairo_surface_t* surface, const fs::path& path, bool withAlpha,
                           std::string& error) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path.string() + ": cannot be written";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint32_t* p = texelRow(surface, y);
            for (int x = 0; x < width; ++x) {
                unsigned char* out = row.data() + static_cast<ptrdiff_t>(x) * channels;
                out[0] = static_cast<unsigned char>(p[x] >> 16);
                out[1] = static_cast<unsigned char>(p[x] >> 8);
                out[2] = static_cast<unsigned char>(p[x]);
                if (withAlpha) out[3] = static_cast<unsigned char>(p[x] >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = path.string() + ": could not be encoded";
    return ok;
}

bool isOpaque(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    for (int row = 0; row < height; ++row) {
        const uint32_t* p = texelRow(surface, row);
        if (!std::all_of(p, p + width, isOpaqueTexel)) return false;
    }
    return true;
}

// Copies the stored part of a drawn frame to its place in the sheet texel
// for texel, upright or turned a quarter clockwise (the upright picture's
// top-left texel lands at the stored top-right, its top row down the
// stored right column), as the engine reads a rotated frame.
void blit(cairo_surface_t* drawn, cairo_surface_t* sheet, const SheetFrame& f) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const uint32_t value = *texel(drawn, f.trimX + x, f.trimY + y);
            if (f.rotated)
                *texel(sheet, f.x + f.height - 1 - y, f.y + x) = value;
            else
                *texel(sheet, f.x + x, f.y + y) = value;
        }
}

// Repeats each frame's outermost texels one texel out into the padding
// around it, so that filtering at the edge of a frame stretched or moved
// off whole pixels meets the frame's own colour rather than the black that
// empty texels of a 16-bit sheet turn into. The padding between two frames
// (two texels) gives each its own texel.
void bleedEdges(cairo_surface_t* sheet, const std::vector<SheetFrame>& frames) {
    const int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
    for (const SheetFrame& f : frames) {
        const int w = f.rotated ? f.height : f.width, h = f.rotated ? f.width : f.height;
        const int left = std::max(f.x - 1, 0), right = std::min(f.x + w, width - 1);
        for (int y = f.y; y < f.y + h; ++y) {
            *texel(sheet, left, y) = *texel(sheet, f.x, y);
            *texel(sheet, right, y) = *texel(sheet, f.x + w - 1, y);
        }
        const int top = std::max(f.y - 1, 0), bottom = std::min(f.y + h, height - 1);
        for (int x = left; x <= right; ++x) {
            *texel(sheet, x, top) = *texel(sheet, x, f.y);
            *texel(sheet, x, bottom) = *texel(sheet, x, f.y + h - 1);
        }
    }
}

}  // namespace

void Builder::quantiseTo565(cairo_surface_t* surface) {
    // Thresholds of the 8 x 8 ordered dither, 0..63.
    static constexpr int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                         {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                         {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                         {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t* p = texel(surface, x, y);
            // Level = floor(value * top / 255 + threshold): on average the
            // value itself, in steps of one level.
            const uint32_t threshold = 2 * kBayer[y % 8][x % 8] + 1;  // in 128ths
            auto round = [threshold](uint32_t value, int bits) {
                const uint32_t top = (1u << bits) - 1;
                const uint32_t level = std::min(top, (value * top * 128 + threshold * 255) / (255 * 128));
                return level << (8 - bits) | level >> (2 * bits - 8);
            };
            *p = (*p & 0xff000000u) | round((*p >> 16) & 0xff, 5) << 16 | round((*p >> 8) & 0xff, 6) << 8 |
                 round(*p & 0xff, 5);
        }
    cairo_surface_mark_dirty(surface);
}

bool Builder::buildSheet(const std::string& sheet, std::string& error) {
    std::vector<const PictureDef*> frames = catalog_.framesOf(sheet);
    // An opaque sheet's pictures are rounded to 16 bits upright, before
    // packing, so that their dither does not depend on where they go.
    const bool opaque = catalog_.isOpaqueSheet(sheet);
    std::vector<Surface> drawn;
    std::vector<SheetFrame> placed;
    std::vector<PackItem> items;
    for (const PictureDef* f : frames) {
        drawn.push_back(draw(*f));
        if (opaque && !isOpaque(drawn.back().get())) {
            error =
                sheet + ": frame \"" + f->name + "\" is see-through, but the sheet is stored without alpha";
            return false;
        }
        if (opaque) quantiseTo565(drawn.back().get());
        SheetFrame frame{f->name, 0, 0, 0, 0, f->width, f->height, 0, 0};
        trimmedBox(drawn.back().get(), frame.trimX, frame.trimY, frame.width, frame.height);
        if (f->slices) sliceFrame(*f->slices, frame);
        placed.push_back(frame);
        items.push_back({frame.width, frame.height});
    }
    // Only an opaque sheet's frames may be stored turned: there three full
    // screens lying beside two standing ones take 17 % fewer texels than a
    // grid of six with one cell empty. On the other sheets turning saved
    // 1-3 %, not worth frames that every reader of a sheet must turn back.
    int w = 0, h = 0;
    if (!Packer::pack(items, kMaxSheetSide, kPadding, w, h, opaque)) {
        error = sheet + ": its frames do not fit a " + std::to_string(kMaxSheetSide) + " x " +
                std::to_string(kMaxSheetSide) + " picture; split the sheet";
        return false;
    }
    Surface picture = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_surface_flush(picture.get());
    for (size_t i = 0; i < frames.size(); ++i) {
        SheetFrame& f = placed[i];
        f.x = items[i].x;
        f.y = items[i].y;
        f.rotated = items[i].turned;
        blit(drawn[i].get(), picture.get(), f);
    }
    if (opaque) bleedEdges(picture.get(), placed);
    cairo_surface_mark_dirty(picture.get());
    // An opaque sheet's frames are opaque whole; the game finds that itself.
    if (!opaque)
        for (SheetFrame& f : placed)
            f.opaqueRegions = findOpaqueRegions(picture.get(), f.x, f.y, f.rotated ? f.height : f.width,
                                                f.rotated ? f.width : f.height);

    fs::path plist(sheet);
    std::string pngName = plist.stem().string() + ".png";
    fs::path pngPath = fs::path(outDir_) / plist.parent_path() / pngName;
    if (!ensureParent(pngPath, error) || !writePremultipliedPng(picture.get(), pngPath, !opaque, error))
        return false;
    if (!writeText(fs::path(outDir_) / plist, PlistWriter::sheet(placed, pngName, w, h, opaque), error))
        return false;

    std::lock_guard<std::mutex> lock(mutex_);
    built_.push_back({sheet, true, picture, placed});
    return true;
}

bool Builder::buildFile(const PictureDef& picture, std::string& error) {
    Surface s = draw(picture);
    if (!writePng(s, picture.name, error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    built_.push_back(
        {picture.name,
         false,
         s,
         {{picture.name, 0, 0, picture.width, picture.height, picture.width, picture.height, 0, 0}}});
    return true;
}

bool Builder::buildSound(const SoundDef& sound, std::string& error) {
    Sound s = sound.synth();
    fs::path full = fs::path(outDir_) / sound.path;
    if (!ensureParent(full, error)) return false;
    std::string encoded;
    if (!OggWriter::encode(s, encoded, error)) {
        error = sound.path + ": " + error;
        return false;
    }
    return writeText(full, encoded, error);
}

bool Builder::buildAll(int threads, const std::vector<std::string>& only, std::vector<std::string>& errors) {
    auto wanted = [&](const std::string& name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    std::vector<std::function<bool(std::string&)>> jobs;
    // The sheets first: they are the longest jobs.
    for (const std::string& sheet : catalog_.sheets())
        if (wanted(sheet)) jobs.push_back([this, sheet](std::string& e) { return buildSheet(sheet, e); });
    for (const SoundDef& s : catalog_.sounds())
        if (wanted(s.path)) jobs.push_back([this, &s](std::string& e) { return buildSound(s, e); });
    for (const PictureDef& p : catalog_.pictures())
        if (p.sheet.empty() && wanted(p.name))
            jobs.push_back([this, &p](std::string& e) { return buildFile(p, e); });

    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!jobs[i](error)) {
                std::lock_guard<std::mutex> lock(errorMutex);
                errors.push_back(error);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < std::max(1, threads); ++i) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    std::sort(errors.begin(), errors.end());
    return errors.empty();
}

std::vector<BuiltPicture> Builder::built() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BuiltPicture> out;
    for (const std::string& sheet : catalog_.sheets())
        for (const BuiltPicture& b : built_)
            if (b.isSheet && b.name == sheet) out.push_back(b);
    for (const PictureDef& p : catalog_.pictures())
        for (const BuiltPicture& b : built_)
            if (!b.isSheet && b.name == p.name) out.push_back(b);
    return out;
}

}  // namespace assetgen
