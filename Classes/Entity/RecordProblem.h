// What a configuration reader could not read, and where.
#pragma once

#include <functional>
#include <string>
#include <string_view>

/// One value of a configuration file that the readers refused or could not
/// find. `key` is the path inside the document: "[3].Pos" for a key of
/// record 3, "[3]" for the record itself, "" for the whole file.
struct RecordProblem {
    std::string file;
    std::string key;
    std::string message;

    /// "FILE:LINE:COLUMN: KEY: message", LINE:COLUMN the key's place in
    /// `text` (the file's text), 1:1 when the text has no such place; the
    /// game's log and the content check both write a problem this way.
    std::string describe(std::string_view text) const;
};

/// Where readers send their problems; without one they are logged (with no
/// line or column, as the reader does not have the text).
using RecordSink = std::function<void(const RecordProblem&)>;
