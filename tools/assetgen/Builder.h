// Turns the catalogue into files: draws every picture, packs and writes the
// sprite sheets (PNG + property list), writes standalone pictures, and
// synthesises and encodes the sounds.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/PlistWriter.h"

namespace assetgen {

/// An owned cairo picture.
using Surface = std::shared_ptr<cairo_surface_t>;

/// A sheet or standalone picture as written, kept for the contact sheet.
struct BuiltPicture {
    /// The sheet's property list, or the standalone file's path.
    std::string name;
    bool isSheet = false;
    Surface picture;
    /// Where each frame sits; one frame covering the whole picture for a file.
    std::vector<SheetFrame> frames;
};

class Builder {
public:
    /// Largest sheet side in texels.
    static constexpr int kMaxSheetSide = 2048;
    /// The free texels between two frames (and at the sheet's top and left).
    /// A sprite drawn stretched or off whole pixels filters its edge texels
    /// with the one texel beyond; with two, each of two neighbours has its own
    /// (transparent, or in an opaque sheet a copy of its edge) and never
    /// reaches the other. Drawn texel for texel, a frame reads none beyond.
    static constexpr int kPadding = 2;

    Builder(const Catalog& catalog, std::string outDir) : catalog_(catalog), outDir_(std::move(outDir)) {}

    /// Builds everything (or, with `only` non-empty, the sheets and files whose
    /// names are in it) on `threads` threads. Each failure adds a message
    /// naming the file; returns true when there was none.
    bool buildAll(int threads, const std::vector<std::string>& only, std::vector<std::string>& errors);

    bool buildSheet(const std::string& sheet, std::string& error);
    bool buildFile(const PictureDef& picture, std::string& error);
    bool buildSound(const SoundDef& sound, std::string& error);

    /// What was built so far, sheets in catalogue order, then files.
    std::vector<BuiltPicture> built() const;

    /// Draws one picture on a fresh transparent canvas of its size.
    static Surface draw(const PictureDef& picture);

    /// Rounds an opaque picture's colours to the 5, 6 and 5 bits of red,
    /// green and blue a 16-bit sheet keeps, with an 8 x 8 ordered dither so
    /// that gradients do not band. Each channel ends on the 8-bit value the
    /// GPU shows for its level, the level's bits repeated (level 3 of 31 is
    /// 00011 000: 24), which is what the engine's 16-bit upload (it keeps the
    /// top bits) turns back into the same level: the game shows the file's
    /// pixels exactly. A GPU that rounds level * 255 / 31 instead shows some
    /// levels one higher (25).
    static void quantiseTo565(cairo_surface_t* surface);

private:
    bool writePng(const Surface& surface, const std::string& path, std::string& error);

    const Catalog& catalog_;
    std::string outDir_;
    mutable std::mutex mutex_;
    std::vector<BuiltPicture> built_;
};

}  // namespace assetgen
