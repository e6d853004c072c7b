/*
 * Turns a string into one textured quad per laid-out glyph, using a shared FontAtlas. Changes to
 * text, font, alignment or dimensions run updateLayout, which leads on to updateQuads and
 * updateColors; a change of colour or opacity runs only updateColors. draw() fetches the atlas
 * texture and rebuilds the quads first if the atlas has been resized since they were made. With no
 * usable font atlas_ is null, and the label keeps its dimensions but draws nothing.
 */
#include "engine/nodes/Label.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    // The fields are set directly rather than through the setters, so the text is laid out just
    // once, by setFont, which must therefore come last.
    label->text_ = text;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->setFont(fontFile, fontSize);
    label->autorelease();
    return label;
}

Label* Label::create(const std::string& text, float fontSize) {
    return createWithTTF(text, kDefaultFont, fontSize);
}

Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateLayout();
}

void Label::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    // The atlas size is a whole number while fontSize_ keeps the exact value: 16.4 uses the 16
    // pixel atlas, and 0.4 rounds to 0, which get() refuses.
    atlas_ = FontAtlas::get(fontFile, static_cast<int>(std::lround(fontSize)));
    if (!atlas_)
        log("label: font %s at %g cannot be used; the label shows nothing", fontFile.c_str(), fontSize);
    updateLayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    updateColors();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlignment_ && v == vAlignment_) return;
    hAlignment_ = h;
    vAlignment_ = v;
    updateLayout();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative width on a label whose width is already 0
    // causes no new layout.
    Size d(std::max(width, 0.f), std::max(height, 0.f));
    if (d == dimensions_) return;
    dimensions_ = d;
    updateLayout();
}

float Label::getLineHeight() const { return atlas_ ? atlas_->lineHeight() : 0; }

void Label::updateLayout() {
    if (!atlas_) {
        // Old quads belong to the previous font's atlas and must not be drawn without it.
        quads_.clear();
        setContentSize(dimensions_);
        return;
    }
    layout_.layout(text_, *atlas_, dimensions_, hAlignment_, vAlignment_);
    setContentSize(layout_.size());
    updateQuads();
}

// Needs a non-null atlas_ and a finished layout. It can run again without a new layout, because
// the source rectangles are in texels and only the divisor changes: a glyph at x = 64, 16 wide,
// has u from 0.25 to 0.3125 in a 256 atlas and from 0.125 to 0.15625 once it is 512.
void Label::updateQuads() {
    const auto& glyphs = layout_.glyphs();
    quads_.resize(glyphs.size());
    const float size = static_cast<float>(atlas_->width());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Rect& q = glyphs[i].quad;
        const Rect& s = glyphs[i].source;
        Quad& quad = quads_[i];
        quad.bl.x = q.getMinX(), quad.bl.y = q.getMinY();
        quad.br.x = q.getMaxX(), quad.br.y = q.getMinY();
        quad.tl.x = q.getMinX(), quad.tl.y = q.getMaxY();
        quad.tr.x = q.getMaxX(), quad.tr.y = q.getMaxY();
        // The atlas's top row is at v = 0.
        const float u0 = s.getMinX() / size, u1 = s.getMaxX() / size;
        const float v0 = s.getMinY() / size, v1 = s.getMaxY() / size;
        // Quad y runs up while v runs down the picture, so the bottom corners take the larger v.
        quad.bl.u = u0, quad.bl.v = v1;
        quad.br.u = u1, quad.br.v = v1;
        quad.tl.u = u0, quad.tl.v = v0;
        quad.tr.u = u1, quad.tr.v = v0;
    }
    atlasSizeUsed_ = atlas_->width();
    // resize() may have added quads that have no colour yet.
    updateColors();
}

void Label::updateColors() {
    // Adding 127 before dividing by 255 rounds to the nearest value. Each channel is tinted by the
    // node's colour and then multiplied by the final alpha: text 200 on a white node with a = 128
    // gives 100. With no quads this changes nothing, so it may be called before the first layout.
    const unsigned a = (static_cast<unsigned>(textColor_.a) * displayedOpacity_ + 127) / 255;
    auto channel = [a](uint8_t text, uint8_t node) {
        unsigned tinted = (static_cast<unsigned>(text) * node + 127) / 255;
        return static_cast<uint8_t>((tinted * a + 127) / 255);
    };
    Color4B c(channel(textColor_.r, displayedColor_.r), channel(textColor_.g, displayedColor_.g),
              channel(textColor_.b, displayedColor_.b), static_cast<uint8_t>(a));
    for (Quad& q : quads_) q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColors();
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColors();
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!atlas_ || quads_.empty()) return;
    Texture2D* texture = atlas_->texture();
    if (!texture) return;
    // Another label may have grown the shared atlas since these quads were made.
    if (atlasSizeUsed_ != atlas_->width()) updateQuads();
    renderer.drawQuads(quads_.data(), quads_.size(), transform, DrawState{texture, blend_, nullptr});
}

}  // namespace engine
