// A picture in memory: RGBA, 8 bits a channel, read from and written to PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/PngDecoder.h"

namespace engine {

/// Pixels are RGBA8 with row 0 at the top. Pictures read from files are
/// premultiplied on load (every channel scaled by alpha), as the renderer
/// expects. A plain value: copy or move it freely.
class Image {
public:
    /// The widest and tallest picture read from a file, in pixels: the
    /// largest texture the GL ES 2 devices we meet accept. Larger headers are
    /// refused before anything is allocated for them.
    static constexpr int kMaxSide = kMaxPngSide;

    Image() = default;

    /// Reads a PNG by asset name (resolved through FileUtils) or absolute
    /// path. False, with a log line naming the file and the fault, when the
    /// file is missing, not a readable PNG or larger than kMaxSide a side;
    /// the image is then empty. Memory grows with the rows actually decoded,
    /// so a header claiming more than the data holds costs little.
    bool initWithImageFile(const std::string& path);
    /// Decodes PNG bytes already in memory; `nameForLog` names them in errors.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog);
    /// The same without logging, for any thread: on failure `error` says
    /// what is wrong. `premultipliedInFile`: the file's colours are scaled
    /// by alpha already (a sheet that says so), so they are taken as they are.
    bool decode(const uint8_t* data, size_t size, bool premultipliedInFile, std::string& error);

    /// Wall time spent decoding PNGs, in seconds: by every thread, and by
    /// the calling thread.
    static double decodeSecondsAllThreads();
    static double decodeSecondsThisThread();
    /// Copies `width` x `height` RGBA8 pixels, row 0 at the top.
    /// `premultiplied` says whether they already are.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// width * height * 4 bytes, row 0 at the top.
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// Scales every channel by alpha, once: nothing happens to pixels that already are.
    void premultiplyAlpha();
    /// False when the source had no alpha channel (every pixel opaque).
    bool hasAlpha() const { return hasAlpha_; }
    /// Every pixel of the rectangle (x, y from the top left, clipped to the
    /// picture) has alpha 255; stops at the first that has not.
    bool isRectOpaque(int x, int y, int width, int height) const;
    bool isOpaque() const { return isRectOpaque(0, 0, width_, height_); }
    /// The pixel at (x, y), y counted from the top; transparent outside.
    uint32_t getPixel(int x, int y) const;

    /// Writes a PNG to a full path. With alpha the file holds straight
    /// (un-premultiplied) RGBA; without, opaque RGB as if over black.
    /// False (logged with the path) when the image is empty or the file
    /// cannot be written; a failed write leaves no partial file behind.
    bool saveToPNG(const std::string& fullPath, bool withAlpha) const;
    /// The PNG file's bytes, as saveToPNG would write them; empty on failure.
    std::vector<uint8_t> encodePNG(bool withAlpha) const;

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool hasAlpha_ = true;
    std::vector<uint8_t> data_;
};

}  // namespace engine
