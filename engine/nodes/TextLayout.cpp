/*
 * Turns UTF-8 text into positioned glyph rectangles in three steps: decode to code points, cut
 * these into lines with measured widths, then walk the lines again to place each glyph. Lines are
 * index ranges into the decoded text, so that array must stay unchanged until placing is done.
 * Measuring and placing apply the same advances and kerning; if one changes, the other must follow
 * or aligned text shifts.
 */
#include "engine/nodes/TextLayout.h"

#include <algorithm>

#include "engine/nodes/FontAtlas.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

void TextLayout::decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0, minimum = 0;
        if (byte < 0x80) {
            cp = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1, cp = byte & 0x1F, minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, cp = byte & 0x0F, minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, cp = byte & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or one that can start no sequence, costs one replacement
            // and one byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= text.size()) break;
            auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (j <= static_cast<size_t>(extra)) {
            // A sequence cut short: one replacement, and go on at the byte that broke it.
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // `minimum` catches overlong forms: C0 80 decodes to 0, below 0x80, and is replaced.
        // Surrogates and values past the Unicode range are replaced too.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        out.push_back(cp);
        i += j;
    }
}

// NOLINTNEXTLINE(readability-function-size): one pass that wraps, measures and aligns.
void TextLayout::layout(std::string_view text, FontAtlas& atlas, Size box, TextHAlignment hAlign,
                        TextVAlignment vAlign) {
    decodeUtf8(text, codePoints_);
    lines_.clear();
    glyphs_.clear();

    const size_t n = codePoints_.size();
    if (n == 0) {
        // Empty text has no lines at all, and a negative box side counts as zero.
        size_ = Size(std::max(box.width, 0.f), std::max(box.height, 0.f));
        return;
    }
    const float wrapWidth = box.width > 0 ? box.width : 0;
    auto advanceOf = [&](size_t i, uint32_t& previous) {
        const FontAtlas::Glyph* g = atlas.glyph(codePoints_[i]);
        // A character without a glyph takes no room and leaves `previous` alone, so its neighbours
        // are kerned as if they touched. The placing loop does the same.
        if (!g) return 0.f;
        float a = atlas.kerning(previous, g->index) + g->advance;
        previous = g->index;
        return a;
    };

    // Break into lines: at every '\n', and where a line would pass the wrap width.
    size_t lineBegin = 0;
    // `<=` gives a final '\n' its own empty line: "a\n" yields the ranges 0 to 1 and 2 to 2.
    while (lineBegin <= n) {
        float pen = 0, widthAtBreak = 0;
        size_t breakAt = SIZE_MAX;  // index of the space to break at
        uint32_t previous = 0;
        size_t i = lineBegin;
        float visibleWidth = 0;
        Line line{lineBegin, n, 0};
        bool wrapped = false;
        for (; i < n && codePoints_[i] != '\n'; ++i) {
            char32_t c = codePoints_[i];
            if (isSpace(c)) {
                breakAt = i;
                // The width up to the last visible character, so spaces at the break do not shift
                // centred or right-aligned lines.
                widthAtBreak = visibleWidth;
            }
            float advance = advanceOf(i, previous);
            // Spaces never cause a wrap; they may hang past the edge. `i > lineBegin` puts at
            // least one character on each wrapped line, without which a glyph wider than the box
            // would loop forever.
            if (wrapWidth > 0 && !isSpace(c) && pen + advance > wrapWidth && i > lineBegin) {
                if (breakAt != SIZE_MAX) {
                    // With a width of 50, letters of 12 and a space of 6, "ab cd" reaches 54 at
                    // 'd'. The line becomes 0 to 2 with width 24, and the next starts at 'c',
                    // which is measured again.
                    line = {lineBegin, breakAt, widthAtBreak};
                    i = breakAt + 1;
                    while (i < n && isSpace(codePoints_[i])) ++i;
                } else {
                    line = {lineBegin, i, visibleWidth};
                }
                wrapped = true;
                break;
            }
            pen += advance;
            if (!isSpace(c)) visibleWidth = pen;
        }
        if (!wrapped) {
            line = {lineBegin, i, visibleWidth};
            ++i;  // past the '\n' (or past the end)
        }
        lines_.push_back(line);
        lineBegin = i;
        if (!wrapped && line.end == n) break;
    }

    float textWidth = 0;
    for (const Line& l : lines_) textWidth = std::max(textWidth, l.width);
    const float lineHeight = atlas.lineHeight();
    const float textHeight = lineHeight * static_cast<float>(lines_.size());
    size_ = Size(box.width > 0 ? box.width : textWidth, box.height > 0 ? box.height : textHeight);

    // `top` is the upper edge of the first line, y up. For a box of 100 and text of 40 it is 100,
    // 70 or 40 for top, centre and bottom; text of 140, centred, starts at 120 and runs over by 20
    // at both ends.
    float top = size_.height;
    if (box.height > 0) {
        if (vAlign == TextVAlignment::CENTER) top = (size_.height + textHeight) / 2;
        if (vAlign == TextVAlignment::BOTTOM) top = textHeight;
    }
    float baseline = top - atlas.ascender();
    for (const Line& l : lines_) {
        float pen = 0;
        if (hAlign == TextHAlignment::CENTER) pen = (size_.width - l.width) / 2;
        if (hAlign == TextHAlignment::RIGHT) pen = size_.width - l.width;
        uint32_t previous = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const FontAtlas::Glyph* g = atlas.glyph(codePoints_[i]);
            if (!g) continue;
            pen += atlas.kerning(previous, g->index);
            previous = g->index;
            // A glyph with no picture gets no quad but still moves the pen.
            if (g->rect.size.width > 0) {
                // `bearing.y` is the picture's top above the baseline, so subtracting the height
                // gives the bottom edge: baseline 10, bearing 8 and height 11 give 7.
                Rect quad(pen + g->bearing.x, baseline + g->bearing.y - g->rect.size.height,
                          g->rect.size.width, g->rect.size.height);
                glyphs_.push_back({quad, g->rect});
            }
            pen += g->advance;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
