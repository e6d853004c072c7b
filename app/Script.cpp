/*
 * Turns the text of an input script into a list of checked commands, or into one message about the
 * first bad line. A file's text goes from load to parse, which cuts it into lines and words;
 * parseLine then looks up the first word in kSyntax and converts the arguments by that row's
 * letters. The helpers return false on bad input, and where they take an error string they put
 * only the reason in it; parse adds the source name and line number in front.
 */
#include "app/Script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/base/Printable.h"

namespace app {

namespace {

using Op = ScriptCommand::Op;

// Succeeds only if the whole text is one finite number: "1.5s" stops before the end, and "inf" or
// "nan" fails the isfinite test. On false, out may already have been changed.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;  // from_chars takes no sign but '-'
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating from_chars: strtod
    // reads the same decimal forms (the C locale is never changed here);
    // what from_chars refuses (spaces, hexadecimal) is refused first.
    if (begin == end || std::isspace(static_cast<unsigned char>(*begin)) ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    std::string digits(begin, end);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it, so a value left from an earlier
    // call would make a good number fail.
    errno = 0;
    out = std::strtod(digits.c_str(), &stop);
    return errno == 0 && stop == digits.c_str() + digits.size() && std::isfinite(out);
#else
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
#endif
}

// The end check refuses trailing characters such as "12x", and a value too large for long long
// comes back as an error code. Unlike parseDouble, a leading '+' is refused.
bool parseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A token as an error message shows it: at most kShownToken bytes, control
// bytes escaped, so a hostile script cannot flood or drive the terminal.
constexpr size_t kShownToken = 80;
std::string shown(const std::string& token) { return engine::printable(token, kShownToken); }

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number. out is written only
// on success, which lets parsePoint try a text as an offset and carry on if it is not one.
bool parsePair(const std::string& text, engine::Vec2& out) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    double x = 0, y = 0;
    if (!parseDouble(text.substr(0, comma), x) || !parseDouble(text.substr(comma + 1), y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Peels the text from the outside in: the '?', then the offset, then the kind of point.
// "?@door+10,-5" becomes optional, offset (10, -5), name "door". The text must not be empty, which
// holds for words read with >>.
bool parsePoint(const std::string& text, ScriptPoint& out, std::string& error) {
    out = ScriptPoint{};
    out.text = text;
    std::string body = text;
    if (body[0] == '?') {
        // Only a selector can miss: a fixed point always exists.
        if (body.size() < 2 || (body[1] != '@' && body[1] != '#')) {
            error = "point " + shown(text) + ": '?' goes only before @NAME or #TAG";
            return false;
        }
        out.optional = true;
        body.erase(0, 1);
    }
    // The offset is the part after the last '+' when that part reads as
    // DX,DY; otherwise the '+' belongs to the name.
    if (size_t plus = body.rfind('+'); plus != std::string::npos && plus > 0) {
        // A '+' at position 0 is the sign of X, not a separator. In "10,+5" the part after the '+'
        // has no comma, so the text stays whole and is read as the point (10, 5).
        engine::Vec2 offset;
        if (parsePair(body.substr(plus + 1), offset)) {
            out.offset = offset;
            body.resize(plus);
        }
    }
    if (body[0] == '@') {
        out.kind = ScriptPoint::Kind::Name;
        out.name = body.substr(1);
        if (out.name.empty()) {
            error = "point " + shown(text) + ": '@' needs a node name";
            return false;
        }
        return true;
    }
    if (body[0] == '#') {
        long long tag = 0;
        // The range is checked while the value is still a long long, before it is narrowed to int.
        // Negative tags are accepted.
        if (!parseInt(body.substr(1), tag) || tag < INT32_MIN || tag > INT32_MAX) {
            error = "point " + shown(text) + ": '#' needs a whole-number tag";
            return false;
        }
        out.kind = ScriptPoint::Kind::Tag;
        out.tag = static_cast<int>(tag);
        return true;
    }
    if (!parsePair(body, out.point)) {
        error = "point " + shown(text) + ": expected X,Y, @NAME or #TAG, optionally followed by +DX,DY";
        return false;
    }
    return true;
}

// Testing for below zero is enough, since parseDouble has already refused NaN and infinity.
bool parseSeconds(const std::string& text, double& out, std::string& error) {
    if (!parseDouble(text, out) || out < 0) {
        error = "\"" + shown(text) + "\" is not a time in seconds (a number, 0 or more)";
        return false;
    }
    return true;
}

// One row of the command table. The letters in args drive both the conversion in parseLine and the
// text of usageOf, so a new letter needs a case in both switches.
struct Syntax {
    const char* name;
    Op op;
    // One letter per argument: P point, S seconds, N frames, K key, F file;
    // T, last, is a trace kind followed by any number of fields.
    const char* args;
};

// A row can hold at most two P, which fill a and b in that order, and one of each other letter,
// because ScriptCommand has a single field for each.
constexpr Syntax kSyntax[] = {
    {"wait", Op::Wait, "S"},
    {"frames", Op::Frames, "N"},
    {"tap", Op::Tap, "P"},
    {"down", Op::Down, "P"},
    {"move", Op::Move, "P"},
    {"up", Op::Up, "P"},
    {"cancel", Op::Cancel, ""},
    {"drag", Op::Drag, "PPS"},
    {"key", Op::Key, "K"},
    {"shake", Op::Shake, ""},
    {"video-finished", Op::VideoFinished, ""},
    {"screenshot", Op::Screenshot, "F"},
    {"dump", Op::Dump, ""},
    {"quit", Op::Quit, ""},
    {"wait-for", Op::WaitFor, "ST"},
    {"answer-gate", Op::AnswerGate, ""},
    {"answer-gate-wrong", Op::AnswerGateWrong, ""},
};

// Builds the usage shown when the argument count is wrong: the "PPS" of drag gives "drag POINT
// POINT SECONDS".
std::string usageOf(const Syntax& s) {
    std::string text = s.name;
    for (const char* a = s.args; *a; ++a) {
        switch (*a) {
            case 'P':
                text += " POINT";
                break;
            case 'S':
                text += " SECONDS";
                break;
            case 'N':
                text += " COUNT";
                break;
            case 'K':
                text += " KEY";
                break;
            case 'F':
                text += " FILE.png";
                break;
            case 'T':
                text += " KIND [FIELD ...]";
                break;
        }
    }
    return text;
}

// Needs at least one word. The argument count is settled before any conversion, so the loop over
// the letters can index words without further checks. On failure cmd may be partly filled.
bool parseLine(const std::vector<std::string>& words, ScriptCommand& cmd, std::string& error) {
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (words[0] == s.name) syntax = &s;
    if (!syntax) {
        error = "unknown command \"" + shown(words[0]) + "\"";
        return false;
    }
    cmd.op = syntax->op;
    size_t want = std::char_traits<char>::length(syntax->args);
    // A trace pattern takes every word up to a comment.
    bool open = want > 0 && syntax->args[want - 1] == 'T';
    // Number of words after the command, less a trailing comment. "tap 10,20 # start" wants 1, and
    // the '#' at index 2 lowers this from 3 to 1. In "tap #5" the '#' word is at index 1, not past
    // the arguments, so it stays a tag.
    size_t given = words.size() - 1;
    // Words past the arguments are allowed only as a comment; so is a trace kind.
    for (size_t i = 1; i < words.size(); ++i)
        if ((i > want || (open && i == want)) && words[i][0] == '#') {
            given = i - 1;
            break;
        }
    if (open ? given < want : given != want) {
        error = "\"" + shown(words[0]) + "\" takes " + (open ? "at least " : "") + std::to_string(want) +
                " argument" + (want == 1 ? "" : "s") + " (" + usageOf(*syntax) + "), got " +
                std::to_string(given);
        return false;
    }
    int points = 0;
    for (size_t i = 0; i < want; ++i) {
        const std::string& w = words[i + 1];
        switch (syntax->args[i]) {
            case 'P':
                if (!parsePoint(w, points++ == 0 ? cmd.a : cmd.b, error)) return false;
                break;
            case 'S':
                if (!parseSeconds(w, cmd.seconds, error)) return false;
                break;
            case 'N':
                if (!parseInt(w, cmd.frames) || cmd.frames < 0) {
                    error = "\"" + shown(w) + "\" is not a frame count (a whole number, 0 or more)";
                    return false;
                }
                break;
            case 'K':
                cmd.key = engine::EventKeyboard::fromName(w);
                if (cmd.key == engine::EventKeyboard::KeyCode::KEY_NONE) {
                    error = "unknown key \"" + shown(w) + "\" (such as back, enter, space, a, f1)";
                    return false;
                }
                break;
            case 'F':
                // At least five characters means a name before ".png", and also keeps the
                // subtraction from wrapping on short words. The comparison is case-sensitive.
                if (w.size() < 5 || w.compare(w.size() - 4, 4, ".png") != 0) {
                    error = "screenshot \"" + shown(w) + "\": the file name must end in .png";
                    return false;
                }
                cmd.file = w;
                break;
            case 'T':
                cmd.traceKind = w;
                // The kind is words[i + 1], so the fields run from words[i + 2] through
                // words[given]. For "wait-for 5 scene Menu # x", i is 1 and given is 3, which
                // leaves just "Menu"; with no fields the range is empty.
                cmd.traceFields.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                                       words.begin() + static_cast<std::ptrdiff_t>(given) + 1);
                break;
        }
    }
    return true;
}

}  // namespace

// Clears out first, so nothing from an earlier script remains. After a failure out still holds the
// commands before the bad line, so check the result before using it.
bool Script::parse(const std::string& text, const std::string& sourceName, Script& out, std::string& error) {
    out = Script{};
    out.sourceName_ = sourceName;
    // Editors on some systems start a file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word, and neither a command name nor a '#'
    // would be recognised there.
    std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Splitting on whitespace also drops the carriage return that getline leaves on lines
        // ending in CR LF.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        ScriptCommand cmd;
        // Skipped lines are counted too, so the number matches what an editor shows.
        cmd.line = number;
        std::string why;
        if (!parseLine(words, cmd, why)) {
            error = sourceName;
            error += ":" + std::to_string(number) + ": " + why;
            return false;
        }
        out.commands_.push_back(std::move(cmd));
    }
    return true;
}

bool Script::load(const std::string& path, Script& out, std::string& error) {
    std::error_code ec;
    std::ifstream file;
    // The error_code overload reports failure without throwing. A directory or missing path leaves
    // the stream closed, so the one check below covers these as well as a failed open.
    if (std::filesystem::is_regular_file(path, ec)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        error = path + ": cannot open the script file";
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on text, which is not tested; parse then gets an empty
    // string and succeeds with no commands.
    text << file.rdbuf();
    if (file.bad()) {
        error = path + ": cannot read the script file";
        return false;
    }
    return parse(text.str(), path, out, error);
}

}  // namespace app
