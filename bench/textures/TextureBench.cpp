// The most texture memory the game holds at once over whole play-throughs,
// from the engine's own counter of texture bytes. Each play-through (one
// or more scripts played one after the other) runs headless in a process
// of its own from a fresh data folder; by default the shipped demo, patient
// 0 from the loading screen through treatment, decoration and the
// well-done screen to patient 1's perfect screen, and the decoration run.
//
//   texture_bench [SCRIPT[+SCRIPT...]...]
//
// The last line: textures peak_mib=P (the largest peak of any of them).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

// The child: plays the scripts as one and prints "peak BYTES".
int runChild(const std::string& scripts, const fs::path& work) {
    std::error_code ec;
    fs::create_directories(work / "data", ec);
    std::ofstream joined(work / "play.mendora");
    for (const std::string& script : split(scripts, '+')) {
        std::ifstream in(script);
        joined << in.rdbuf() << "\n";
    }
    joined.close();
    // Screenshots the scripts take land in the scratch folder; the game's
    // own lines go to standard error, which the parent leaves alone.
    fs::current_path(work, ec);
    int out = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    int code =
        app::Program::run({"--headless", "--assets", MENDORA_BUILT_ASSETS, "--data", (work / "data").string(),
                           "--seed", "1", "--script", (work / "play.mendora").string()});
    std::fflush(stdout);
    dup2(out, STDOUT_FILENO);
    std::printf("peak %zu exit %d\n", engine::Texture2D::peakByteCount(), code);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return runChild(argv[2], argv[3]);
    std::vector<std::string> plays(argv + 1, argv + argc);
    const fs::path scripts = MENDORA_SCRIPTS_DIR;
    if (plays.empty())
        plays = {(scripts / "demo.mendora").string(),
                 (scripts / "play-0.mendora").string() + "+" + (scripts / "next-1.mendora").string(),
                 (scripts / "decorate-0.mendora").string()};
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    double worst = 0;
    for (const std::string& play : plays) {
        const fs::path work =
            fs::temp_directory_path() / ("mendora-texture-bench-" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(work, ec);
        int fds[2];
        if (pipe(fds) != 0) return 1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(self.c_str(), self.c_str(), "--child", play.c_str(), work.c_str(),
                  static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        close(fds[1]);
        std::string reply;
        char buffer[256];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            reply.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        fs::remove_all(work, ec);
        size_t peak = 0;
        int code = -1;
        const size_t at = reply.rfind("peak ");
        if (at == std::string::npos ||
            std::sscanf(reply.c_str() + at, "peak %zu exit %d", &peak, &code) != 2) {
            std::printf("%s: no figure (the run stopped)\n", play.c_str());
            continue;
        }
        const double mib = static_cast<double>(peak) / (1024.0 * 1024.0);
        worst = std::max(worst, mib);
        std::printf("%s: exit=%d peak_mib=%.1f\n", fs::path(split(play, '+').back()).filename().c_str(), code,
                    mib);
        std::fflush(stdout);
    }
    std::printf("textures peak_mib=%.1f\n", worst);
    return 0;
}
