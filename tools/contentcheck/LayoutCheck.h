// Checks the layout files: every widget's pictures resolve, and the
// layouts the screens load hold the widgets the code looks up by name.
#pragma once

#include "tools/contentcheck/AssetIndex.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

class LayoutCheck {
public:
    /// Both are not owned and must outlive the check.
    LayoutCheck(AssetIndex& index, ProblemList& problems);

    /// Checks every "UI/*.json" and every layout the game loads; call once the frame cache is preloaded.
    void run();

private:
    AssetIndex& index_;
    ProblemList& problems_;
};

}  // namespace contentcheck
