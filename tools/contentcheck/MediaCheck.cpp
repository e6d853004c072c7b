#include "tools/contentcheck/MediaCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <set>

#include "engine/base/FileLimits.h"
#include "engine/formats/EmitterDef.h"
#include "engine/formats/PngDecoder.h"
#include "tools/contentcheck/EngineLog.h"
#include "tools/contentcheck/GameNames.h"
#include "tools/contentcheck/SoundDecoder.h"

namespace contentcheck {
namespace {

// Keeps the final slash so that a file name can be appended directly: "Particles/a.plist" gives
// "Particles/", and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

MediaCheck::MediaCheck(AssetIndex& index, ProblemList& problems) : index_(index), problems_(problems) {}

void MediaCheck::run() {
    std::set<std::string> particles(GameNames::particles().begin(), GameNames::particles().end());
    for (const std::string& p : index_.list("Particles", ".plist")) particles.insert(p);
    for (const std::string& p : particles) checkParticle(p);

    for (const std::string& s : GameNames::shaders()) {
        std::optional<std::string> text = index_.read(s);
        if (!text)
            problems_.add(s, "", "the shader is missing");
        else if (text->find("main") == std::string::npos)
            problems_.add(s, "", "the shader has no main function");
    }

    SoundDecoder sounds;
    for (const SoundName& s : GameNames::sounds()) {
        if (index_.drawn(s.path)) continue;  // checked by the build that draws it
        std::optional<std::string> data = index_.read(s.path);
        const std::string what = s.music ? "the music track" : "the sound";
        if (!data) {
            problems_.add(s.path, "", what + " " + std::to_string(s.id) + " is missing");
            continue;
        }
        if (std::string problem = sounds.problemOf(*data); !problem.empty())
            problems_.add(s.path, "", what + " " + std::move(problem));
    }

    for (const std::string& f : GameNames::frames())
        if (!index_.frame(f))
            problems_.add("Config/gather.json", "",
                          "no preloaded sprite sheet has the frame \"" + f + "\", which the game shows");

    checkFonts();

    for (const std::string& f : GameNames::pictureFiles())
        if (!index_.exists(f)) problems_.add(f, "", "the picture is missing");
    // Every picture of the folder is decoded as the game decodes it, so one
    // cut short or whose header lies is refused here in the game's words.
    for (const std::string& f : index_.list("", ".png")) {
        if (index_.drawn(f)) continue;
        std::optional<std::string> data = index_.read(f);
        if (!data) {
            problems_.add(f, "", "the picture cannot be read");
            continue;
        }
        const std::string& bytes = *data;
        engine::PngPixels pixels;
        std::string error;
        if (bytes.size() > engine::kMaxFileBytes)
            problems_.add(f, "", engine::fileTooLargeText());
        else if (!engine::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pixels,
                                    error))
            problems_.add(f, "", error);
    }
}

void MediaCheck::checkFonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    // In the game's words (fonts: FILE: ...), when it cannot draw with one.
    for (const std::string& f : index_.list("Fonts", ".ttf")) {
        std::optional<std::string> data = index_.read(f);
        if (!data || data->empty()) {
            problems_.add(f, "", "missing or empty font file");
            continue;
        }
        // FreeType reads from the bytes while the face lives, which ends below.
        const std::string& bytes = *data;
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
            problems_.add(f, "", "not a font FreeType can read");
        else if (FT_Set_Pixel_Sizes(face, 0, 24) != 0)
            problems_.add(f, "", "cannot be set to 24 pixels");
        if (face) FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

void MediaCheck::checkParticle(const std::string& path) {
    std::optional<std::string> text = index_.read(path);
    if (!text) {
        // The game's words when it cannot open the file.
        problems_.add(path, "", "file not found");
        return;
    }
    engine::EmitterDef def;
    bool read = false;
    {
        EngineLog log(problems_, path);
        read = engine::EmitterDef::parse(*text, path, def);
    }
    if (!read) return;
    if (def.textureFileName.empty()) {
        problems_.add(path, "textureFileName", "is missing");
        return;
    }
    if (!index_.exists(directoryOf(path) + def.textureFileName) && !index_.frame(def.textureFileName))
        problems_.add(
            path, "textureFileName",
            "picture \"" + def.textureFileName + "\" is neither a file next to it nor a sprite frame");
}

}  // namespace contentcheck
