// The list of everything the content tool makes: pictures (sheet frames and
// standalone files) and sounds, each with the code that makes it.
#pragma once

#include <functional>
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

struct PictureDef {
    /// The sheet's property list ("Picture/ui.plist"); empty for a standalone file.
    std::string sheet;
    /// Frame name, or the file's path in the asset folder when `sheet` is empty.
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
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

    /// Names used twice, sizes that are not positive, missing drawing code;
    /// empty when the catalogue is sound.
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
void addSounds(Catalog& c);

}  // namespace assetgen
