// An input script: the commands of a file, parsed and checked before the
// first frame so a typo stops the run before anything happened.
#pragma once

#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace app {

/// Grammar, one command a line (blank lines and lines starting with `#`
/// are skipped; a `#` word after a command's arguments starts a comment):
///   wait S | frames N | tap P | down P | move P | up P | cancel
///   drag P P S | key NAME | shake | video-finished | screenshot FILE.png
///   dump | quit | wait-for S KIND [FIELD ...] | answer-gate | answer-gate-wrong
/// P is `X,Y`, `@NAME` or `#TAG`, each optionally followed by `+DX,DY`;
/// `?@NAME` and `?#TAG` are selectors whose miss skips the command.
class Script {
public:
    /// Parses `text`; `sourceName` names the file in messages. On the first
    /// bad line returns false with `error` as "SOURCE:LINE: what is wrong".
    static bool parse(const std::string& text, const std::string& sourceName, Script& out,
                      std::string& error);
    /// Reads and parses a file; a missing file is an error too.
    static bool load(const std::string& path, Script& out, std::string& error);

    const std::string& sourceName() const { return sourceName_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::string sourceName_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace app
