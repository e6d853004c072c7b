// One big picture showing every frame with its name, grouped by sheet, for
// people to look the content pack over.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Builder.h"

namespace assetgen {

class ContactSheet {
public:
    /// Writes the contact sheet of `built` to `path` (PNG); false with `error` when it cannot.
    static bool write(const std::vector<BuiltPicture>& built, const std::string& path, std::string& error);

    /// The picture `frame` of `sheet` stands for, upright and at its full
    /// source size, as the game shows it: a trimmed frame in its untrimmed
    /// box, a turned one turned back, a sliced one stretched the way the
    /// engine stretches it (filtered from half a texel inside each piece).
    static Surface atFullSize(cairo_surface_t* sheet, const SheetFrame& frame);
};

}  // namespace assetgen
