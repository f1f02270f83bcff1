#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/MoveRecord.hpp"

namespace tandor {

// A sorting move written down before it happens: its record, whose identity
// is the item's at its original place, the folder it goes into (cleaned), and
// for a move to another disk what its copy announced on the way.
struct SortingPlan {
    MoveRecord record;
    std::string destination;
    // The copy's top entry, made under the move's private name in destination
    // (see CrossDeviceMove::temporaryName with the record's id), or straight
    // at the record's movedPath where files are copied there.
    std::optional<FileIdentity> copy;
    // The copy was complete before it took, or counted as, the name of the
    // record's movedPath.
    bool copyComplete = false;

    // The plan as one JSON object: the record at recordKey, the destination
    // at "recent", and "copy" with "copyComplete" once a copy announced itself.
    nlohmann::json encoded(std::string_view recordKey) const;
    // Reads what encoded wrote; "copyComplete" may be missing beside "copy".
    // Throws DecodingError.
    static SortingPlan decode(const nlohmann::json& value, std::string_view recordKey);
};

}  // namespace tandor
