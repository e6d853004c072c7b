#include "tools/contentcheck/MediaCheck.h"

#include <cstdlib>
#include <set>

#include "engine/formats/EmitterDef.h"
#include "engine/formats/PngDecoder.h"
#include "tools/contentcheck/EngineLog.h"
#include "tools/contentcheck/GameNames.h"
#include "tools/contentcheck/SoundDecoder.h"

namespace contentcheck {
namespace {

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

    for (const std::string& f : GameNames::pictureFiles())
        if (!index_.exists(f)) problems_.add(f, "", "the picture is missing");
    // Every picture of the folder is decoded as the game decodes it, so one
    // cut short or whose header lies is refused here in the game's words.
    for (const std::string& f : index_.list("", ".png")) {
        std::optional<std::string> data = index_.read(f);
        if (!data) {
            problems_.add(f, "", "the picture cannot be read");
            continue;
        }
        const std::string& bytes = *data;
        engine::PngPixels pixels;
        std::string error;
        if (!engine::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pixels, error))
            problems_.add(f, "", error);
    }
}

void MediaCheck::checkParticle(const std::string& path) {
    std::optional<std::string> text = index_.read(path);
    if (!text) {
        problems_.add(path, "", "the particle system is missing");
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
        problems_.add(path, "textureFileName",
                      "\"" + def.textureFileName +
                          "\" is neither a file next to the particle system nor a preloaded frame");
}

}  // namespace contentcheck
