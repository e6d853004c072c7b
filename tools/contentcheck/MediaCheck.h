// Checks the files the game code names directly: particle systems, the
// drawing board's shaders, the sounds and music, the fonts and the fixed
// pictures.
#pragma once

#include "tools/contentcheck/AssetIndex.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

class MediaCheck {
public:
    /// Both are not owned and must outlive the check.
    MediaCheck(AssetIndex& index, ProblemList& problems);

    /// Call once the frame cache is preloaded.
    void run();

private:
    void checkParticle(const std::string& path);
    /// Every font of Fonts/ opens with FreeType at a size.
    void checkFonts();

    AssetIndex& index_;
    ProblemList& problems_;
};

}  // namespace contentcheck
