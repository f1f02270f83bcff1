#pragma once

#include <string>
#include <vector>

namespace tandor {

// Where a moved item went, and what of it stayed behind. A move across file
// systems copies and then removes only what it copied unchanged, so an entry
// written or changed meanwhile stays at its old place and is listed here.
struct MoveOutcome {
    std::string path;
    std::vector<std::string> leftBehind;
    // What another program wrote at the item's name in the moment the item
    // took it, kept beside it under these paths.
    std::vector<std::string> keptFromOthers;
    // The same, for copies that may lack part of it: it kept coming.
    std::vector<std::string> keptInPart;

    bool isPartial() const { return !leftBehind.empty(); }
};

}  // namespace tandor
