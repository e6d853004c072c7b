// PNG decoding through the formats' decoder, encoding through libpng's simplified API.
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/formats/PngDecoder.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Guards gAllThreadsDecodeSeconds, which decode() adds to from whichever thread runs it. The
// per-thread total needs no lock.
std::mutex gDecodeMutex;
double gAllThreadsDecodeSeconds = 0;
thread_local double gThisThreadDecodeSeconds = 0;

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    *this = Image();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("Image: %s: no such file", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(full);
    if (bytes.empty()) {
        log("Image: %s: empty or unreadable", full.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), full);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog) {
    std::string error;
    if (decode(data, size, false, error)) return true;
    log("Image: %s: %s", nameForLog.c_str(), error.c_str());
    return false;
}

// Empties the image first and fills the fields only on success, so a failure leaves isEmpty() true
// whatever the image held before. On success the pixels always end up premultiplied.
bool Image::decode(const uint8_t* data, size_t size, bool premultipliedInFile, std::string& error) {
    *this = Image();
    const auto start = std::chrono::steady_clock::now();
    PngPixels picture;
    bool ok = decodePng(data, size, picture, error);
    if (ok) {
        width_ = picture.width;
        height_ = picture.height;
        hasAlpha_ = picture.hasAlpha;
        data_ = std::move(picture.rgba);
        // Without alpha, scaling would change nothing, so such a picture counts as premultiplied
        // already and the call below returns at once.
        premultiplied_ = premultipliedInFile || !hasAlpha_;
        premultiplyAlpha();
    }
    // Failed decodes count towards both totals too.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gThisThreadDecodeSeconds += seconds;
    {
        std::lock_guard<std::mutex> lock(gDecodeMutex);
        gAllThreadsDecodeSeconds += seconds;
    }
    return ok;
}

double Image::decodeSecondsAllThreads() {
    std::lock_guard<std::mutex> lock(gDecodeMutex);
    return gAllThreadsDecodeSeconds;
}

double Image::decodeSecondsThisThread() { return gThisThreadDecodeSeconds; }

// hasAlpha_ stays true after the reset, even if every pixel given is opaque, so isRectOpaque() has
// to look at the pixels.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    *this = Image();
    if (!rgba || width < 1 || height < 1) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    // The cast comes first so that the whole product is worked out in size_t, not int.
    data_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

void Image::premultiplyAlpha() {
    // Scaling a second time would darken the colours again.
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        unsigned a = data_[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
        // plain division would give 100.
        for (int c = 0; c < 3; ++c) data_[i + c] = static_cast<uint8_t>((data_[i + c] * a + 127) / 255);
    }
    premultiplied_ = true;
}

bool Image::isRectOpaque(int x, int y, int width, int height) const {
    if (isEmpty()) return false;
    // Answered before clipping, so for a picture without alpha the rectangle plays no part.
    if (!hasAlpha_) return true;
    // x1 and y1 are exclusive: x = -5 with width 20 covers columns 0 to 14.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    // A rectangle with nothing inside the picture is not opaque. Past this check the corner reads
    // below stay within the pixels.
    if (x0 >= x1 || y0 >= y1) return false;
    // Corners first: most pictures that are not opaque show it there.
    for (int cy : {y0, y1 - 1})
        for (int cx : {x0, x1 - 1})
            if (data_[(static_cast<size_t>(cy) * width_ + cx) * 4 + 3] != 255) return false;
    for (int row = y0; row < y1; ++row) {
        // Starts at the alpha byte of the row's first pixel, so steps of four visit alpha alone.
        const uint8_t* p = data_.data() + (static_cast<size_t>(row) * width_ + x0) * 4 + 3;
        for (int col = x0; col < x1; ++col, p += 4)
            if (*p != 255) return false;
    }
    return true;
}

// Packs the pixel as 0xRRGGBBAA, so opaque red is 0xFF0000FF. Colours come as stored, still scaled
// by alpha when the image is premultiplied.
uint32_t Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = data_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::vector<uint8_t> Image::encodePNG(bool withAlpha) const {
    if (isEmpty()) return {};
    size_t count = static_cast<size_t>(width_) * height_;
    std::vector<uint8_t> pixels(count * (withAlpha ? 4 : 3));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data_.data() + i * 4;
        unsigned a = s[3];
        if (withAlpha) {
            uint8_t* d = pixels.data() + i * 4;
            // Alpha 0 has no colour left to recover and would divide by zero, so it is written as
            // black. Otherwise half of alpha is added to round: 101 at alpha 128 gives 25819 / 128
            // = 201.
            for (int c = 0; c < 3; ++c) {
                // A PNG holds straight alpha: undo the premultiplication.
                unsigned v = (premultiplied_ && a != 255) ? (a ? (s[c] * 255u + a / 2) / a : 0) : s[c];
                // A channel larger than its alpha would overflow the byte: 200 at alpha 100 comes
                // to 510 and is held at 255.
                d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
            d[3] = static_cast<uint8_t>(a);
        } else {
            uint8_t* d = pixels.data() + i * 3;
            // Premultiplied values are already the colour over black.
            for (int c = 0; c < 3; ++c)
                d[c] = premultiplied_ ? s[c] : static_cast<uint8_t>((s[c] * a + 127) / 255);
        }
    }
    png_image png;
    // libpng expects the structure cleared, with its version set, before it is used.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    // Must match the 4 or 3 bytes a pixel packed above, since libpng reads the buffer by this
    // format.
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // Encoded once into room for the worst case: asking for the size first
    // would compress the picture twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<uint8_t> out(size);
    // `size` goes in as the room available and comes back as the bytes written. The row stride of
    // 0 tells libpng that rows follow each other without gaps.
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const {
    // Checked here because encodePNG() returns no bytes both for an empty image and for a failed
    // encoding; the log tells them apart.
    if (isEmpty()) {
        log("Image: not saving an empty image to %s", fullPath.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = encodePNG(withAlpha);
    if (bytes.empty()) {
        log("Image: could not encode %dx%d as PNG for %s", width_, height_, fullPath.c_str());
        return false;
    }
    // FileUtils writes through a temporary file and renames it over the
    // target, so a failed save leaves no half-written picture.
    if (!FileUtils::getInstance()->writeDataToFile(bytes, fullPath)) {
        log("Image: could not write %s", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
