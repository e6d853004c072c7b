// The list of everything the content tool makes: pictures (sheet frames and
// standalone files) and sounds, each with the code that makes it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// Samples of a synthesised sound, -1..1, interleaved when stereo.
struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;
};

/// How a sliced sheet frame (a 9-slice picture, "capInsets" in the sheet)
/// is cut: it is drawn once as a small picture of fixed borders around a
/// short stretchable middle, all in texels, and the game shows it stretched
/// to its full size: the corners as they are, the edges along their length,
/// the middle both ways. What lies in the middle rows or columns must be
/// alike along them, or change linearly (see fullY).
struct Slices {
    int left = 0, top = 0, right = 0, bottom = 0;
    /// Two texels carry a linear gradient across the stretch; one is enough
    /// for a flat fill, and the game then samples it at its centre, which is
    /// as cheap as drawing texel for texel.
    int middleWidth = 2, middleHeight = 2;

    int sourceWidth() const { return left + middleWidth + right; }
    int sourceHeight() const { return top + middleHeight + bottom; }

    /// Where a point `x` (or `y`) texels from the small picture's left (top)
    /// edge lands in the picture shown `fullWidth` wide (`fullHeight` high),
    /// as the engine stretches it: the borders keep their place against
    /// their edge; the centres of the middle's first and last texels go to
    /// the two ends of the stretched middle, and points between them spread
    /// evenly. So a colour that changes linearly down the full picture is
    /// drawn small with a gradient whose stops sit at the texel centres.
    double fullX(double x, int fullWidth) const;
    double fullY(double y, int fullHeight) const;
    /// The point of the small picture that a point of the full one shows.
    double sourceX(double x, int fullWidth) const;
    double sourceY(double y, int fullHeight) const;
};

struct PictureDef {
    /// The sheet's property list ("Picture/ui.plist"); empty for a standalone file.
    std::string sheet;
    /// Frame name, or the file's path in the asset folder when `sheet` is empty.
    std::string name;
    /// The size the game sees, in design units.
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
    /// A sliced frame: `draw` paints the small picture, of slices->sourceWidth() x sourceHeight().
    std::optional<Slices> slices;

    /// The size of the canvas `draw` paints on.
    int drawWidth() const { return slices ? slices->sourceWidth() : width; }
    int drawHeight() const { return slices ? slices->sourceHeight() : height; }
};

struct SoundDef {
    /// Path of the OGG file in the asset folder.
    std::string path;
    std::function<Sound()> synth;
};

class Catalog {
public:
    /// Everything the game needs: every family of pictures and every sound.
    static Catalog full();

    void picture(const std::string& sheet, const std::string& name, int width, int height,
                 std::function<void(Canvas&)> draw);
    /// A sliced frame shown `width` x `height`; `draw` paints its small picture.
    void slicedPicture(const std::string& sheet, const std::string& name, int width, int height,
                       const Slices& slices, std::function<void(Canvas&)> draw);
    void file(const std::string& path, int width, int height, std::function<void(Canvas&)> draw);
    void sound(const std::string& path, std::function<Sound()> synth);
    /// Marks `sheet` as holding opaque pictures only: it is written in 16
    /// bits a texel (RGB565, dithered), and a see-through frame in it is an error.
    void opaqueSheet(const std::string& sheet);
    bool isOpaqueSheet(const std::string& sheet) const;

    const std::vector<PictureDef>& pictures() const { return pictures_; }
    const std::vector<SoundDef>& sounds() const { return sounds_; }
    /// The sheets, in the order their first frame was added.
    std::vector<std::string> sheets() const;
    /// The frames of one sheet, in the order they were added.
    std::vector<const PictureDef*> framesOf(const std::string& sheet) const;
    const PictureDef* findPicture(const std::string& name) const;

    /// Names used twice, sizes that are not positive, missing drawing code,
    /// sliced pictures that are no sheet frame, have an empty middle or are
    /// bigger than the size they are shown at; empty when the catalogue is sound.
    std::vector<std::string> problems() const;
    /// The text of frames.txt.
    std::string listing() const;

private:
    std::vector<PictureDef> pictures_;
    std::vector<SoundDef> sounds_;
    std::vector<std::string> opaqueSheets_;
};

// The families of pictures, one source file each.
void addBackgrounds(Catalog& c);
void addUi(Catalog& c);
void addTools(Catalog& c);
void addMonsters(Catalog& c);
void addDecorations(Catalog& c);
void addPatients(Catalog& c);
void addEffects(Catalog& c);
void addDialogs(Catalog& c);
void addHints(Catalog& c);
void addGrownUps(Catalog& c);
void addSounds(Catalog& c);

}  // namespace assetgen
