// Checks every armature file: what the engine would refuse or drop, the
// sheets it loads and the frames its bones display, and the armatures the
// code creates by name.
#pragma once

#include "tools/contentcheck/AssetIndex.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

class ArmatureCheck {
public:
    /// Both are not owned and must outlive the check.
    ArmatureCheck(AssetIndex& index, ProblemList& problems);

    /// Call once the frame cache is preloaded.
    void run();

private:
    void checkFile(const std::string& path);

    AssetIndex& index_;
    ProblemList& problems_;
};

}  // namespace contentcheck
