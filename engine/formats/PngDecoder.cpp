// libpng's row API, decoding into memory that follows the rows decoded.
#include "engine/formats/PngDecoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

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
    if (decode.width > static_cast<png_uint_32>(kMaxPngSide) ||
        decode.height > static_cast<png_uint_32>(kMaxPngSide)) {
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

bool decodePass(const uint8_t* data, size_t size, PngPass pass, PngDecode& decode) {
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
    if (pass == PngPass::kCheck) scratch.resize(static_cast<size_t>(kMaxPngSide) * 4);
    bool ok = decodeRows(png, info, pass, decode, scratch.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) decode.pixels = std::vector<uint8_t>();
    return ok;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, PngPixels& out, std::string& error) {
    out = PngPixels();
    if (!data || size == 0) {
        error = "not a PNG (no data)";
        return false;
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG (bad signature)";
        return false;
    }
    PngDecode decode;
    if (decodePass(data, size, PngPass::kCheck, decode) && decodePass(data, size, PngPass::kStore, decode)) {
        out.width = static_cast<int>(decode.width);
        out.height = static_cast<int>(decode.height);
        out.hasAlpha = decode.sourceAlpha;
        out.rgba = std::move(decode.pixels);
        return true;
    }
    char message[256];
    if (decode.tooLarge)
        std::snprintf(message, sizeof message, "unsupported size %ux%u (at most %d a side)", decode.width,
                      decode.height, kMaxPngSide);
    else
        std::snprintf(message, sizeof message, "broken PNG (%s)", decode.message);
    error = message;
    return false;
}

}  // namespace engine
