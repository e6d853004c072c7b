#include "tools/contentcheck/ContentCheck.h"

#include <map>
#include <regex>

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
    std::map<std::string, std::string> firstSheet;
    for (const std::string& plist : index.list("Picture", ".plist")) {
        const Sheet& sheet = index.sheet(plist);
        for (const auto& [key, message] : sheet.issues) problems.add(plist, key, message);
        // The frame cache keeps one frame per name, so a second sheet's frame of that name is lost.
        for (const SheetFrame& f : sheet.frames)
            if (auto [it, fresh] = firstSheet.emplace(f.name, plist); !fresh)
                problems.add(plist, "frames." + f.name,
                             "the frame is also in " + it->second + "; frame names must be unique");
    }
    config.run();
    LayoutCheck(index, problems).run();
    ArmatureCheck(index, problems).run();
    MediaCheck(index, problems).run();
    return problems.take();
}

std::string formatProblem(const ContentProblem& problem) {
    // A text position reads as editors and compilers write it: FILE:LINE:COLUMN.
    static const std::regex position("[0-9]+:[0-9]+");
    if (std::regex_match(problem.key, position))
        return problem.file + ":" + problem.key + ": " + problem.message;
    std::string out = problem.file + ": ";
    if (!problem.key.empty()) out += problem.key + ": ";
    return out + problem.message;
}

}  // namespace contentcheck
