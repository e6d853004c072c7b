/*
 * Runs the content check, sending the problems to the given stream and the summary to standard
 * error.
 */
#include "app/ContentValidation.h"

#include "tools/contentcheck/ContentCheck.h"

namespace app {

bool ContentValidation::run(const std::string& assetDir, FILE* out) {
    std::vector<contentcheck::ContentProblem> problems = contentcheck::checkContent(assetDir);
    for (const auto& problem : problems)
        std::fprintf(out, "%s\n", contentcheck::formatProblem(problem).c_str());
    // Flushed first so that the problem lines come before the summary when both streams share a
    // terminal.
    std::fflush(out);
    if (problems.empty())
        std::fprintf(stderr, "%s: the content is sound\n", assetDir.c_str());
    else
        std::fprintf(stderr, "%s: %zu problem%s\n", assetDir.c_str(), problems.size(),
                     problems.size() == 1 ? "" : "s");
    return problems.empty();
}

}  // namespace app
