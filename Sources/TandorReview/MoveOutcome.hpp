#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/TrashInfoStamp.hpp"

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
    // For a move into a Trash, the moved item's identity at path and the
    // stamp of its info file, where the trasher knows them from the move
    // itself; absent, they are read at path.
    std::optional<FileIdentity> identity = std::nullopt;
    std::optional<TrashInfoStamp> trashInfo = std::nullopt;

    bool isPartial() const { return !leftBehind.empty(); }
};

}  // namespace tandor
