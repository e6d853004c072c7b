// Checks the configuration files: every key and text format of every
// record, what the records name (frames, animation records, armatures,
// movements) and whether each patient's treatment can be completed.
#pragma once

#include "tools/contentcheck/AssetIndex.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

class ConfigCheck {
public:
    /// Both are not owned and must outlive the check.
    ConfigCheck(AssetIndex& index, ProblemList& problems);

    /// Reads the preload list and adds its sheets to the index's frame cache.
    void loadPreloadList();
    /// Checks every configuration file; call after `loadPreloadList`.
    void run();

private:
    AssetIndex& index_;
    ProblemList& problems_;
};

}  // namespace contentcheck
