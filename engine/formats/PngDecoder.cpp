// The chunks are walked here; the image data is inflated by libdeflate in
// one call, then unfiltered and converted to RGBA.
#include "engine/formats/PngDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// The byte above 127 and the line ending inside it change when a file is copied as text, so such
// damage already fails the signature compare.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Deflate never packs more than 1032 bytes into one: image data shorter
// than its rows need, by that measure, is refused before memory is taken.
constexpr uint64_t kMaxInflateRatio = 1032;

// Scratch memory a thread keeps between pictures, so the sheets of a start
// reuse one buffer; a larger one is handed back after its picture.
constexpr size_t kKeptScratchBytes = size_t{16} << 20;

// Adam7: where each pass starts and how far its pixels are apart.
constexpr int kPassX0[7] = {0, 4, 0, 2, 0, 1, 0};
// Read together with the other tables by pass index: entry 1 has x0 4, y0 0 and steps of 8 by 8,
// so it fills columns 4, 12, 20 of rows 0, 8, 16.
constexpr int kPassY0[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kPassDx[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kPassDy[7] = {8, 8, 8, 4, 4, 2, 2};

// The numbers are those stored in IHDR, since Header::colorType holds the raw byte and is compared
// with them directly.
enum ColorType : uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

// Each byte is widened to uint32_t before its shift: as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Filled by readHeader. The size helpers below give meaningful results once validDepth has
// accepted the colour type and depth.
struct Header {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colorType = 0, interlace = 0;
    int channels() const {
        switch (colorType) {
            case kRgb:
                return 3;
            case kGrayAlpha:
                return 2;
            case kRgba:
                return 4;
            // Gray has one sample, and so has a palette pixel: its index.
            default:
                return 1;
        }
    }
    // Bytes of one filtered row of `pixels` pixels, its filter byte left out.
    size_t rowBytes(uint32_t pixels) const {
        // Rounds up to whole bytes, as rows start on a byte: 10 pixels of 1-bit gray need (10 + 7)
        // / 8 = 2 bytes.
        return (static_cast<size_t>(pixels) * static_cast<size_t>(channels()) * depth + 7) / 8;
    }
    // Bytes a filter reaches back to: one pixel, or one byte below 8 bits.
    size_t filterStep() const { return std::max<size_t>(1, static_cast<size_t>(channels()) * depth / 8); }
};

// Later code leans on this table: packedSample handles 1, 2, 4 and 8 bits, and a palette index of
// 16 bits could not be read by it.
bool validDepth(uint8_t colorType, uint8_t depth) {
    switch (colorType) {
        case kGray:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case kPalette:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case kRgb:
        case kGrayAlpha:
        case kRgba:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// What a header check found: fine, broken ("broken PNG (why)"), or over
// the side limit.
enum class HeaderResult { kOk, kBroken, kTooLarge };

// The signature and IHDR, which must come first.
HeaderResult readHeader(const uint8_t* data, size_t size, Header& h, std::string& why) {
    // Signature 8, chunk length and type 8, IHDR body 13, CRC 4: 33 bytes, so the fixed offsets
    // read below stay inside the data.
    if (size < 8 + 8 + 13 + 4) {
        why = "file ends early";
        return HeaderResult::kBroken;
    }
    if (be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        why = "IHDR is not the first chunk";
        return HeaderResult::kBroken;
    }
    const uint8_t* p = data + 16;
    h.width = be32(p);
    h.height = be32(p + 4);
    h.depth = p[8];
    h.colorType = p[9];
    h.interlace = p[12];
    // The CRC covers type and body, 4 + 13 = 17 bytes from offset 12, and is stored right behind
    // them at 29. The fields of `h` are already set by now, so a caller must go by the result and
    // not by `h`.
    if (libdeflate_crc32(0, data + 12, 17) != be32(data + 29)) {
        why = "IHDR: CRC error";
        return HeaderResult::kBroken;
    }
    // The format caps a side at 2^31 - 1. Testing that before the side limit reports such a size
    // as broken rather than as too large.
    if (h.width == 0 || h.height == 0 || h.width > 0x7fffffffu || h.height > 0x7fffffffu) {
        why = "invalid size in IHDR";
        return HeaderResult::kBroken;
    }
    if (!validDepth(h.colorType, h.depth)) {
        why = "invalid colour type or bit depth in IHDR";
        return HeaderResult::kBroken;
    }
    if (p[10] != 0 || p[11] != 0 || h.interlace > 1) {
        why = "unknown compression, filter or interlace method in IHDR";
        return HeaderResult::kBroken;
    }
    // Tested last, so kTooLarge means a header that is otherwise valid and whose size can be
    // quoted in the message.
    if (h.width > static_cast<uint32_t>(kMaxPngSide) || h.height > static_cast<uint32_t>(kMaxPngSide))
        return HeaderResult::kTooLarge;
    return HeaderResult::kOk;
}

std::string tooLargeMessage(const Header& h) {
    char message[96];
    std::snprintf(message, sizeof message, "unsupported size %ux%u (at most %d a side)", h.width, h.height,
                  kMaxPngSide);
    return message;
}

// Everything past IHDR that the pixels need.
struct Chunks {
    std::vector<uint8_t> imageData;  // the IDAT chunks, joined
    uint8_t palette[256][3] = {};
    int paletteSize = 0;
    // Has no initial value here; readChunks fills it with 255 before it looks at any chunk.
    uint8_t paletteAlpha[256];
    bool hasTrns = false;
    // Kept as stored, at the file's own bit depth, because convertRow compares them with samples
    // that are not yet scaled to 8 bits.
    uint16_t trnsGray = 0, trnsRgb[3] = {0, 0, 0};
    // The file's gamma, times 100000, from gAMA (sRGB stands for 45455);
    // 0 when it says none.
    uint32_t gamma = 0;
    bool srgb = false;
};

// NOLINTNEXTLINE(readability-function-size): one branch per kind of chunk, in file order.
bool readChunks(const uint8_t* data, size_t size, const Header& h, Chunks& c, std::string& why) {
    // A tRNS may be shorter than the palette: with 10 colours and 3 alpha bytes, entries 3 to 9
    // stay opaque.
    std::fill(std::begin(c.paletteAlpha), std::end(c.paletteAlpha), uint8_t{255});
    // Starts behind the signature (8) and the whole IHDR chunk (8 + 13 + 4 = 25), which readHeader
    // has checked.
    size_t at = 8 + 25;
    // The first flag is set by the first IDAT, the second by the next chunk of another kind. An
    // IDAT that finds the second one set is an error.
    bool inImageData = false, imageDataDone = false;
    // A file may end right after its image data (IEND left out), as many
    // writers of old did: the picture is whole then.
    while (at < size) {
        // Length, type and CRC take 12 bytes even when the body is empty.
        if (size - at < 12) {
            why = "file ends early";
            return false;
        }
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        // Written as a subtraction, which cannot wrap after the test above, so a huge length is
        // caught before `body + length` is formed.
        if (length > 0x7fffffffu || length > size - at - 12) {
            why = "file ends early";
            return false;
        }
        const uint8_t* body = type + 4;
        for (int i = 0; i < 4; ++i) {
            const bool letter = (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z');
            if (!letter) {
                why = "invalid chunk type";
                return false;
            }
        }
        // Bit 0x20 is what makes an ASCII letter lower case. A capital first letter, as in IDAT,
        // marks a chunk the picture cannot be read without; gAMA is optional.
        const bool critical = (type[0] & 0x20) == 0;
        // Moved on before the CRC test, so that the `continue` there goes to the next chunk and
        // does not read this one again.
        at += 12 + length;
        if (libdeflate_crc32(0, type, length + 4) != be32(body + length)) {
            if (!critical) continue;  // a damaged note changes no pixel
            why = std::string(reinterpret_cast<const char*>(type), 4) + ": CRC error";
            return false;
        }
        const bool isImageData = std::memcmp(type, "IDAT", 4) == 0;
        if (inImageData && !isImageData) imageDataDone = true;
        if (isImageData) {
            if (imageDataDone) {
                why = "image data (IDAT) split by other chunks";
                return false;
            }
            if (h.colorType == kPalette && c.paletteSize == 0) {
                why = "missing PLTE before the image data";
                return false;
            }
            inImageData = true;
            // The chunks are pieces of one zlib stream, cut at arbitrary bytes, so they are joined
            // before anything is inflated.
            c.imageData.insert(c.imageData.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (std::memcmp(type, "IHDR", 4) == 0) {
            why = "a second IHDR";
            return false;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // One palette, before the image data, of whole 3-byte colours and at most 256 of them
            // (768 bytes), which is what keeps the copy below inside `palette`.
            if (inImageData || c.paletteSize != 0 || length % 3 != 0 || length == 0 || length > 768) {
                why = "invalid PLTE";
                return false;
            }
            c.paletteSize = static_cast<int>(length / 3);
            std::memcpy(c.palette, body, length);
        } else if (std::memcmp(type, "tRNS", 4) == 0 && !inImageData) {
            // As other readers do, a tRNS that does not fit its colour type
            // is passed over.
            if (h.colorType == kPalette && length <= static_cast<uint32_t>(c.paletteSize)) {
                // Fits, as `length` is at most paletteSize, itself at most 256. A tRNS ahead of
                // PLTE meets a paletteSize of 0 and is passed over.
                std::memcpy(c.paletteAlpha, body, length);
                c.hasTrns = length > 0;
            } else if (h.colorType == kGray && length == 2) {
                c.trnsGray = be16(body);
                c.hasTrns = true;
            } else if (h.colorType == kRgb && length == 6) {
                for (int i = 0; i < 3; ++i) c.trnsRgb[i] = be16(body + 2 * i);
                c.hasTrns = true;
            }
        } else if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && !inImageData) {
            c.gamma = be32(body);
        } else if (std::memcmp(type, "sRGB", 4) == 0 && !inImageData) {
            // Noted apart from the gamma value, so correctGamma can let sRGB win whichever of the
            // two chunks comes first.
            c.srgb = true;
        } else if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && !inImageData) {
            c.gamma = be32(body);
        } else if (std::memcmp(type, "sRGB", 4) == 0 && !inImageData) {
            c.srgb = true;
        } else if (critical) {
            why = "unknown critical chunk " + std::string(reinterpret_cast<const char*>(type), 4);
            return false;
        }
    }
    if (c.imageData.empty()) {
        // IDAT chunks may be present and yet hold no bytes between them, which gets its own
        // message.
        why = inImageData ? "empty image data" : "no image data (IDAT)";
        return false;
    }
    return true;
}

// The passes of a picture: one for a plain one, seven for Adam7.
struct Pass {
    uint32_t width = 0, height = 0;
    int x0 = 0, y0 = 0, dx = 1, dy = 1;
};

// `passes` must have room for seven entries, though a plain picture sets just the first.
int passesOf(const Header& h, Pass* passes) {
    if (h.interlace == 0) {
        passes[0] = {h.width, h.height, 0, 0, 1, 1};
        return 1;
    }
    for (int p = 0; p < 7; ++p) {
        Pass& pass = passes[p];
        pass.x0 = kPassX0[p], pass.y0 = kPassY0[p], pass.dx = kPassDx[p], pass.dy = kPassDy[p];
        // Counts the pass's columns, rounding up: a width of 10 with x0 4 and dx 8 gives (10 - 4 +
        // 7) / 8 = 1. A picture no wider than x0 has none, and the test keeps the unsigned
        // subtraction from wrapping.
        pass.width = h.width > static_cast<uint32_t>(pass.x0)
                         ? (h.width - static_cast<uint32_t>(pass.x0) + static_cast<uint32_t>(pass.dx) - 1) /
                               static_cast<uint32_t>(pass.dx)
                         : 0;
        pass.height = h.height > static_cast<uint32_t>(pass.y0)
                          ? (h.height - static_cast<uint32_t>(pass.y0) + static_cast<uint32_t>(pass.dy) - 1) /
                                static_cast<uint32_t>(pass.dy)
                          : 0;
        // A pass without pixels has no bytes in the stream, not even filter bytes. Setting the
        // height to 0 lets decodeImage skip it by one test.
        if (pass.width == 0) pass.height = 0;
    }
    return 7;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20,
// 12 that is 18, with distances 8, 2 and 6, so b is chosen. Ties go to a, then b; another order
// would decode wrong colours.
inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prev` is the row above, unfiltered
// (zeros for a pass's first row).
template <size_t kStep>
void unfilterRow(uint8_t filter, uint8_t* cur, const uint8_t* prev, size_t bytes) {
    // Runs from left to right because filters 1, 3 and 4 add bytes of this same row that must be
    // unfiltered already. Sums wrap modulo 256, which the casts to uint8_t provide.
    switch (filter) {
        case 1:
            // The first pixel has no left neighbour and stays as it is.
            for (size_t i = kStep; i < bytes; ++i) cur[i] = static_cast<uint8_t>(cur[i] + cur[i - kStep]);
            break;
        case 2:
            for (size_t i = 0; i < bytes; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            break;
        case 3:
            // Left counts as 0 for the first pixel, leaving half of the byte above. Further on the
            // sum is taken as int, so 200 + 100 halves to 150 without wrapping.
            for (size_t i = 0; i < kStep && i < bytes; ++i)
                cur[i] = static_cast<uint8_t>(cur[i] + (prev[i] >> 1));
            for (size_t i = kStep; i < bytes; ++i)
                cur[i] = static_cast<uint8_t>(cur[i] + ((cur[i - kStep] + prev[i]) >> 1));
            break;
        case 4:
            // With left and upper left both 0 the predictor always picks the byte above, so the
            // first pixel can add it directly.
            for (size_t i = 0; i < kStep && i < bytes; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            for (size_t i = kStep; i < bytes; ++i)
                cur[i] = static_cast<uint8_t>(cur[i] + paeth(cur[i - kStep], prev[i], prev[i - kStep]));
            break;
        // Filter 0 stores the row plain. Numbers above 4 are refused by decodeImage before they
        // get here.
        default:
            break;
    }
}

void unfilter(uint8_t filter, uint8_t* cur, const uint8_t* prev, size_t bytes, size_t step) {
    // Turns the run-time step into a template constant, giving each loop a fixed distance. The
    // accepted formats yield 1, 2, 3, 4, 6 or 8, so the default is the 8 of 16-bit RGBA.
    switch (step) {
        case 1:
            unfilterRow<1>(filter, cur, prev, bytes);
            break;
        case 2:
            unfilterRow<2>(filter, cur, prev, bytes);
            break;
        case 3:
            unfilterRow<3>(filter, cur, prev, bytes);
            break;
        case 4:
            unfilterRow<4>(filter, cur, prev, bytes);
            break;
        case 6:
            unfilterRow<6>(filter, cur, prev, bytes);
            break;
        default:
            unfilterRow<8>(filter, cur, prev, bytes);
            break;
    }
}

// A 16-bit sample to 8 bits, rounded to the nearest (v * 255 / 65535).
inline uint8_t to8(const uint8_t* p) {
    // Starts from the high byte and corrects by at most one. 0x00FF gives (255 - 0 + 128) * 65535
    // >> 24 = 1, so 0 becomes 1; 0xFF00 gives a negative product that shifts to -1, so 255 becomes
    // 254.
    const int high = p[0];
    return static_cast<uint8_t>(high + (((p[1] - high + 128) * 65535) >> 24));
}

// Sample `i` of a row packed at `depth` bits (1, 2, 4 or 8), as stored.
inline unsigned packedSample(const uint8_t* row, uint32_t i, int depth) {
    if (depth == 8) return row[i];
    // Samples fill a byte from its high bits down. At 2 bits, sample 5 starts at bit 10: byte 1,
    // shifted right by 8 - 2 - 2 = 4 and masked with 3.
    const uint32_t bit = i * static_cast<uint32_t>(depth);
    return (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
}

// Writes one unfiltered row of `count` pixels as RGBA8 to `out`, whose
// pixels are `step` pixels apart.
void convertRow(const Header& h, const Chunks& c, const uint8_t* row, uint32_t count, uint8_t* out,
                size_t step) {
    // In bytes. An Adam7 pass leaves gaps between its pixels that other passes fill, so `out`
    // moves by the pass's column step.
    const size_t stride = step * 4;
    const bool wide = h.depth == 16;
    switch (h.colorType) {
        case kRgba:
            // The row already has the output's layout here. This serves plain pictures and the
            // last Adam7 pass, whose pixels are adjacent.
            if (!wide && step == 1) {
                std::memcpy(out, row, static_cast<size_t>(count) * 4);
                return;
            }
            for (uint32_t x = 0; x < count; ++x, out += stride) {
                if (wide)
                    for (int k = 0; k < 4; ++k) out[k] = to8(row + 8 * x + 2 * k);
                else
                    std::memcpy(out, row + 4 * x, 4);
            }
            return;
        case kRgb:
            for (uint32_t x = 0; x < count; ++x, out += stride) {
                if (wide) {
                    const uint8_t* p = row + 6 * x;
                    for (int k = 0; k < 3; ++k) out[k] = to8(p + 2 * k);
                    // Compared on the full 16 bits: neighbouring values round to the same 8-bit
                    // colour, and just the exact one is transparent.
                    out[3] = c.hasTrns && be16(p) == c.trnsRgb[0] && be16(p + 2) == c.trnsRgb[1] &&
                                     be16(p + 4) == c.trnsRgb[2]
                                 ? 0
                                 : 255;
                } else {
                    const uint8_t* p = row + 3 * x;
                    out[0] = p[0], out[1] = p[1], out[2] = p[2];
                    out[3] = c.hasTrns && p[0] == c.trnsRgb[0] && p[1] == c.trnsRgb[1] && p[2] == c.trnsRgb[2]
                                 ? 0
                                 : 255;
                }
            }
            return;
        case kGrayAlpha:
            for (uint32_t x = 0; x < count; ++x, out += stride) {
                const uint8_t g = wide ? to8(row + 4 * x) : row[2 * x];
                out[0] = out[1] = out[2] = g;
                out[3] = wide ? to8(row + 4 * x + 2) : row[2 * x + 1];
            }
            return;
        case kGray: {
            // Fewer bits spread over 0 to 255: 1 bit by 255, 2 by 85, 4 by 17.
            const unsigned scale = h.depth < 8 ? 255u / ((1u << h.depth) - 1) : 1;
            for (uint32_t x = 0; x < count; ++x, out += stride) {
                // `stored` keeps the sample as the file has it for the tRNS compare. A 2-bit
                // sample of 2 is shown as 170 but has to match a trnsGray of 2.
                unsigned stored = wide ? be16(row + 2 * x) : packedSample(row, x, h.depth);
                const uint8_t g = wide ? to8(row + 2 * x) : static_cast<uint8_t>(stored * scale);
                out[0] = out[1] = out[2] = g;
                out[3] = c.hasTrns && stored == c.trnsGray ? 0 : 255;
            }
            return;
        }
        default:  // palette
            for (uint32_t x = 0; x < count; ++x, out += stride) {
                const unsigned index = packedSample(row, x, h.depth);
                // An index can exceed the palette, as with 4 bits and 10 colours, where 10 to 15
                // have no entry.
                if (static_cast<int>(index) < c.paletteSize) {
                    std::memcpy(out, c.palette[index], 3);
                    out[3] = c.paletteAlpha[index];
                } else {
                    // An index past the palette shows black.
                    out[0] = out[1] = out[2] = 0;
                    out[3] = 255;
                }
            }
            return;
    }
}

// Pictures are shown as sRGB: a file that says it holds another gamma (a
// linear one, say) has its colours, not its alpha, brought to sRGB, as
// libpng's own conversion does; within 5 % of sRGB nothing changes.
void correctGamma(const Chunks& c, std::vector<uint8_t>& rgba) {
    // Without a gamma there is nothing to convert from; this also keeps `product` from being 0 in
    // the division below.
    if (c.srgb || c.gamma == 0) return;
    constexpr double kScreenGamma = 2.2;
    // 1.0 means the file already suits the screen: 45455 gives about 1.00001 and is left alone,
    // while a linear file's 100000 gives 2.2.
    const double product = c.gamma / 100000.0 * kScreenGamma;
    if (std::fabs(product - 1.0) < 0.05) return;
    uint8_t table[256];
    // One table entry per byte value saves a pow per sample. With a product of 2.2, 128 becomes
    // 255 * (128 / 255)^(1 / 2.2), about 186, so the mid-tones of a linear file get brighter.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::floor(255.0 * std::pow(i / 255.0, 1.0 / product) + 0.5));
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        for (int k = 0; k < 3; ++k) rgba[i + k] = table[rgba[i + k]];
}

// libdeflate's handle comes from a C call and has to go back through the library's own free
// function, not `delete`.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Each thread keeps its decompressor and its inflate buffer between pictures.
struct ThreadScratch {
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor;
    std::vector<uint8_t> inflated;
    std::vector<uint8_t> zeroRow;
};

// Being thread_local, the buffers need no lock, but the reference must not be handed to another
// thread. What they hold is left over from the last picture.
ThreadScratch& threadScratch() {
    thread_local ThreadScratch scratch;
    return scratch;
}

// Works out how many bytes the rows take, inflates them into the thread's buffer, then unfilters
// and converts row by row into `out`. The header must have passed readHeader and the chunks
// readChunks.
bool decodeImage(const Header& h, const Chunks& c, PngPixels& out, std::string& why) {
    Pass passes[7];
    const int passCount = passesOf(h, passes);
    uint64_t inflatedSize = 0;
    size_t widestRow = 0;
    for (int p = 0; p < passCount; ++p) {
        if (passes[p].height == 0) continue;
        // Each row has one filter byte in front: a plain 10 x 10 picture in 8-bit RGB needs 10 *
        // (1 + 30) = 310 bytes. Summed in 64 bits.
        inflatedSize += static_cast<uint64_t>(passes[p].height) * (1 + h.rowBytes(passes[p].width));
        widestRow = std::max(widestRow, h.rowBytes(passes[p].width));
    }
    // The sizes in a small file can claim a huge picture, so this comes before the resize below.
    // The extra 64 bytes give very short data some slack.
    if (inflatedSize > static_cast<uint64_t>(c.imageData.size()) * kMaxInflateRatio + 64) {
        why = "file ends early: too little image data for its size";
        return false;
    }
    ThreadScratch& scratch = threadScratch();
    if (!scratch.decompressor) scratch.decompressor.reset(libdeflate_alloc_decompressor());
    if (!scratch.decompressor) {
        why = "out of memory";
        return false;
    }
    // One byte more than the rows need: image data that holds more than
    // them is told from data that ends exactly.
    scratch.inflated.resize(static_cast<size_t>(inflatedSize) + 1);
    size_t inflated = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(scratch.decompressor.get(), c.imageData.data(), c.imageData.size(),
                                   scratch.inflated.data(), scratch.inflated.size(), &inflated);
    // Failures from here on are carried in `ok` instead of returning, so that the clean-up at the
    // end also runs for them.
    bool ok = true;
    if (result == LIBDEFLATE_BAD_DATA) {
        why = "bad compressed image data";
        ok = false;
    } else if (result == LIBDEFLATE_SHORT_OUTPUT ||
               (result == LIBDEFLATE_SUCCESS && inflated < inflatedSize)) {
        why = "file ends early";
        ok = false;
    } else if (result != LIBDEFLATE_SUCCESS && result != LIBDEFLATE_INSUFFICIENT_SPACE) {
        why = "bad compressed image data";
        ok = false;
    }
    // Data past the last row (INSUFFICIENT_SPACE) is left unread, as other
    // readers leave it.
    if (ok) {
        // As long as the widest row of the passes, so it can stand in as the row above for the
        // first row of each.
        scratch.zeroRow.assign(widestRow, 0);
        out.width = static_cast<int>(h.width);
        out.height = static_cast<int>(h.height);
        out.rgba.assign(static_cast<size_t>(h.width) * h.height * 4, 0);
        const size_t step = h.filterStep();
        // Runs through the buffer once, since the passes lie back to back in it and empty ones
        // take no space.
        uint8_t* at = scratch.inflated.data();
        for (int p = 0; p < passCount && ok; ++p) {
            const Pass& pass = passes[p];
            if (pass.height == 0) continue;
            const size_t bytes = h.rowBytes(pass.width);
            // Set anew for each pass: a pass is filtered as a picture of its own, and its first
            // row must not see the last row of the one before.
            const uint8_t* prev = scratch.zeroRow.data();
            for (uint32_t y = 0; y < pass.height; ++y, at += 1 + bytes) {
                if (at[0] > 4) {
                    why = "bad filter type";
                    ok = false;
                    break;
                }
                uint8_t* row = at + 1;
                unfilter(at[0], row, prev, bytes, step);
                // Points at the row just unfiltered in the scratch buffer. convertRow takes it as
                // const, so it is still intact as the row above for the next one.
                prev = row;
                // Maps a pass row to a picture row: in pass index 2, with y0 4 and dy 8, row 1
                // lands on picture row 12.
                const size_t outY = static_cast<size_t>(pass.y0) + static_cast<size_t>(y) * pass.dy;
                convertRow(h, c, row, pass.width, out.rgba.data() + (outY * h.width + pass.x0) * 4,
                           static_cast<size_t>(pass.dx));
            }
        }
    }
    // Needs the finished RGBA, after transparency was decided on the stored samples.
    if (ok) correctGamma(c, out.rgba);
    // Assigning a new vector gives the memory back, whereas clear() or a smaller resize would keep
    // the capacity.
    if (scratch.inflated.capacity() > kKeptScratchBytes) scratch.inflated = std::vector<uint8_t>();
    if (!ok) out.rgba = std::vector<uint8_t>();
    return ok;
}

}  // namespace

// Looks at the signature and IHDR alone, so the size is known without inflating anything. On
// failure both sides are 0 and `error` is set.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    width = height = 0;
    if (!data || size == 0) {
        error = "not a PNG (no data)";
        return false;
    }
    // readHeader does not look at the signature itself, so it has to be compared before that call.
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a PNG (bad signature)";
        return false;
    }
    Header h;
    std::string why;
    switch (readHeader(data, size, h, why)) {
        case HeaderResult::kBroken:
            error = "broken PNG (" + why + ")";
            return false;
        case HeaderResult::kTooLarge:
            error = tooLargeMessage(h);
            return false;
        case HeaderResult::kOk:
            break;
    }
    // Fits an int, as readHeader has held both sides to kMaxPngSide.
    width = static_cast<int>(h.width);
    height = static_cast<int>(h.height);
    return true;
}

// An empty result means the picture has the expected size; otherwise the text says why it could
// not be read or how the sizes differ.
std::string pngSizeProblem(const uint8_t* data, size_t size, int width, int height) {
    int w = 0, h = 0;
    std::string error;
    if (!readPngSize(data, size, w, h, error)) return error;
    if (w == width && h == height) return "";
    char message[128];
    std::snprintf(message, sizeof message, "the picture is %dx%d pixels, its sheet says %dx%d", w, h, width,
                  height);
    return message;
}

bool decodePng(const uint8_t* data, size_t size, PngPixels& out, std::string& error) {
    out = PngPixels();
    int width = 0, height = 0;
    // Its error is already a full message, including the one for a size over the limit, so it is
    // passed on unchanged.
    if (!readPngSize(data, size, width, height, error)) return false;
    Header h;
    std::string why;
    // Called again to fill `h`. The result can be ignored, because the same bytes have just passed
    // this check in readPngSize.
    readHeader(data, size, h, why);
    Chunks chunks;
    // decodeImage runs once the chunks were accepted, and both write the same `why`, so the
    // message names the first failure.
    if (!readChunks(data, size, h, chunks, why) || !decodeImage(h, chunks, out, why)) {
        out = PngPixels();
        error = "broken PNG (" + why + ")";
        return false;
    }
    // Tells what the format can hold, not what the pixels show: an RGBA picture that is opaque
    // throughout still counts as having alpha.
    out.hasAlpha = h.colorType == kRgba || h.colorType == kGrayAlpha || chunks.hasTrns;
    return true;
}

// Frees the buffers of the calling thread; other threads keep theirs. The decompressor stays for
// the next picture.
void releasePngScratch() {
    ThreadScratch& scratch = threadScratch();
    scratch.inflated = std::vector<uint8_t>();
    scratch.zeroRow = std::vector<uint8_t>();
}

}  // namespace engine
