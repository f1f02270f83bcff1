#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tandor::testing {

// Runs attempt, which starts a child that hangs and ends it at the time limit
// it is given, with a limit long enough for the child to reach its hang. The
// child marks that it got there by creating mark. A machine under load can
// take longer than a short limit just to start a process, and a child ended
// before its hang shows nothing of what the test means to check, so attempt
// runs again with twice the limit until the mark is there (or the limit has
// grown past a minute; the caller then finds no mark). Gives attempt's result
// from its last run.
template <typename Attempt>
auto untilTheChildHangs(const std::string& mark, Attempt attempt,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(300)) {
    for (;; limit *= 2) {
        std::filesystem::remove(mark);
        auto result = attempt(limit);
        if (std::filesystem::exists(mark) || limit > std::chrono::minutes(1)) {
            return result;
        }
    }
}

}  // namespace tandor::testing
