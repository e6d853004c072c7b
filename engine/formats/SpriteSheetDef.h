// The plain description of one sprite sheet, read from its property list
// before any texture is touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"

namespace engine {

/// One frame of a sheet; all values in texels of the sheet's picture.
struct SpriteFrameDef {
    std::string name;
    /// Top-left corner in the picture (y down) and the trimmed size upright;
    /// a rotated frame covers height x width texels of the picture.
    Rect rect;
    /// Stored turned 90 degrees clockwise.
    bool rotated = false;
    /// Centre of the trimmed rectangle minus the centre of the untrimmed one, y up.
    Vec2 offset;
    /// The size of the picture before it was trimmed; for a sliced frame, the
    /// full size it is shown at.
    Size originalSize;
    /// "capInsets" {{l,t},{w,h}}: the stretchable middle of a sliced (9-slice)
    /// frame, in texels of the upright frame (y down from its top-left); zero
    /// for a plain frame. A sliced frame's texels are a small picture drawn
    /// stretched to slicedSize, placed in the originalSize box by its offset
    /// as a trimmed frame is.
    Rect capInsets;
    /// A sliced frame's size drawn: the size of its "sourceColorRect" (the
    /// trimmed picture in the full one), or without one the whole originalSize.
    Size slicedSize;
    /// "opaqueRegions" [{{x,y},{w,h}}, ...]: rectangles of the sheet's
    /// picture (texels, y down) inside the frame's stored texels where
    /// smooth sampling anywhere gives full opacity, so nothing drawn under
    /// them shows; the asset tool finds them. At most kMaxOpaqueRegions.
    std::vector<Rect> opaqueRegions;
    static constexpr size_t kMaxOpaqueRegions = 16;

    bool isSliced() const { return capInsets.size.width > 0 && capInsets.size.height > 0; }
};

struct SpriteSheetDef {
    /// The picture, as written in the sheet (relative to the sheet's folder).
    std::string textureFileName;
    /// The picture's size as the sheet states it; zero when it does not.
    Size textureSize;
    /// metadata "premultiplyAlpha": the file's colours are scaled by alpha
    /// already (written so by the asset tool), so loading skips that pass.
    bool premultipliedAlpha = false;
    /// metadata "pixelFormat" "RGB565": an opaque sheet kept in 16 bits a
    /// texel ("RGBA8888", the default, keeps 32).
    bool rgb565 = false;
    std::vector<SpriteFrameDef> frames;

    /// Reads a property-list sheet. Frames with bad values are logged with
    /// `sheetName` and the frame's name and left out; bad "capInsets" are
    /// logged the same way and the frame is kept as a plain one; bad
    /// "opaqueRegions" entries are logged and left out; a document
    /// that is not a sheet at all is logged and gives false.
    static bool parse(std::string_view text, const std::string& sheetName, SpriteSheetDef& out);

    /// "{{x,y},{w,h}}" into `out`; false when the text is not four numbers in that shape.
    static bool parseRect(std::string_view text, Rect& out);
    /// "{x,y}" into `out`; false when the text is not two numbers in that shape.
    static bool parsePoint(std::string_view text, Vec2& out);
};

}  // namespace engine
