#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/SortingFolder.hpp"
#include "TandorReview/SortingJournalLine.hpp"
#include "TandorReview/SortingPlan.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// What the sorting store keeps: the sorting folders, the log of every move
// into them, the recently used destinations and the moves planned and not yet
// confirmed, saved as "sorting.json" ({"folders", "moves", "recent"}, and
// "planned" while moves are planned). With the changes a store makes to it,
// each acting by id so that replaying it on a file that holds it already
// changes nothing (see StoreChanges).
struct SortingState {
    using Change = std::function<void(SortingState&)>;

    static constexpr std::size_t recentLimit = 6;

    std::vector<SortingFolder> folders;
    std::vector<MoveRecord> moves;
    // Most recently used first, at most recentLimit, no duplicates.
    std::vector<std::string> recent;
    std::vector<SortingPlan> planned;

    // Throws DecodingError.
    static SortingState decode(const nlohmann::json& value);
    static nlohmann::json encode(const SortingState& state);

    // Adds the move, or replaces the record of its id unless that is undone,
    // drops its plan and puts destination first in the recent list.
    static Change recording(const MoveRecord& moved, const std::string& destination);
    // Adds the plan unless it or its record is there.
    static Change planning(const SortingPlan& plan);
    // Notes on the plan what its copy to another disk announced: its top
    // entry made, or complete.
    static Change announcing(const UUID& id, const FileIdentity& copy, bool complete);
    // Drops the plan of a move that did not happen.
    static Change abandoning(const UUID& id);
    // Marks the record of a move put back as undone.
    static Change undoing(const UUID& id);
    // The folder of id is the one with identity at path: when it was renamed,
    // its name follows, and so do the moved paths of the items it holds and
    // its place in the recent list.
    static Change placingFolder(const UUID& id, const std::string& path,
                                const FileIdentity& identity);
    // The change a line of the journal records.
    static Change recordedBy(const SortingJournalLine& line);
};

}  // namespace tandor
