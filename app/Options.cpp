#include "app/Options.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "engine/base/Printable.h"

namespace app {

namespace {

// An argument as an error shows it: cut, with control bytes escaped, so a
// hostile command line cannot drive the terminal.
std::string shown(const std::string& arg) { return engine::printable(arg, 80); }

bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// "WxH", both sides positive; the GL surface limits keep them well below this.
bool parseWindow(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), 1, 16384, w) || !parseInteger(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

const char* Options::usage() {
    return "Usage: mendora [options]\n"
           "\n"
           "Runs the game in a window (mouse = finger, Escape = back key, s = shake),\n"
           "or headless on virtual time. Without a display and without --script it\n"
           "plays the demo script headless and writes its screenshots to ./mendora-demo/.\n"
           "\n"
           "  --window WxH        frame size in pixels (default: the last window, else\n"
           "                      640x960 or less, to fit the screen)\n"
           "  --headless          no display: offscreen GL, 1/60 s of virtual time a frame\n"
           "  --script FILE       replay an input script; quit at its end\n"
           "  --trace FILE        write the trace to FILE ('-' for standard output)\n"
           "  --assets DIR        the asset folder (default <build>/assets or ./assets)\n"
           "  --data DIR          the writable folder: settings, photos\n"
           "                      (default $XDG_DATA_HOME/mendora or ~/.local/share/mendora)\n"
           "  --java-host PATH    load a JVM with the host class on this class path\n"
           "                      (default: <prefix>/share/mendora/mendora-host.jar)\n"
           "  --seed N            seed the C random generator (default: the time)\n"
           "  --frames N          quit after N frames\n"
           "  --skip-draws        headless: draw only the screenshots a script takes, not\n"
           "                      every frame; the game and its trace are the same, faster\n"
           "  --monkey SEED       play random taps, drags, back keys and shakes from SEED\n"
           "                      (the same seed replays the same run; with --frames N)\n"
           "  --guided            with --monkey: mostly moves that finish treatments (tools\n"
           "                      onto monsters, germs tapped, tiles and next picked)\n"
           "  --validate          check the content of the asset folder and exit\n"
           "  --version           the program's name and version\n"
           "  -h, --help          this text\n"
           "\n"
           "Options that take a value also take the form --name=value.\n";
}

const char* Options::versionLine() { return "mendora " MENDORA_VERSION "\n"; }

bool Options::parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    out = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
                inlineValue.reset();
            } else if (i + 1 >= args.size()) {
                error = "option " + shown(arg) + " needs a value";
                return false;
            } else {
                into = args[++i];
            }
            if (into.empty()) {
                error = "option " + shown(arg) + " needs a non-empty value";
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--skip-draws") {
            out.skipDraws = true;
        } else if (arg == "--guided") {
            out.guided = true;
        } else if (arg == "--validate") {
            out.validate = true;
        } else if (arg == "--window") {
            if (!value(text)) return false;
            if (!parseWindow(text, out.windowWidth, out.windowHeight)) {
                error = "--window " + shown(text) + ": expected WIDTHxHEIGHT in pixels, such as 640x960";
                return false;
            }
            out.windowGiven = true;
        } else if (arg == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (arg == "--trace") {
            if (!value(out.traceFile)) return false;
        } else if (arg == "--assets") {
            if (!value(out.assetDir)) return false;
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--java-host") {
            if (!value(out.javaHost)) return false;
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(text)) return false;
            if (!parseInteger(text, 0, 4294967295LL, seed)) {
                error = "--seed " + shown(text) + ": expected a whole number from 0 to 4294967295";
                return false;
            }
            out.seed = static_cast<unsigned>(seed);
        } else if (arg == "--monkey") {
            long long seed = 0;
            if (!value(text)) return false;
            if (!parseInteger(text, 0, 4294967295LL, seed)) {
                error = "--monkey " + shown(text) + ": expected a seed, a whole number from 0 to 4294967295";
                return false;
            }
            out.monkey = static_cast<unsigned>(seed);
        } else if (arg == "--frames") {
            long long frames = 0;
            if (!value(text)) return false;
            if (!parseInteger(text, 1, 1LL << 40, frames)) {
                error = "--frames " + shown(text) + ": expected a positive whole number";
                return false;
            }
            out.frames = frames;
        } else {
            error = "unknown option " + shown(arg) + " (see --help)";
            return false;
        }
        if (inlineValue) {
            error = "option " + shown(arg) + " takes no value";
            return false;
        }
    }
    if (out.guided && !out.monkey) {
        error = "--guided needs --monkey SEED";
        return false;
    }
    if (out.monkey && !out.scriptFile.empty()) {
        error = "--monkey and --script cannot be used together";
        return false;
    }
    return true;
}

}  // namespace app
