// Checks a content folder against everything the game reads from it: the
// configuration records, the sprite frames, layouts, armatures, particle
// files, shaders and sounds they and the game code name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentcheck {

/// One thing wrong with the content: where it is and what is wrong.
struct ContentProblem {
    /// Path of the file relative to the content folder ("Config/Item.json").
    std::string file;
    /// Where inside the file ("[3].Trigger", "Button_close", "Boy.bones.head"), or
    /// "LINE:COLUMN" for text that is not valid JSON; may be empty.
    std::string key;
    std::string message;
    /// "LINE:COLUMN" of the place in the file that `key` names, counted
    /// from 1 ("1:1" for the file as a whole or a file that is missing);
    /// empty until checkContent() places it.
    std::string position;
};

/// Every problem of the content folder `assetDir`, in a stable order, each
/// with its position; empty when the content is sound.
std::vector<ContentProblem> checkContent(const std::string& assetDir);

/// The place in `text` (the file's text) that a problem's key names: a JSON
/// path ("[3].Pos", "root.children[1]") where the text has it, else the
/// first mention of the key's last parts (a widget's or bone's name, a
/// sheet's frame key), else "1:1".
std::string locateProblem(std::string_view text, const std::string& key);

/// "FILE:LINE:COLUMN: KEY: message" ("FILE:LINE:COLUMN: message" when the
/// key is empty or is itself the position); a problem not yet placed counts
/// as 1:1. Editors and CI problem matchers jump to the place.
std::string formatProblem(const ContentProblem& problem);

}  // namespace contentcheck
