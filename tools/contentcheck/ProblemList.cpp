/*
 * Gathers reports in one vector and hands it over by swapping, which copies no report and leaves
 * the list empty.
 */
#include "tools/contentcheck/ProblemList.h"

#include <utility>

namespace contentcheck {

void ProblemList::add(std::string file, std::string key, std::string message) {
    problems_.push_back({std::move(file), std::move(key), std::move(message)});
}

std::vector<ContentProblem> ProblemList::take() {
    std::vector<ContentProblem> out;
    out.swap(problems_);
    return out;
}

}  // namespace contentcheck
