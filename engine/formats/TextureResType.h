// Where a widget's picture comes from.
#pragma once

namespace engine::ui {

/// LOCAL: a picture file found through FileUtils; PLIST: a frame of a sprite
/// sheet already loaded into the SpriteFrameCache.
enum class TextureResType { LOCAL, PLIST };

}  // namespace engine::ui
