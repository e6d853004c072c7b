// A node that shows a line or a paragraph of text in a TrueType font.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/TextLayout.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// Text is UTF-8. Glyphs come from a FontAtlas shared by every label with
/// the same font and size (the label holds its atlas, so purging the atlas
/// cache leaves labels that exist as they are). The content size is the dimensions when set,
/// else the text's own size; the anchor is the centre by default. The text
/// colour multiplies with the node's displayed colour and opacity.
class Label : public Node {
public:
    /// The font every game text uses when it names no other.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// `fontFile`: an asset name or absolute path of a .ttf; `fontSize` in
    /// design units (pixels). A font that cannot be loaded is logged and the
    /// label shows nothing (never null). `dimensions` zero: as large as the
    /// text; a width wraps lines; a height places them by the vertical alignment.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    /// The same with kDefaultFont.
    static Label* create(const std::string& text, float fontSize);

    bool init() override;
    const char* className() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Changes the font file and size together; a failure is logged and the label shows nothing.
    void setFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    /// The text's colour; its alpha multiplies the opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlignment_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    /// Zero in either direction: sized by the text that way.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    /// Wraps at `width` (0: no wrapping) without fixing the height.
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }

    /// Baseline to baseline, design units; 0 without a font.
    float getLineHeight() const;
    int getStringNumLines() const { return layout_.lineCount(); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label() = default;
    ~Label() override;

private:
    /// Lays the text out again and sets the content size.
    void updateLayout();
    /// Rebuilds the quads from the layout (after a layout, or when the atlas grew).
    void updateQuads();
    void updateColors();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    RefPtr<FontAtlas> atlas_;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;

    TextLayout layout_;
    std::vector<Quad> quads_;
    int atlasSizeUsed_ = 0;  // the atlas width the quads' texture coordinates were made for
};

}  // namespace engine
