#include "tools/contentcheck/ContentCheck.h"

#include "tools/contentcheck/ArmatureCheck.h"
#include "tools/contentcheck/AssetIndex.h"
#include "tools/contentcheck/ConfigCheck.h"
#include "tools/contentcheck/LayoutCheck.h"
#include "tools/contentcheck/MediaCheck.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

std::vector<ContentProblem> checkContent(const std::string& assetDir) {
    AssetIndex index(assetDir);
    ProblemList problems;
    // Read every sheet first, so that a frame missing from the preloaded ones
    // can be reported together with the sheet that has it.
    for (const std::string& plist : index.list("Picture", ".plist")) index.sheet(plist);
    ConfigCheck config(index, problems);
    config.loadPreloadList();
    for (const std::string& plist : index.list("Picture", ".plist"))
        for (const auto& [key, message] : index.sheet(plist).issues) problems.add(plist, key, message);
    config.run();
    LayoutCheck(index, problems).run();
    ArmatureCheck(index, problems).run();
    MediaCheck(index, problems).run();
    return problems.take();
}

std::string formatProblem(const ContentProblem& problem) {
    std::string out = problem.file + ": ";
    if (!problem.key.empty()) out += problem.key + ": ";
    return out + problem.message;
}

}  // namespace contentcheck
