#include "tools/contentcheck/ContentCheck.h"

#include <map>
#include <optional>
#include <regex>

#include "engine/base/JsonLocate.h"
#include "engine/base/JsonRead.h"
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
    std::vector<ContentProblem> found = problems.take();
    std::map<std::string, std::optional<std::string>> texts;
    for (ContentProblem& p : found) {
        auto [it, fresh] = texts.try_emplace(p.file);
        if (fresh) it->second = index.read(p.file);
        p.position = locateProblem(it->second ? std::string_view(*it->second) : std::string_view(), p.key);
    }
    return found;
}

std::string locateProblem(std::string_view text, const std::string& key) {
    static const std::regex position("[0-9]+:[0-9]+");
    if (std::regex_match(key, position)) return key;
    if (text.empty()) return "1:1";
    if (std::optional<size_t> at = engine::json::locate(text, engine::json::parsePath(key));
        at && !key.empty())
        return engine::json::textPosition(text, *at);
    // A record that is not there: the file. Other keys that are no path of
    // the document name things by name: try the longest tail of the key
    // first ("frames.a.png" -> "a.png" -> "png").
    if (key[0] == '[') return "1:1";
    for (size_t start = 0; start < key.size();) {
        const std::string tail = key.substr(start);
        for (const std::string& mention : {"\"" + tail + "\"", "<key>" + tail + "</key>", ">" + tail + "<"})
            if (size_t at = text.find(mention); at != std::string_view::npos)
                return engine::json::textPosition(text, at + (mention[0] == '>' ? 1 : 0));
        size_t dot = key.find_first_of(".[", start + 1);
        if (dot == std::string::npos) break;
        start = dot + (key[dot] == '.' ? 1 : 0);
    }
    return "1:1";
}

std::string formatProblem(const ContentProblem& problem) {
    const std::string where = problem.position.empty() ? locateProblem({}, problem.key) : problem.position;
    std::string out = problem.file + ":" + where + ": ";
    if (!problem.key.empty() && problem.key != where) out += problem.key + ": ";
    return out + problem.message;
}

}  // namespace contentcheck
