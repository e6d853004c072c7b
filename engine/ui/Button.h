// A button: normal, pressed and disabled pictures and an optional title.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// Touch-enabled from the start. While held it shows its pressed picture,
/// or, without one, its normal picture slightly enlarged; while disabled
/// (bright off) its disabled picture, or the normal one. The content size is
/// the normal picture's unless a size of its own was set.
class Button : public Widget {
public:
    static Button* create();
    /// A button with these pictures; empty names mean "none".
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    const char* className() const override { return "Button"; }

    /// Loads the three pictures; an empty name leaves that one out. A
    /// picture that cannot be found is logged with the widget's name and
    /// the button goes without it.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    /// The title, drawn centred over the pictures; "" removes it.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    /// The title's label, or null while there is no title (owned by the button).
    Label* getTitleRenderer() const { return title_.get(); }

    /// Factor on the picture while held without a pressed picture.
    static constexpr float kPressedZoom = 1.1f;

    /// The pictures (owned by the button; empty sprites when not loaded).
    Sprite* getRendererNormal() const { return normal_.get(); }
    Sprite* getRendererClicked() const { return pressed_.get(); }
    Sprite* getRendererDisabled() const { return disabled_.get(); }

    Size getVirtualRendererSize() const override;

protected:
    Button() = default;
    ~Button() override;
    void onPressStateChanged() override;
    void onSizeChanged() override;

private:
    void loadInto(Sprite* sprite, bool& loaded, const std::string& name, TextureResType type);
    void layoutRenderers();

    // Children from init(); held here too, so game code that removes them
    // leaves the button without pictures rather than with freed ones.
    RefPtr<Sprite> normal_;
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    // A child made with the first title, and again if it was taken away.
    RefPtr<Label> title_;
    bool hasNormal_ = false;
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
    float titleFontSize_ = 24;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace engine::ui
