// assetgen: draws the content pack's pictures and sounds.
//
//   assetgen --list                       print the frames list (frames.txt)
//   assetgen --check-list FILE            fail when FILE differs from the list
//   assetgen --out DIR [--only NAME]...   build everything (or the named sheets/files) into DIR
//            [--contact-sheet PNG] [--jobs N]
//   assetgen --icons DIR                  write the desktop icons (an icon theme's folders) into DIR
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/Builder.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Icons.h"

namespace {

// Returns 2 so that main can end with "return usage()"; a bad command line is then told apart from
// a failed run, which exits with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --list\n"
                 "       assetgen [--check-list FILE] [--out DIR] [--only SHEET_OR_FILE]... "
                 "[--contact-sheet PNG] [--jobs N]\n"
                 "       assetgen --icons DIR\n");
    return 2;
}

// getline drops the newline and adds no empty entry for a final one: "a\nb\n" gives the two
// entries "a" and "b".
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Names the first line where the committed list and the tool part ways.
bool checkList(const std::string& path, const std::string& expected) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "assetgen: %s cannot be read\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (text.str() == expected) return true;
    std::vector<std::string> have = lines(text.str()), want = lines(expected);
    size_t i = 0;
    while (i < have.size() && i < want.size() && have[i] == want[i]) ++i;
    std::fprintf(stderr,
                 "assetgen: %s is out of date at line %zu:\n  file has: %s\n  tool has: %s\n"
                 "write it again with: assetgen --list > %s\n",
                 path.c_str(), i + 1, i < have.size() ? have[i].c_str() : "(end)",
                 i < want.size() ? want[i].c_str() : "(end)", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool list = false;
    std::string checkPath, outDir, contactPath, iconDir;
    std::vector<std::string> only;
    // Default worker count, replaced by --jobs; the buildAll call cuts it to 8, so 16 threads give
    // 8 jobs.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value so the loop does not read it as an option: with "--out DIR" at i
        // = 1 it returns argv[2] and leaves i at 2. Null means the arguments ran out.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--list") {
            list = true;
        } else if (a == "--check-list" || a == "--out" || a == "--contact-sheet" || a == "--only" ||
                   a == "--jobs" || a == "--icons") {
            const char* v = value();
            if (!v) return usage();
            if (a == "--check-list") checkPath = v;
            if (a == "--out") outDir = v;
            if (a == "--contact-sheet") contactPath = v;
            if (a == "--only") only.push_back(v);
            if (a == "--jobs") jobs = std::atoi(v);
            if (a == "--icons") iconDir = v;
        } else {
            return usage();
        }
    }
    // Icons need no catalog, so this mode ends here and the other options given with it have no
    // effect.
    if (!iconDir.empty()) {
        std::string error;
        if (assetgen::writeDesktopIcons(iconDir, error)) return 0;
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    // --only, --jobs and --contact-sheet merely adjust a build, so without one of these three
    // there is nothing to do.
    if (!list && checkPath.empty() && outDir.empty()) return usage();

    assetgen::Catalog catalog = assetgen::Catalog::full();
    // Problems in the catalog stop listing, checking and building alike.
    std::vector<std::string> problems = catalog.problems();
    for (const std::string& p : problems) std::fprintf(stderr, "assetgen: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    if (list) {
        std::fputs(catalog.listing().c_str(), stdout);
        return 0;
    }
    // A list that differs stops the run before anything is built.
    if (!checkPath.empty() && !checkList(checkPath, catalog.listing())) return 1;
    if (outDir.empty()) return 0;

    assetgen::Builder builder(catalog, outDir);
    std::vector<std::string> errors;
    bool ok = builder.buildAll(std::min(jobs, 8), only, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    // Runs even after build errors, with whatever the builder reports as built; a failure here
    // also makes the exit code 1.
    if (!contactPath.empty()) {
        std::string error;
        if (!assetgen::ContactSheet::write(builder.built(), contactPath, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
