// PNG decoding and encoding through libpng's simplified API.
#include "engine/render/Image.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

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
    *this = Image();
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&png, data, size)) {
        log("Image: %s: not a PNG (%s)", nameForLog.c_str(), data ? png.message : "no data");
        return false;
    }
    bool sourceAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    // Guards against absurd headers before allocating for them.
    constexpr png_uint_32 kMaxSide = 16384;
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        log("Image: %s: unsupported size %ux%u", nameForLog.c_str(), png.width, png.height);
        png_image_free(&png);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: %s: broken PNG (%s)", nameForLog.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    hasAlpha_ = sourceAlpha;
    data_ = std::move(pixels);
    premultiplyAlpha();
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    *this = Image();
    if (!rgba || width < 1 || height < 1) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    data_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        unsigned a = data_[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) data_[i + c] = static_cast<uint8_t>((data_[i + c] * a + 127) / 255);
    }
    premultiplied_ = true;
}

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
            for (int c = 0; c < 3; ++c) {
                // A PNG holds straight alpha: undo the premultiplication.
                unsigned v = (premultiplied_ && a != 255) ? (a ? (s[c] * 255u + a / 2) / a : 0) : s[c];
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
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const {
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
