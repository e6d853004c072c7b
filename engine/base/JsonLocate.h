// Finds where a value sits in a JSON text, so that a problem found in the
// parsed document can be reported at its line and column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

/// One step of a path into a document: a member name, or an array index.
struct PathStep {
    std::string key;
    long index = -1;  ///< -1: a member step
};

/// "[3].Pos", "root.children[2].name", "frames.a.png"... as steps. Dots
/// separate member names; a name may not itself hold a dot or a bracket.
std::vector<PathStep> parsePath(std::string_view path);

/// The byte offset of the last step of `path` in `text` (a member: its
/// name's opening quote; an element: its first character), or none when the
/// text has no such place. The text should be valid JSON; anything else
/// gives none rather than a wrong place. No recursion: any depth is safe.
std::optional<size_t> locate(std::string_view text, const std::vector<PathStep>& path);

}  // namespace engine::json
