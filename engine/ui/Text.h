// A widget that shows a label.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// The content size is the text's own size, unless a size of its own was
/// set: the text then wraps to that width and is centred in it.
class Text : public Widget {
public:
    static Text* create();
    /// `fontName` "" uses the engine's default font; size in design units.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    const char* className() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    /// A .ttf asset name or absolute path; "" goes back to the default font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    /// The label inside (owned by the widget).
    Label* getVirtualRenderer() const { return label_.get(); }

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    Text() = default;
    ~Text() override;
    void onSizeChanged() override;

private:
    void textChanged();

    RefPtr<Label> label_;  // a child from init(), held in case game code removes it
};

}  // namespace engine::ui
