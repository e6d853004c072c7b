// Text from outside (a script's token, a name in a file) made safe to print
// on one line of a terminal, a log or the trace.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

/// `text` with every control byte (below 0x20, and 0x7f) written as \xNN,
/// so no escape sequence reaches a terminal and no line break splits a line.
/// With `limit` > 0, at most `limit` bytes of `text` are shown (never half a
/// UTF-8 character), followed by "... (N bytes)" when some were left out.
inline std::string printable(std::string_view text, size_t limit = 0) {
    size_t shown = text.size();
    if (limit > 0 && shown > limit) {
        shown = limit;
        // Back off continuation bytes so a character is not cut in two.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    std::string out;
    out.reserve(shown + 16);
    for (size_t i = 0; i < shown; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

/// Whether printable(text) would change nothing (no control byte).
inline bool isPrintable(std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace engine
