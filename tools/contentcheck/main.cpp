// contentcheck ASSET_DIR: lists every problem of a content folder, one a
// line, and exits with 1 when there is any (2 when used wrongly).
#include <cstdio>
#include <cstring>

#include "tools/contentcheck/ContentCheck.h"

namespace {

void printUsage(FILE* to, const char* program) {
    std::fprintf(to,
                 "usage: %s ASSET_DIR\n"
                 "\n"
                 "Checks a content folder against everything the game reads from it and lists\n"
                 "each problem on a line of its own, as FILE:LINE:COLUMN: KEY: message, FILE\n"
                 "relative to the folder. A checkout's assets/ is checked without a build: the\n"
                 "pictures and sounds tools/assetgen draws count as there.\n"
                 "Exits with 0 when the content is sound, 1 when there is a problem, 2 when\n"
                 "used wrongly.\n"
                 "\n"
                 "  -h, --help   this text\n",
                 program);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout, argv[0]);
        return 0;
    }
    // A leading dash is taken for an unknown option, so a folder named that way has to be given as
    // "./-name".
    if (argc != 2 || argv[1][0] == '-') {
        printUsage(stderr, argv[0]);
        return 2;
    }
    const std::vector<contentcheck::ContentProblem> problems = contentcheck::checkContent(argv[1]);
    for (const contentcheck::ContentProblem& p : problems)
        std::printf("%s\n", contentcheck::formatProblem(p).c_str());
    // Pushes the buffered problem lines out before the summary goes to stderr, so they come first
    // when both streams share a terminal.
    std::fflush(stdout);
    if (problems.empty()) {
        // The summary stays off stdout, which therefore carries nothing but problem lines for a
        // script to read.
        std::fprintf(stderr, "%s: the content is complete\n", argv[1]);
        return 0;
    }
    std::fprintf(stderr, "%s: %zu problem%s\n", argv[1], problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
