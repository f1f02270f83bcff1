#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/SortingPlan.hpp"

namespace tandor {

// The record of a planned move whose end the store never heard of (the
// process was killed, or the confirmation could not be saved), as the disk
// tells it; nothing when the move did not happen. Only the item the move
// itself put directly inside the plan's destination counts: within one disk
// the item renamed there (its identity), across disks the copy that announced
// itself, which takes that name only once complete. Its removal cut short is
// finished where that is safe, and what stayed is recorded as left behind
// (see finishCutRemoval). An unfinished copy to another disk is removed and
// never recorded (see removeCopyLeftByAKill). Adds to kept each path that
// stayed for a person to look at: what the record lists as left behind, or
// the unfinished copy that could not go.
// Whatever else took the moved path is no item of the move.
std::optional<MoveRecord> settledRecord(const SortingPlan& plan, std::vector<std::string>& kept);

}  // namespace tandor
