// PNG decoding from hand-made files: every colour type the reader converts
// to RGBA, and headers that claim more picture than the file holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/formats/PngDecoder.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// The process's peak resident memory, which Linux lets a process reset to
// its current size: a reader that allocates and clears a buffer for a whole
// claimed picture raises it by that much.
bool resetPeakMemory() {
    // Writing "5" here resets VmHWM, the peak resident size that peakMemoryKiB reads, to the
    // current resident size.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The flush sends the buffered byte to the kernel now, so that a refused write shows in the
    // stream state returned below. Left to the destructor, the failure would come after the result
    // was taken.
    clear.flush();
    return static_cast<bool>(clear);
}

// Reads the peak, VmHWM, which the kernel reports in kB. The result is -1 if the file cannot be
// opened or has no such line.
long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    // stol skips the blanks after the colon and stops at the " kB" suffix, so the rest of the line
    // needs no trimming.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The CRC-32 that PNG puts after every chunk, worked out bit by bit without a table: the register
// starts as all ones, takes the low bit first and is inverted at the end.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG and the zlib trailer store numbers with the highest byte first: 0x01020304 is appended as 01
// 02 03 04.
void putBE32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one chunk: length, four-letter type, body, CRC. `type` must point to at least four
// characters.
void chunk(Bytes& out, const char* type, const Bytes& body) {
    putBE32(out, static_cast<uint32_t>(body.size()));
    // The length counts the body alone, while the CRC covers type and body. So `start` is taken
    // after the length has been written and before the type.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBE32(out, crc32(out.data() + start, out.size() - start));
}

/// A zlib stream holding `raw` in one stored (uncompressed) block.
Bytes zlibStored(const Bytes& raw) {
    // Two bytes of zlib header, then the block's first byte: final block, stored without
    // compression.
    Bytes z = {0x78, 0x01, 0x01};
    // A stored block has a 16-bit length, so `raw` may hold at most 65535 bytes; a longer one
    // would be cut to its low 16 bits here.
    uint16_t len = static_cast<uint16_t>(raw.size());
    z.push_back(static_cast<uint8_t>(len));
    z.push_back(static_cast<uint8_t>(len >> 8));
    // The length is repeated with its bits inverted, low byte first. Five bytes of `raw` give 05
    // 00 fa ff.
    z.push_back(static_cast<uint8_t>(~len));
    z.push_back(static_cast<uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 over the uncompressed bytes: `a` sums the bytes starting from 1, `b` sums the
    // successive values of `a`, both modulo 65521. Two zero bytes leave a = 1 and b = 2, stored as
    // 00 02 00 01.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(z, (b << 16) | a);
    return z;
}

// The IHDR fields the tests vary. Nothing here checks them against the rows, which lets a test
// claim any size it likes.
struct Header {
    uint32_t width;
    uint32_t height;
    uint8_t depth;
    uint8_t colorType;
    uint8_t interlace = 0;
};

/// A PNG file: signature, IHDR, optional PLTE, tRNS and gAMA, one IDAT
/// holding `rows` (filter bytes included) and IEND, every CRC correct.
Bytes makePng(const Header& h, const Bytes& rows, const Bytes& palette = {}, const Bytes& trns = {},
              uint32_t gamma = 0) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    putBE32(ihdr, h.width);
    putBE32(ihdr, h.height);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    // An interlace of 1 means Adam7.
    ihdr.insert(ihdr.end(), {h.depth, h.colorType, 0, 0, h.interlace});
    chunk(out, "IHDR", ihdr);
    // A gamma of 0 leaves the gAMA chunk out. The order matters from here on: PNG wants gAMA
    // before PLTE, PLTE before tRNS, and all of them before IDAT.
    if (gamma) {
        Bytes g;
        putBE32(g, gamma);
        chunk(out, "gAMA", g);
    }
    if (!palette.empty()) chunk(out, "PLTE", palette);
    if (!trns.empty()) chunk(out, "tRNS", trns);
    chunk(out, "IDAT", zlibStored(rows));
    chunk(out, "IEND", {});
    return out;
}

// One small picture as the file stores it, with what Image must make of it. `rows` has a filter
// byte ahead of each row, and for interlaced files ahead of each row of each pass.
struct DecodeCase {
    const char* name;
    Header header;
    Bytes rows;
    Bytes palette;
    Bytes trns;
    bool hasAlpha;
    // Premultiplied RGBA as getPixel returns it, row by row.
    std::vector<uint32_t> pixels;
};

TEST(ImageDecodeTest, EveryColourTypeArrivesAsPremultipliedRgba) {
    // Some values worked out: in Rgba the second pixel (0, 200, 100) has alpha 64, and 200 * 64 /
    // 255 is about 50 (0x32), 100 * 64 / 255 about 25 (0x19). In Gray1 the byte 0xa0 is 1010 0000,
    // so pixels 0 and 2 are white. The one tRNS byte makes palette entry 0 transparent; entry 1
    // has none and stays opaque.
    const DecodeCase cases[] = {
        {"Gray8", {2, 1, 8, 0}, {0, 0x00, 0x80}, {}, {}, false, {0x000000ffu, 0x808080ffu}},
        {"GrayAlpha", {2, 1, 8, 4}, {0, 0xff, 0xff, 0xff, 0x80}, {}, {}, true, {0xffffffffu, 0x80808080u}},
        {"Rgb", {2, 1, 8, 2}, {0, 255, 0, 0, 0, 0, 255}, {}, {}, false, {0xff0000ffu, 0x0000ffffu}},
        {"Rgba",
         {2, 1, 8, 6},
         {0, 255, 0, 0, 255, 0, 200, 100, 64},
         {},
         {},
         true,
         {0xff0000ffu, 0x00321940u}},
        {"PaletteWithTransparency",
         {2, 1, 8, 3},
         {0, 1, 0},
         {10, 20, 30, 255, 255, 0},
         {0},
         true,
         {0xffff00ffu, 0x00000000u}},
        {"Rgb16", {1, 1, 16, 2}, {0, 0xff, 0xff, 0x80, 0x00, 0x00, 0x00}, {}, {}, false, {0xff8000ffu}},
        {"Gray1",
         {8, 1, 1, 0},
         {0, 0xa0},
         {},
         {},
         false,
         {0xffffffffu, 0x000000ffu, 0xffffffffu, 0x000000ffu, 0x000000ffu, 0x000000ffu, 0x000000ffu,
          0x000000ffu}},
        // Adam7 on 2 x 2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 holds row 1.
        {"InterlacedRgba",
         {2, 2, 8, 6, 1},
         {0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 128},
         {},
         {},
         true,
         {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0x80808080u}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = makePng(c.header, c.rows, c.palette, c.trns);
        testing::LogCapture log;
        Image image;
        // The fatal assertions here and on the size below end the test before getPixel is asked
        // about a picture that was not loaded or is smaller than expected.
        ASSERT_TRUE(image.initWithImageData(file.data(), file.size(), c.name)) << log.all();
        ASSERT_EQ(image.getWidth(), static_cast<int>(c.header.width));
        ASSERT_EQ(image.getHeight(), static_cast<int>(c.header.height));
        EXPECT_EQ(image.hasAlpha(), c.hasAlpha);
        EXPECT_TRUE(image.hasPremultipliedAlpha());
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            // The expected pixels are one flat list in row order: in the 2 x 2 case index 3 is
            // pixel (1,1).
            int x = static_cast<int>(i % c.header.width), y = static_cast<int>(i / c.header.width);
            EXPECT_EQ(image.getPixel(x, y), c.pixels[i]) << "pixel " << x << "," << y;
        }
    }
}

TEST(ImageDecodeTest, PicturesLibpngWroteComeBackTexelForTexel) {
    // libpng's writer picks each row's filter for itself: noise, flat runs
    // and gradients draw out every filter, and sides that are not a
    // multiple of anything test the row ends.
    std::mt19937 random(7);
    // The encoder is asked for both layouts, and decodePng must return four bytes a pixel for
    // either.
    for (bool alpha : {true, false}) {
        for (int side : {1, 3, 67}) {
            SCOPED_TRACE(std::string(alpha ? "RGBA " : "RGB ") + std::to_string(side));
            Bytes texels(static_cast<size_t>(side) * 53 * 4);
            for (size_t i = 0; i < texels.size(); ++i) {
                // `i` counts bytes, so four in a row belong to one pixel and, apart from a forced
                // alpha, differ only in the noise rows.
                const size_t pixel = i / 4, x = pixel % side, y = pixel / side;
                // Rows take turns: noise, a gradient rising by 3 a pixel, then flat 200.
                const uint8_t value = y % 3 == 0   ? static_cast<uint8_t>(random())
                                      : y % 3 == 1 ? static_cast<uint8_t>(x * 3 + y)
                                                   : static_cast<uint8_t>(200);
                // A file without alpha cannot give one back, so the expected alpha is set to 255,
                // which is what the decoder fills in.
                texels[i] = (!alpha && i % 4 == 3) ? 255 : value;
            }
            // Straight alpha in the picture, so the file holds these very values.
            Image source;
            ASSERT_TRUE(source.initWithRawData(texels.data(), side, 53, false));
            const Bytes file = source.encodePNG(alpha);
            // The second pass reuses the thread's buffers; the third makes them again.
            for (int pass = 0; pass < 3; ++pass) {
                if (pass == 2) releasePngScratch();
                PngPixels decoded;
                std::string error;
                ASSERT_TRUE(decodePng(file.data(), file.size(), decoded, error)) << error;
                EXPECT_EQ(decoded.hasAlpha, alpha);
                EXPECT_TRUE(decoded.rgba == texels) << "pass " << pass;
            }
        }
    }
}

// The errors of decodePng are matched by how they begin, and a refused file must leave no pixels
// in the output.
TEST(ImageDecodeTest, BrokenFilesAreRefusedInTheirOwnWords) {
    Bytes row = {0, 10, 20, 30, 40};
    const Header rgba{1, 1, 8, 6};
    struct Case {
        const char* name;
        Bytes file;
        const char* problem;
    };
    Bytes badCrc = makePng(rgba, row);
    // IEND takes the last 12 bytes (length, type and CRC, no body), so the IDAT's CRC lies 16 to
    // 13 bytes from the end. The XOR changes the byte whatever its value was.
    badCrc[badCrc.size() - 14] ^= 0xff;  // the IDAT's CRC
    // PNG defines filters 0 to 4 only. The CRCs and the Adler-32 are computed over the 7, so the
    // filter byte is the one thing wrong.
    Bytes badFilter = makePng(rgba, {7, 10, 20, 30, 40});
    // Two rows of one RGBA pixel need 2 * (1 + 4) = 10 bytes; the stream holds 5 and then ends
    // properly.
    Bytes shortRows = makePng({1, 2, 8, 6}, row);
    Bytes noPalette = makePng({1, 1, 8, 3}, {0, 0});
    Bytes noHeader = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0, 'I', 'E', 'N', 'D'};
    const Case cases[] = {
        {"IDAT CRC", badCrc, "broken PNG (IDAT: CRC error)"},
        {"filter 7", badFilter, "broken PNG (bad filter type)"},
        {"two rows claimed, one given", shortRows, "broken PNG (file ends early"},
        {"palette picture without PLTE", noPalette, "broken PNG (missing PLTE"},
        {"no IHDR", noHeader, "broken PNG ("},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not a PNG (bad signature)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngPixels pixels;
        std::string error;
        EXPECT_FALSE(decodePng(c.file.data(), c.file.size(), pixels, error));
        // rfind with position 0 finds the text only at the very start, so this asks whether the
        // error begins with it.
        EXPECT_EQ(error.rfind(c.problem, 0), 0u) << error;
        EXPECT_TRUE(pixels.rgba.empty());
    }
}

TEST(ImageDecodeTest, ColoursOfAnotherGammaArriveAsSrgbAndAlphaStays) {
    // A linear file (gamma 1.0): its mid grey is brightened; a file that
    // says sRGB's own gamma keeps its values.
    Bytes row = {0, 0x80, 0x80, 0x80, 0x80};
    PngPixels linear, srgb;
    std::string error;
    // gAMA holds the gamma times 100000, so 100000 is 1.0 and 45455 about 1/2.2.
    Bytes linearFile = makePng({1, 1, 8, 6}, row, {}, {}, 100000);
    Bytes srgbFile = makePng({1, 1, 8, 6}, row, {}, {}, 45455);
    ASSERT_TRUE(decodePng(linearFile.data(), linearFile.size(), linear, error)) << error;
    ASSERT_TRUE(decodePng(srgbFile.data(), srgbFile.size(), srgb, error)) << error;
    EXPECT_EQ(srgb.rgba, (Bytes{0x80, 0x80, 0x80, 0x80}));
    // The colour follows a plain power curve: 255 * (128 / 255) ^ 0.45455 is about 186, 0xba. The
    // piecewise sRGB curve would give about 188, 0xbc. Alpha is not a colour and stays 0x80.
    EXPECT_EQ(linear.rgba, (Bytes{0xba, 0xba, 0xba, 0x80}));
}

TEST(ImageDecodeTest, SizeChecksReadTheHeaderAlone) {
    // One filter byte and 16 RGBA pixels; the filter is then set to 0, since 0x7f is not a valid
    // one.
    Bytes row(1 + 4 * 16, 0x7f);
    row[0] = 0;
    // 512 x 256 claimed over one row: the size check does not care.
    Bytes claim = makePng({512, 256, 8, 6}, row);
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(readPngSize(claim.data(), claim.size(), width, height, error)) << error;
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    const Bytes oneByOne = makePng({1, 1, 8, 6}, {0, 1, 2, 3, 4});
    const Bytes huge = makePng({60000, 60000, 8, 6}, row);
    struct Case {
        const Bytes* file;
        int width, height;
        const char* problem;
    };
    // The last case also differs from the sheet's 512x256, yet must be reported as unsupported:
    // the limit is named ahead of the mismatch.
    const Case cases[] = {
        {&claim, 512, 256, ""},
        {&oneByOne, 512, 256, "the picture is 1x1 pixels, its sheet says 512x256"},
        {&huge, 512, 256, "unsupported size 60000x60000"},
    };
    for (const Case& c : cases) {
        const std::string problem = pngSizeProblem(c.file->data(), c.file->size(), c.width, c.height);
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        // Any text begins with the empty string, so the check above proves nothing for a file that
        // should pass; this one does.
        if (!*c.problem) {
            EXPECT_EQ(problem, "");
        }
    }
    EXPECT_EQ(pngSizeProblem(nullptr, 0, 1, 1), "not a PNG (no data)");
}

// PNG's row filters, forward: what a writer stores for `raw` rows of
// `rowBytes`, each filtered with `filter` against the row above.
Bytes filterRows(const Bytes& raw, size_t rowBytes, size_t step, uint8_t filter) {
    Bytes out;
    // `raw` must hold whole rows, as a partial last row would be read past its end.
    for (size_t y = 0; y * rowBytes < raw.size(); ++y) {
        out.push_back(filter);
        for (size_t i = 0; i < rowBytes; ++i) {
            const int x = raw[y * rowBytes + i];
            // The neighbours are the same byte one pixel to the left (a), above (b) and above left
            // (c), each 0 outside the picture. They come from `raw`, not from the filtered output,
            // because a decoder has already restored them when it needs them.
            const int a = i >= step ? raw[y * rowBytes + i - step] : 0;
            const int b = y > 0 ? raw[(y - 1) * rowBytes + i] : 0;
            const int c = y > 0 && i >= step ? raw[(y - 1) * rowBytes + i - step] : 0;
            // These are the distances of a + b - c from a, b and c, simplified. With a = 0, b =
            // 64, c = 32 they are 32, 32 and 0, so c is chosen; ties go to a, then b.
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            // Indexed by PNG's filter number: none, left, up, average, Paeth. `filter` must not
            // exceed 4.
            const int predictors[5] = {0, a, b, (a + b) / 2, paeth};
            // The difference wraps modulo 256: 32 - 224 = -192 is stored as 64, and adding 224
            // again gives 32.
            out.push_back(static_cast<uint8_t>(x - predictors[filter]));
        }
    }
    return out;
}

TEST(ImageDecodeTest, EveryRowFilterIsUndoneForEveryPixelWidth) {
    struct Format {
        const char* name;
        uint8_t depth, colorType;
        size_t step;  // bytes a pixel takes
    };
    // The step is samples times bytes a sample: Rgb16 has 3 * 2 = 6.
    const Format formats[] = {{"Gray8", 8, 0, 1}, {"Gray16", 16, 0, 2}, {"Rgb8", 8, 2, 3},
                              {"Rgba8", 8, 6, 4}, {"Rgb16", 16, 2, 6},  {"Rgba16", 16, 6, 8}};
    std::mt19937 random(11);
    for (const Format& f : formats) {
        // Few distinct values, so that the Paeth predictor meets its ties.
        const uint32_t width = 9, height = 6;
        Bytes raw(width * height * f.step);
        // Eight values, 0 to 224 in steps of 32.
        for (uint8_t& v : raw) v = static_cast<uint8_t>(random() % 8 * 32);
        // The reference is the same picture stored with filter 0 and read by the same decoder, so
        // colour conversion is equal on both sides and only the undoing of the filter can differ.
        const Bytes expected = [&] {
            Bytes file =
                makePng({width, height, f.depth, f.colorType}, filterRows(raw, width * f.step, f.step, 0));
            PngPixels plain;
            std::string error;
            // ASSERT_TRUE returns nothing from its function, so it cannot be used in a lambda that
            // returns a value.
            EXPECT_TRUE(decodePng(file.data(), file.size(), plain, error)) << error;
            return plain.rgba;
        }();
        for (uint8_t filter = 1; filter <= 4; ++filter) {
            SCOPED_TRACE(std::string(f.name) + " filter " + std::to_string(filter));
            Bytes file = makePng({width, height, f.depth, f.colorType},
                                 filterRows(raw, width * f.step, f.step, filter));
            PngPixels decoded;
            std::string error;
            ASSERT_TRUE(decodePng(file.data(), file.size(), decoded, error)) << error;
            EXPECT_TRUE(decoded.rgba == expected);
        }
    }
}

struct LyingCase {
    const char* name;
    Header header;
    // What the log line must say besides the file name.
    const char* problem;
};

TEST(ImageDecodeTest, HeaderClaimingMoreThanTheFileHoldsIsRefusedWithoutAllocatingForIt) {
    // Each file carries one short row of real data behind its header.
    const LyingCase cases[] = {
        {"OverTheSideLimit", {16384, 16384, 8, 6}, "unsupported size 16384x16384"},
        {"WideOverTheLimit", {Image::kMaxSide + 1, 1, 8, 6}, "unsupported size"},
        {"AtTheLimitWithOneRow", {Image::kMaxSide, Image::kMaxSide, 8, 6}, "broken PNG"},
        {"InterlacedAtTheLimit", {Image::kMaxSide, Image::kMaxSide, 8, 6, 1}, "broken PNG"},
        {"TallPaletteStrip", {1, Image::kMaxSide, 8, 3}, "broken PNG"},
    };
    for (const LyingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes row(1 + 4 * 16, 0x7f);
        row[0] = 0;
        // One entry is enough to get the palette file past the check for a missing PLTE, so that
        // it fails on its rows.
        Bytes palette = {1, 2, 3};
        Bytes file = makePng(c.header, row, c.header.colorType == 3 ? palette : Bytes{});
        std::string name = std::string(c.name) + ".png";
        testing::LogCapture log;
        Image image;
        // The peak is reset after the file has been built and just before the baseline is read.
        // Otherwise an earlier, higher peak could hide what the decoder allocates.
        bool measured = resetPeakMemory();
        long before = peakMemoryKiB();
        EXPECT_FALSE(image.initWithImageData(file.data(), file.size(), name));
        long grown = peakMemoryKiB() - before;
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(log.has({"Image", name, c.problem})) << log.all();
        // A row of the widest picture is 32 KiB; the whole claim 256 MiB to 1 GiB.
        if (measured) {
            // 16 MiB leaves room for ordinary allocations and is still a sixteenth of the smallest
            // full claim at the limit.
            EXPECT_LT(grown, 16 * 1024) << "KiB";
        }
    }
    // Skipping comes last, so the refusals and log lines above are checked even where memory
    // cannot be measured.
    if (!resetPeakMemory()) GTEST_SKIP() << "no /proc/self/clear_refs here: memory not measured";
}

TEST(ImageDecodeTest, PictureAtTheSideLimitStillReads) {
    Bytes rows;
    for (int y = 0; y < 2; ++y) {
        rows.push_back(0);
        // Row 0 repeats 0 to 255, row 1 is all white, so a mix-up of columns or rows shows in the
        // pixels read below. Both rows with their filter bytes must fit zlibStored's 65535 bytes.
        for (int x = 0; x < Image::kMaxSide; ++x) rows.push_back(static_cast<uint8_t>(y ? 0xff : x & 0xff));
    }
    Bytes file = makePng({static_cast<uint32_t>(Image::kMaxSide), 2, 8, 0}, rows);
    Image image;
    ASSERT_TRUE(image.initWithImageData(file.data(), file.size(), "wide.png"));
    EXPECT_EQ(image.getWidth(), Image::kMaxSide);
    // The last column holds (kMaxSide - 1) & 0xff, which is 0xff only while the limit is a
    // multiple of 256.
    EXPECT_EQ(image.getPixel(Image::kMaxSide - 1, 0), 0xffffffffu);
    EXPECT_EQ(image.getPixel(3, 0), 0x030303ffu);
    EXPECT_EQ(image.getPixel(3, 1), 0xffffffffu);
}

}  // namespace
}  // namespace engine
