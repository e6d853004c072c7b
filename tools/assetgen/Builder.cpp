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
#include "tools/assetgen/Packer.h"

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
    Canvas canvas(picture.width, picture.height);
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
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int row = 0; row < height; ++row) {
        const auto* p = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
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

// Premultiplied RGBA rows (cairo's own values, so no rounding is added),
// compressed fast and unfiltered: these flat drawings come out about as
// small as with the default settings and decode several times faster.
bool writePremultipliedPng(cairo_surface_t* surface, const fs::path& path, std::string& error) {
    const int width = cairo_image_surface_get_width(surface),
              height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path.string() + ": cannot be written";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const auto* p = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                row[x * 4 + 0] = static_cast<unsigned char>(p[x] >> 16);
                row[x * 4 + 1] = static_cast<unsigned char>(p[x] >> 8);
                row[x * 4 + 2] = static_cast<unsigned char>(p[x]);
                row[x * 4 + 3] = static_cast<unsigned char>(p[x] >> 24);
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

}  // namespace

bool Builder::buildSheet(const std::string& sheet, std::string& error) {
    std::vector<const PictureDef*> frames = catalog_.framesOf(sheet);
    std::vector<Surface> drawn;
    std::vector<SheetFrame> placed;
    std::vector<PackItem> items;
    for (const PictureDef* f : frames) {
        drawn.push_back(draw(*f));
        SheetFrame frame{f->name, 0, 0, 0, 0, f->width, f->height, 0, 0};
        trimmedBox(drawn.back().get(), frame.trimX, frame.trimY, frame.width, frame.height);
        placed.push_back(frame);
        items.push_back({frame.width, frame.height});
    }
    int w = 0, h = 0;
    if (!Packer::pack(items, kMaxSheetSide, kPadding, w, h)) {
        error = sheet + ": its frames do not fit a " + std::to_string(kMaxSheetSide) + " x " +
                std::to_string(kMaxSheetSide) + " picture; split the sheet";
        return false;
    }
    Surface picture = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(picture.get());
    for (size_t i = 0; i < frames.size(); ++i) {
        SheetFrame& f = placed[i];
        f.x = items[i].x;
        f.y = items[i].y;
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.width, f.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, drawn[i].get(), f.x - f.trimX, f.y - f.trimY);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture.get());

    fs::path plist(sheet);
    std::string pngName = plist.stem().string() + ".png";
    fs::path pngPath = fs::path(outDir_) / plist.parent_path() / pngName;
    if (!ensureParent(pngPath, error) || !writePremultipliedPng(picture.get(), pngPath, error)) return false;
    if (!writeText(fs::path(outDir_) / plist, PlistWriter::sheet(placed, pngName, w, h), error)) return false;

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
