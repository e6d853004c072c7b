/*
 * Turns command-line arguments into an Options value and writes the help text, both from the one
 * table kOptions, so a row added there is parsed and listed together. For each argument, parse()
 * splits off an inline value, finds the row, fetches a value if the row wants one and hands it to
 * the row's reader, which stores it in the Options. Rules that span several options are checked
 * after the loop, when their order no longer matters. The first error ends the parse with false
 * and a message.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <span>

#include "engine/base/Printable.h"

namespace app {

namespace {

// An argument as an error shows it: cut, with control bytes escaped, so a
// hostile command line cannot drive the terminal.
std::string shown(const std::string& arg) { return engine::printable(arg, 80); }

// Accepts plain decimal digits only. strtoll alone would also take leading blanks and a sign, so "
// 5", "+5" and "-5" are turned away first. `out` changes only on success.
bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number fail. With it cleared, twenty nines pass the digit test and are still
    // refused here as out of range.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// "WxH", both sides positive; the GL surface limits keep them well below this.
bool parseWindow(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "640x960" gives "640" and "960". In "640x960x2" the second part is
    // "960x2", which the digit test refuses, and "x960" fails on its empty first part.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), 1, 16384, w) || !parseInteger(text.substr(x + 1), 1, 16384, h))
        return false;
    // Both sides are known to be good by now, so a refused size never leaves one of the two
    // changed. The upper bound also makes the narrowing to int lossless.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The range is that of a 32-bit unsigned, so the cast loses nothing. Seed 0 is valid and differs
// from no seed, because the optional is then set.
bool parseSeed(const std::string& text, std::optional<unsigned>& out) {
    long long seed = 0;
    if (!parseInteger(text, 0, 4294967295LL, seed)) return false;
    out = static_cast<unsigned>(seed);
    return true;
}

// One option: how --help shows it and how its value is read. A flag has no
// value name and its reader gets "". A reader that returns false makes the
// error "NAME VALUE: EXPECTED".
struct OptionRow {
    const char* name;
    const char* alias;  // a short spelling, or null
    // Also decides the parsing: non-null makes parse() fetch a value, null makes it refuse one.
    const char* value;  // the value's name in the help, or null for a flag
    const char* help;   // lines separated by '\n'
    bool (*read)(const std::string& value, Options& out);
    // May stay null only where the reader cannot return false, since parse() appends it to the
    // error message.
    const char* expected = nullptr;
};

// In the order --help lists them.
constexpr OptionRow kOptions[] = {
    {"--window", nullptr, "WxH",
     "frame size in pixels (default: the last window, else\n640x960 or less, to fit the screen)",
     [](const std::string& v, Options& o) {
         // The assignment is also the result: a refused size returns false and leaves windowGiven
         // false.
         return o.windowGiven = parseWindow(v, o.windowWidth, o.windowHeight);
     },
     "expected WIDTHxHEIGHT in pixels, such as 640x960"},
    {"--headless", nullptr, nullptr, "no display: offscreen GL, 1/60 s of virtual time a frame",
     [](const std::string&, Options& o) { return o.headless = true; }},
    {"--script", nullptr, "FILE", "replay an input script; quit at its end",
     [](const std::string& v, Options& o) { return o.scriptFile = v, true; }},
    {"--trace", nullptr, "FILE", "write the trace to FILE ('-' for standard output)",
     [](const std::string& v, Options& o) { return o.traceFile = v, true; }},
    {"--assets", nullptr, "DIR", "the asset folder (default <build>/assets or ./assets)",
     [](const std::string& v, Options& o) { return o.assetDir = v, true; }},
    {"--data", nullptr, "DIR",
     "the writable folder: settings, photos\n(default $XDG_DATA_HOME/mendora or ~/.local/share/mendora)",
     [](const std::string& v, Options& o) { return o.dataDir = v, true; }},
    {"--java-host", nullptr, "PATH",
     "load a JVM with the host class on this class path\n(default: <prefix>/share/mendora/mendora-host.jar)",
     [](const std::string& v, Options& o) { return o.javaHost = v, true; }},
    {"--seed", nullptr, "N", "seed the C random generator (default: the time)",
     [](const std::string& v, Options& o) { return parseSeed(v, o.seed); },
     "expected a whole number from 0 to 4294967295"},
    {"--frames", nullptr, "N", "quit after N frames",
     [](const std::string& v, Options& o) {
         // parseInteger needs a plain long long to write to, while the option is an optional that
         // must stay empty unless the number is good.
         long long frames = 0;
         if (!parseInteger(v, 1, 1LL << 40, frames)) return false;
         o.frames = frames;
         return true;
     },
     "expected a positive whole number"},
    {"--skip-draws", nullptr, nullptr,
     "headless: draw only the screenshots a script takes, not\nevery frame; the game and its trace are the "
     "same, faster",
     [](const std::string&, Options& o) { return o.skipDraws = true; }},
    {"--monkey", nullptr, "SEED",
     "play random taps, drags, back keys and shakes from SEED\n(the same seed replays the same run; with "
     "--frames N)",
     [](const std::string& v, Options& o) { return parseSeed(v, o.monkey); },
     "expected a seed, a whole number from 0 to 4294967295"},
    {"--guided", nullptr, nullptr,
     "with --monkey: mostly moves that finish treatments (tools\nonto monsters, germs tapped, tiles and next "
     "picked)",
     [](const std::string&, Options& o) { return o.guided = true; }},
    {"--validate", nullptr, nullptr, "check the content of the asset folder and exit",
     [](const std::string&, Options& o) { return o.validate = true; }},
    {"--version", nullptr, nullptr, "the program's name and version",
     [](const std::string&, Options& o) { return o.version = true; }},
    {"--help", "-h", nullptr, "this text", [](const std::string&, Options& o) { return o.help = true; }},
};

// Matches whole names only, with no abbreviations. The result points into the static table, so it
// stays valid, and null means unknown.
const OptionRow* findOption(const std::string& arg) {
    for (const OptionRow& row : kOptions)
        if (arg == row.name || (row.alias && arg == row.alias)) return &row;
    return nullptr;
}

// "-h, --help" or "--window WxH": the left column of the help.
std::string synopsis(const OptionRow& row) {
    std::string text = row.alias ? std::string(row.alias) + ", " + row.name : row.name;
    if (row.value) text += std::string(" ") + row.value;
    return text;
}

std::string optionList() {
    constexpr size_t kColumn = 20;
    const std::string indent(2 + kColumn, ' ');
    std::string text;
    for (const OptionRow& row : kOptions) {
        std::string left = synopsis(row);
        // Pads the left part to kColumn: "--window WxH" has 12 characters and gets 8 spaces. The
        // min keeps at least one space after a name too long for the column.
        text += "  " + left + std::string(kColumn - std::min(left.size(), kColumn - 1), ' ');
        // Continuation lines start under the first help line, past the margin of 2 and the column
        // of 20.
        for (char c : std::string_view(row.help)) text += c == '\n' ? "\n" + indent : std::string(1, c);
        text += '\n';
    }
    return text;
}

// The value of the option `arg` at args[i]: the inline one ("--name=value")
// or the next argument (then i moves on). Empty is refused.
bool takeValue(const std::vector<std::string>& args, size_t& i, const std::string& arg,
               std::optional<std::string>& inlineValue, std::string& into, std::string& error) {
    if (inlineValue) {
        into = *inlineValue;
        inlineValue.reset();
    } else if (i + 1 >= args.size()) {
        error = "option " + shown(arg) + " needs a value";
        return false;
    } else {
        // Moving the caller's index makes its loop skip the value. The argument is taken as it
        // stands, even if it begins with dashes.
        into = args[++i];
    }
    // Options uses an empty string for "not given", so "--script=" would otherwise pass as no
    // script at all.
    if (into.empty()) {
        error = "option " + shown(arg) + " needs a non-empty value";
        return false;
    }
    return true;
}

// What no single option can see: options that need or exclude each other.
bool checkCombination(const Options& out, std::string& error) {
    // Tests whether a seed was given, not its value, so "--monkey 0" counts.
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

}  // namespace

const char* Options::usage() {
    // Static because the caller gets a pointer into this string; it is built on the first call and
    // kept.
    static const std::string text =
        "Usage: mendora [options]\n"
        "\n"
        "Runs the game in a window (mouse = finger, Escape = back key, s = shake),\n"
        "or headless on virtual time. Without a display and without --script it\n"
        "plays the demo script headless and writes its screenshots to ./mendora-demo/.\n"
        "\n" +
        optionList() +
        "\n"
        "Options that take a value also take the form --name=value.\n";
    return text.c_str();
}

std::vector<std::string> Options::synopses() {
    std::vector<std::string> all;
    for (const OptionRow& row : kOptions) all.push_back(synopsis(row));
    return all;
}

const char* Options::versionLine() { return "mendora " MENDORA_VERSION "\n"; }

bool Options::parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse remains. After an error, `out`
    // still holds the options read before it.
    out = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--data=/a=b" gives "--data" and "/a=b". A single-dash
        // argument is left whole, which makes "-h=1" an unknown option.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const OptionRow* row = findOption(arg);
        if (!row) {
            error = "unknown option " + shown(arg) + " (see --help)";
            return false;
        }
        // Even "--headless=" is refused, because an empty inline value still counts as present.
        if (!row->value && inlineValue) {
            error = "option " + shown(arg) + " takes no value";
            return false;
        }
        std::string text;
        if (row->value && !takeValue(args, i, arg, inlineValue, text, error)) return false;
        // Readers overwrite what is there, so a repeated option takes its last value: "--seed 1
        // --seed 2" leaves 2.
        if (!row->read(text, out)) {
            error = std::string(row->name) + " " + shown(text) + ": " + row->expected;
            return false;
        }
    }
    return checkCombination(out, error);
}

}  // namespace app
