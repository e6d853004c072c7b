// Drawing, packing and writing the content pack, on a few threads.
#include "tools/assetgen/Builder.h"

#include <algorithm>
#include <atomic>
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

bool Builder::buildSheet(const std::string& sheet, std::string& error) {
    std::vector<const PictureDef*> frames = catalog_.framesOf(sheet);
    std::vector<PackItem> items;
    for (const PictureDef* f : frames) items.push_back({f->width, f->height});
    int w = 0, h = 0;
    if (!Packer::pack(items, kMaxSheetSide, kPadding, w, h)) {
        error = sheet + ": its frames do not fit a " + std::to_string(kMaxSheetSide) + " x " +
                std::to_string(kMaxSheetSide) + " picture; split the sheet";
        return false;
    }
    Surface picture = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(picture.get());
    std::vector<SheetFrame> placed;
    for (size_t i = 0; i < frames.size(); ++i) {
        Surface one = draw(*frames[i]);
        cairo_set_source_surface(cr, one.get(), items[i].x, items[i].y);
        cairo_paint(cr);
        placed.push_back({frames[i]->name, items[i].x, items[i].y, frames[i]->width, frames[i]->height});
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture.get());

    fs::path plist(sheet);
    std::string pngName = plist.stem().string() + ".png";
    fs::path pngPath = plist.parent_path() / pngName;
    if (!writePng(picture, pngPath.string(), error)) return false;
    if (!writeText(fs::path(outDir_) / plist, PlistWriter::sheet(placed, pngName, w, h), error)) return false;

    std::lock_guard<std::mutex> lock(mutex_);
    built_.push_back({sheet, true, picture, placed});
    return true;
}

bool Builder::buildFile(const PictureDef& picture, std::string& error) {
    Surface s = draw(picture);
    if (!writePng(s, picture.name, error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    built_.push_back({picture.name, false, s, {{picture.name, 0, 0, picture.width, picture.height}}});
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
