// PNG decoding, with no GL: what the game shows and what the content check
// reads go through this one decoder, so both refuse the same files with the
// same words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The largest side a picture may have; larger ones are refused before any
/// pixel memory is taken.
inline constexpr int kMaxPngSide = 8192;

struct PngPixels {
    int width = 0;
    int height = 0;
    /// The file has an alpha channel or a transparent colour.
    bool hasAlpha = false;
    /// 8-bit RGBA rows, top row first, alpha not premultiplied.
    std::vector<uint8_t> rgba;
};

/// Decodes a whole PNG. False with `error` saying what is wrong ("not a PNG
/// (bad signature)", "broken PNG (file ends early)", "unsupported size …")
/// for a file cut short, one whose header lies, or one over kMaxPngSide.
/// The picture's memory is taken once, at its final size, and only after
/// the file was found to hold enough compressed data for it. Any thread.
bool decodePng(const uint8_t* data, size_t size, PngPixels& out, std::string& error);

/// Reads the header alone: the picture's size in pixels. False with `error`
/// in decodePng's words for what is not a PNG, a broken header or one over
/// kMaxPngSide. Any thread.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error);

/// "" when the file is a PNG of `width` x `height` pixels; otherwise what is
/// wrong, in the words the game logs ("the picture is 1x1 pixels, its sheet
/// says 512x256", or readPngSize's error). Any thread.
std::string pngSizeProblem(const uint8_t* data, size_t size, int width, int height);

/// Frees the calling thread's decode buffers. A thread keeps them between
/// pictures so that a run of pictures reuses one allocation; once the run is
/// over they are only memory held. The next picture makes them again.
void releasePngScratch();

}  // namespace engine
