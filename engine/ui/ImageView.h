// A widget that shows one picture, replaceable at run time.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// Not touch-enabled unless asked. The content size is the picture's
/// unless a size of its own was set (the picture then stretches).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    const char* className() const override { return "ImageView"; }

    /// Shows another picture; one that cannot be found is logged with the
    /// widget's name and the widget shows nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    /// The picture's sprite (owned by the widget).
    Sprite* getRenderer() const { return image_.get(); }

    Size getVirtualRendererSize() const override;

protected:
    ImageView() = default;
    ~ImageView() override;
    void onSizeChanged() override;

private:
    RefPtr<Sprite> image_;  // a child from init(), held in case game code removes it
    bool loaded_ = false;
};

}  // namespace engine::ui
