#pragma once

#include <vector>

#include "TandorReview/MoveRecord.hpp"

namespace tandor {

// Whether the item of each move into a sorting folder is still at its moved
// path, as FileMover::exists says: one answer per move, 0 for a move undone
// and for a move into a folder that is no sorting folder. The answers are
// asked again after every move, so a folder that received many of the moves
// is listed once, which costs a fraction of an lstat for each of thousands;
// a folder of few moves, and one that cannot be listed, is asked item by
// item, in parallel.
std::vector<char> itemsStillInTheirFolders(const std::vector<MoveRecord>& moves);

}  // namespace tandor
