#pragma once

#include <optional>

#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/SortingPlan.hpp"

namespace tandor {

// The record of a planned move whose end the store never heard of (the
// process was killed, or the confirmation could not be saved), as the disk
// tells it; nothing when the move did not happen. Only the item the move
// itself put directly inside the plan's destination counts: within one disk
// the item renamed there (its identity), across disks the copy that announced
// itself complete, recorded with its original as left behind while that is
// still in place. An unfinished copy to another disk is removed, through the
// identity it announced (see removeUnfinishedCopy), or while it is still
// empty when it could not announce itself, and never recorded.
// Whatever else took the moved path is no item of the move.
std::optional<MoveRecord> settledRecord(const SortingPlan& plan);

}  // namespace tandor
