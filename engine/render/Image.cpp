// PNG decoding through libpng's row API, encoding through its simplified API.
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::mutex gDecodeMutex;
double gAllThreadsDecodeSeconds = 0;
thread_local double gThisThreadDecodeSeconds = 0;

// Pictures are decoded with libpng's row API rather than the one-call
// simplified API, so that memory follows the rows actually decoded: a
// header claiming a huge picture over a few bytes of data fails after a
// row or two instead of first allocating for the whole claim.

enum class PngPass {
    // Interlaced pictures only: decodes every row into one scratch row, so
    // the whole picture is known to be there before allocating for it.
    kCheck,
    // Decodes into `pixels`, growing it row by row where rows come in order.
    kStore,
};

struct PngDecode {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool sourceAlpha = false;
    bool tooLarge = false;
    char message[128] = "";
    std::vector<uint8_t> pixels;
};

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void pngError(png_structp png, png_const_charp message) {
    auto* decode = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(decode->message, sizeof decode->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) png_error(png, "file ends early");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Reads the header, sets up the conversion to 8-bit RGBA and decodes the
// rows. Locals here are all trivial: libpng leaves through longjmp.
bool decodeRows(png_structp png, png_infop info, PngPass pass, PngDecode& decode, uint8_t* scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    decode.width = png_get_image_width(png, info);
    decode.height = png_get_image_height(png, info);
    if (decode.width > static_cast<png_uint_32>(Image::kMaxSide) ||
        decode.height > static_cast<png_uint_32>(Image::kMaxSide)) {
        decode.tooLarge = true;
        return false;
    }
    int colorType = png_get_color_type(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    decode.sourceAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!decode.sourceAlpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = static_cast<size_t>(decode.width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    if (pass == PngPass::kCheck) {
        if (passes == 1) return true;
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 y = 0; y < decode.height; ++y) png_read_row(png, scratch, nullptr);
        return true;
    }
    if (passes > 1) {
        decode.pixels.resize(rowBytes * decode.height);
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 y = 0; y < decode.height; ++y)
                png_read_row(png, decode.pixels.data() + rowBytes * y, nullptr);
        return true;
    }
    for (png_uint_32 y = 0; y < decode.height; ++y) {
        decode.pixels.resize(rowBytes * (y + 1));
        png_read_row(png, decode.pixels.data() + rowBytes * y, nullptr);
    }
    return true;
}

bool decodePng(const uint8_t* data, size_t size, PngPass pass, PngDecode& decode) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(decode.message, sizeof decode.message, "out of memory");
        return false;
    }
    PngSource source{data, size, 0};
    png_set_read_fn(png, &source, pngRead);
    // The check pass needs one row of the widest picture allowed, no more.
    std::vector<uint8_t> scratch;
    if (pass == PngPass::kCheck) scratch.resize(static_cast<size_t>(Image::kMaxSide) * 4);
    bool ok = decodeRows(png, info, pass, decode, scratch.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) decode.pixels = std::vector<uint8_t>();
    return ok;
}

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

bool Image::decode(const uint8_t* data, size_t size, bool premultipliedInFile, std::string& error) {
    *this = Image();
    if (!data || size == 0) {
        error = "not a PNG (no data)";
        return false;
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG (bad signature)";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    PngDecode decode;
    bool ok =
        decodePng(data, size, PngPass::kCheck, decode) && decodePng(data, size, PngPass::kStore, decode);
    if (ok) {
        width_ = static_cast<int>(decode.width);
        height_ = static_cast<int>(decode.height);
        hasAlpha_ = decode.sourceAlpha;
        data_ = std::move(decode.pixels);
        premultiplied_ = premultipliedInFile || !hasAlpha_;
        premultiplyAlpha();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gThisThreadDecodeSeconds += seconds;
    {
        std::lock_guard<std::mutex> lock(gDecodeMutex);
        gAllThreadsDecodeSeconds += seconds;
    }
    if (ok) return true;
    char message[256];
    if (decode.tooLarge)
        std::snprintf(message, sizeof message, "unsupported size %ux%u (at most %d a side)", decode.width,
                      decode.height, kMaxSide);
    else
        std::snprintf(message, sizeof message, "broken PNG (%s)", decode.message);
    error = message;
    return false;
}

double Image::decodeSecondsAllThreads() {
    std::lock_guard<std::mutex> lock(gDecodeMutex);
    return gAllThreadsDecodeSeconds;
}

double Image::decodeSecondsThisThread() { return gThisThreadDecodeSeconds; }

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

bool Image::isRectOpaque(int x, int y, int width, int height) const {
    if (isEmpty()) return false;
    if (!hasAlpha_) return true;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    // Corners first: most pictures that are not opaque show it there.
    for (int cy : {y0, y1 - 1})
        for (int cx : {x0, x1 - 1})
            if (data_[(static_cast<size_t>(cy) * width_ + cx) * 4 + 3] != 255) return false;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* p = data_.data() + (static_cast<size_t>(row) * width_ + x0) * 4 + 3;
        for (int col = x0; col < x1; ++col, p += 4)
            if (*p != 255) return false;
    }
    return true;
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
