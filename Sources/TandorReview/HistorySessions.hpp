#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TandorCore/Date.hpp"
#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// Whether a record's item can be put back now, judged in the order restore
// checks: already restored, gone from where it was put (back at its original
// path through another tool, gone from the Trash, or another item in its place
// there), place taken, else restorable.
enum class RestoreStatus {
    restorable,
    restored,
    missingFromTrash,
    originalPathTaken,
    putBackElsewhere,
    // Not where it was put, and something else is there now: another item
    // under its name, or an item the Trash no longer lists. Whether the Trash
    // was emptied meanwhile cannot be told.
    noLongerInTrash
};

// Back at its place, put back by Tandor or by another program.
bool isPutBack(RestoreStatus status);
// Still in the Trash, whether or not its place is free.
bool isInTrash(RestoreStatus status);

// Records trashed close together: one cleanup as the user sees it.
struct HistorySession {
    using StatusOf = std::function<RestoreStatus(const HistoryRecord&)>;

    // Oldest first; never empty.
    std::vector<HistoryRecord> records;

    // The first record's id and date.
    UUID id() const { return records.front().id; }
    Date date() const { return records.front().date; }
    // By the records' statuses, so that an item another program put back
    // counts as put back, and an item trashed twice once.
    std::int64_t bytesInTrash(const StatusOf& status) const;
    std::size_t putBackCount(const StatusOf& status) const;
    std::int64_t totalBytes() const;
};

// The outcome of putting back several records; one failure never stops the rest.
struct RestoreResult {
    struct Failure {
        HistoryRecord record;
        std::string error;
    };

    // As each record was found before its restore, in the order of the ids given.
    std::vector<HistoryRecord> restored;
    std::vector<Failure> failed;
    // What of the items that came back stayed where it was (see MoveOutcome).
    std::vector<std::string> leftBehind;
    // What another program wrote at an item's name as it came back, kept
    // beside it (see MoveOutcome).
    std::vector<std::string> keptFromOthers;
    // Why the history could not be saved after items had come back. They are
    // back all the same and marked in memory; the next save that succeeds
    // writes them.
    std::optional<std::string> saveError;

    std::int64_t restoredBytes() const;
};

}  // namespace tandor
