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
bool decodePng(const uint8_t* data, size_t size, PngPixels& out, std::string& error);

}  // namespace engine
