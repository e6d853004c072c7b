// The browser build's host: the page answers the calls that a phone's host
// (or the desktop's Java one) answers, through Module.mendoraHost. Outside
// the browser there is none: has() is false and every call does nothing.
#pragma once

#include <string>
#include <vector>

namespace engine {

class WebHost {
public:
    /// Whether the page answers `method`.
    static bool has(const char* method);
    /// Calls `method` with text arguments. True when it ran to its end;
    /// `result` (when given) gets what it answered as text ("true"/"false"
    /// for a yes or no, "" for nothing). A method that throws is logged.
    static bool call(const char* method, const std::vector<std::string>& args, std::string* result = nullptr);
    /// The data folder changed (a setting stored, a photo written): the page
    /// copies it to lasting storage soon after.
    static void dataChanged();
};

}  // namespace engine
