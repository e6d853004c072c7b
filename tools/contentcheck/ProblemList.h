// Collects the problems the checks find, in the order they are found.
#pragma once

#include <string>
#include <vector>

#include "tools/contentcheck/ContentCheck.h"

namespace contentcheck {

class ProblemList {
public:
    void add(std::string file, std::string key, std::string message);
    const std::vector<ContentProblem>& problems() const { return problems_; }
    /// Moves the problems out; the list is empty afterwards.
    std::vector<ContentProblem> take();

private:
    std::vector<ContentProblem> problems_;
};

}  // namespace contentcheck
