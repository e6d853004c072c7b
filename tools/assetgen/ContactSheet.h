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
};

}  // namespace assetgen
