// While it lives, every line the engine's readers log becomes a problem of
// one file: the check reads content with the game's own readers, so it
// refuses what the game refuses, with the game's words.
#pragma once

#include <string>

#include "engine/base/Log.h"
#include "tools/contentcheck/ProblemList.h"

namespace contentcheck {

class EngineLog {
public:
    /// `problems` is not owned and must outlive this; `file` is the name the
    /// reader is given, relative to the content folder.
    EngineLog(ProblemList& problems, std::string file);
    ~EngineLog();
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    /// One logged line as a problem of the file: "FILE:LINE:COLUMN: why"
    /// keeps LINE:COLUMN as its key, "KIND FILE: why" (KIND "layout",
    /// "sprite sheet", ...) and "FILE: why" keep
    /// only why.
    static ContentProblem toProblem(const std::string& file, const std::string& line);

private:
    ProblemList& problems_;
    std::string file_;
    engine::LogSink previous_;
};

}  // namespace contentcheck
