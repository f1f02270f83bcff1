#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TandorReview/HistorySessions.hpp"

namespace tandor::HistoryText {

// "Nothing moved yet." without sessions, or "Nothing has gone to the Trash
// yet." when items were sorted into folders; else the bytes still in the Trash
// over that many cleanups.
QString summary(std::size_t sessions, std::int64_t bytesInTrash, bool sortedAny);
// The header once every item of that many cleanups is back at its place.
QString allPutBack(std::size_t sessions);

// A session header's "%lld items · %@", put-back records included.
QString sessionItems(const HistorySession& session);
// "· %lld put back"; empty for none.
QString putBackCount(std::size_t count);

// A path as the rest of Tandor shows it, home as "~".
QString shownPath(const std::string& path);
// The last component of a record's original path.
QString name(const std::string& originalPath);
// The status as QML tells the rows apart: "restorable", "restored", ...
QString statusName(RestoreStatus status);
// The row's tooltip for its status; originalPath where the status names it.
QString help(RestoreStatus status, const std::string& originalPath);

// The folder a sorting move put an item into, from the path it has there,
// home as "~".
QString folderOf(const std::string& movedPath);
// The row's tooltip for an item another program put back and a sorting move
// then took to movedPath.
QString putBackThenMoved(const std::string& movedPath);

// "Could not read the cleanup history: %@" with the load's error.
QString couldNotRead(const char* error);
// What shows while a put-back runs.
QString puttingBack();

// What a restore did: what came back, then what did not and why, then what of
// it stayed where it was, then that the history could not be saved after it,
// then the hint to scan again when Browse cannot show all of it yet (allShown
// false). A restore that brought nothing back starts with its failures.
QString restoreMessage(const RestoreResult& result, bool allShown);

}  // namespace tandor::HistoryText
