// Checks a content folder against everything the game reads from it: the
// configuration records, the sprite frames, layouts, armatures, particle
// files, shaders and sounds they and the game code name.
#pragma once

#include <string>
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
};

/// Every problem of the content folder `assetDir`, in a stable order; empty when the content is sound.
std::vector<ContentProblem> checkContent(const std::string& assetDir);

/// "FILE: KEY: message" ("FILE: message" when the key is empty,
/// "FILE:LINE:COLUMN: message" for a text position).
std::string formatProblem(const ContentProblem& problem);

}  // namespace contentcheck
