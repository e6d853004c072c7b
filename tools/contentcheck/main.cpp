// contentcheck ASSET_DIR: lists every problem of a content folder, one a
// line, and exits with 1 when there is any (2 when used wrongly).
#include <cstdio>

#include "tools/contentcheck/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
        return 2;
    }
    const std::vector<contentcheck::ContentProblem> problems = contentcheck::checkContent(argv[1]);
    for (const contentcheck::ContentProblem& p : problems)
        std::printf("%s\n", contentcheck::formatProblem(p).c_str());
    std::fflush(stdout);
    if (problems.empty()) {
        std::fprintf(stderr, "%s: the content is complete\n", argv[1]);
        return 0;
    }
    std::fprintf(stderr, "%s: %zu problem%s\n", argv[1], problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
