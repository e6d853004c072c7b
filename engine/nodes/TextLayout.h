// Lays out UTF-8 text in lines with a font atlas: wrapping, alignment and
// the quads each glyph is drawn with.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Rect.h"

namespace engine {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Keeps its storage between layouts, so laying out the same label again
/// allocates nothing once it has seen text this long.
class TextLayout {
public:
    struct PlacedGlyph {
        /// Where the glyph is drawn, in the label's space (origin bottom-left, y up).
        Rect quad;
        /// Its picture in the atlas, texels, y down.
        Rect source;
    };

    /// Lays `text` out. `box` zero means "as large as the text"; a box with a
    /// width wraps lines at that width (at spaces where it can, inside a word
    /// that is wider than the box); a box with a height places the lines in
    /// it by `vAlign` (text that does not fit runs over; nothing is cut).
    /// Invalid UTF-8 shows as U+FFFD.
    void layout(std::string_view text, FontAtlas& atlas, Size box, TextHAlignment hAlign,
                TextVAlignment vAlign);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    /// The box, or the text's own size where the box gave zero.
    Size size() const { return size_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    /// Decodes UTF-8 into `out` (cleared first).
    static void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

private:
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };

    std::vector<char32_t> codePoints_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    Size size_;
};

}  // namespace engine
