/*
 * Swaps the engine's log sink for one that turns each line into a problem through `toProblem`, and
 * puts the earlier sink back on destruction. Nested objects must therefore end in reverse order.
 */
#include "tools/contentcheck/EngineLog.h"

#include <regex>
#include <utility>

namespace contentcheck {

EngineLog::EngineLog(ProblemList& problems, std::string file) : problems_(problems), file_(std::move(file)) {
    // The sink captures `this`, so it must not stay installed once the object is gone.
    previous_ = engine::setLogSink([this](const std::string& line) {
        ContentProblem p = toProblem(file_, line);
        problems_.add(std::move(p.file), std::move(p.key), std::move(p.message));
    });
}

EngineLog::~EngineLog() { engine::setLogSink(std::move(previous_)); }

ContentProblem EngineLog::toProblem(const std::string& file, const std::string& line) {
    if (line.rfind(file + ":", 0) == 0) {
        static const std::regex position("([0-9]+:[0-9]+): (.*)");
        std::smatch m;
        const std::string rest = line.substr(file.size() + 1);
        // "FILE:3:7: bad value" gives key "3:7" and message "bad value".
        if (std::regex_match(rest, m, position)) return {file, m[1], m[2]};
        if (rest.rfind(' ', 0) == 0) return {file, "", rest.substr(1)};
    }
    // "KIND FILE: why" ("layout", "particles", "sprite sheet"); a property
    // list's syntax error says its line.
    const std::string named = " " + file + ": ";
    if (size_t at = line.find(named); at != std::string::npos) {
        std::string why = line.substr(at + named.size());
        static const std::regex xmlLine("not a property list \\(line ([0-9]+): .*");
        std::smatch m;
        if (std::regex_match(why, m, xmlLine)) return {file, m[1].str() + ":1", why};
        return {file, "", why};
    }
    return {file, "", line};
}

}  // namespace contentcheck
