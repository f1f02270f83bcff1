#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TandorCore/Suggestion.hpp"
#include "TandorReview/ReviewCommitter.hpp"

namespace tandor {

// The pure steps of committing the pile: pruning the
// suggestions and composing the message.
namespace PileCommit {

// The suggestions without every item that was moved: an item whose path
// equals a moved path or lies inside a moved folder ("/" boundary, bytes
// compared as they are). A suggestion left with no items is dropped; the
// others keep their order and their evidence.
std::vector<Suggestion> pruned(const std::vector<Suggestion>& suggestions,
                               const std::set<std::string>& movedPaths);

// True when path equals one of the moved paths or lies inside one of them.
bool isCovered(const std::string& path, const std::set<std::string>& movedPaths);

// The same for any collection of paths: whether holds answers yes for the
// path itself or for a folder holding it, "/" included.
bool isCovered(const std::string& path, const std::function<bool(const std::string&)>& holds);

// "Moved %lld items (%@) to the Trash. Empty the Trash to get the space back.",
// or "Nothing was moved to the Trash." when nothing moved, then " %lld could not be moved and stay
// in the pile." when some failed, then " Could not update the cleanup history: %@" when the history
// was not saved; each sentence in the current language.
QString message(std::int64_t movedCount, std::int64_t freedBytes, std::int64_t failedCount,
                const std::optional<std::string>& historySaveError);

// The commit's message (see message), then "Some of it stayed where it was: %@"
// with what stayed of the items moved in part, then "A move was cut short.
// Tandor kept what it left at %@" with kept, what the loads before it kept
// for a person to look at; each only when there is any.
QString report(const CommitResult& result, const std::vector<std::string>& kept);

// "Could not update the cleanup history: %@" in the current language.
QString historyFailure(const std::string& error);

// Why a failed entry stayed on the pile, in one short sentence of the current
// language. A failure of no known kind shows the engine's own sentence, with
// the entry's path in it shown from its bytes.
QString failureReason(const CommitResult::Failure& failure);

}  // namespace PileCommit
}  // namespace tandor
