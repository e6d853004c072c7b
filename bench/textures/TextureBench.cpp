// The most texture memory the game holds at once over whole play-throughs,
// from the engine's own counter of texture bytes: each script (by default
// the shipped ones, from the loading screen through treatment, decoration
// and the next patient) is played headless from a fresh data folder.
//
//   texture_bench [SCRIPT...]
//
// The last line: textures peak_mib=P (the largest peak of any script).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/render/Texture2D.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<std::string> scripts(argv + 1, argv + argc);
    if (scripts.empty())
        for (const char* name : {"demo", "play-0", "decorate-0", "next-1", "play-1", "play-5"})
            if (fs::exists(fs::path(MENDORA_SCRIPTS) / (std::string(name) + ".mendora")))
                scripts.push_back((fs::path(MENDORA_SCRIPTS) / (std::string(name) + ".mendora")).string());
    const fs::path work = fs::temp_directory_path() / ("mendora-texture-bench-" + std::to_string(getpid()));
    double worst = 0;
    for (const std::string& script : scripts) {
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directories(work / "data", ec);
        // Screenshots the scripts take land in the scratch folder.
        fs::current_path(work, ec);
        engine::Texture2D::resetPeakByteCount();
        const size_t before = engine::Texture2D::liveByteCount();
        int code = app::Program::run({"--headless", "--assets", MENDORA_BUILT_ASSETS, "--data",
                                      (work / "data").string(), "--seed", "1", "--script", script});
        const double peak =
            static_cast<double>(engine::Texture2D::peakByteCount() - before) / (1024.0 * 1024.0);
        worst = std::max(worst, peak);
        std::printf("%-60s exit=%d peak_mib=%.1f\n", script.c_str(), code, peak);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    std::printf("textures peak_mib=%.1f\n", worst);
    return 0;
}
