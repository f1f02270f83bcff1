#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "History/RecordStatuses.hpp"
#include "TandorReview/HistorySessions.hpp"
#include "TandorReview/MoveRecord.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// The rows of one reading of the cleanup history, as History lists them:
// each cleanup a header row followed by one row per record, oldest first,
// with every record's status as the reading found it on disk, and the sums
// the header and each cleanup show of those statuses.
//
// An item another program put back and a sorting move then took elsewhere is
// put back elsewhere, and the rows know where it went.
class HistoryRows {
  public:
    // Twelve bytes, one a record: a history fits in 32 bits many times over.
    struct Row {
        std::uint32_t session;
        // The record's index in its session; none on a session header.
        std::optional<std::uint32_t> record;
    };

    HistoryRows() = default;
    // moves: the moves into sorting folders, newest first, as the sorting
    // model lists them.
    HistoryRows(std::vector<HistorySession> sessions, RecordStatuses statuses,
                const std::vector<MoveRecord>& moves);

    const std::vector<HistorySession>& sessions() const { return sessions_; }
    // The same records in the same cleanups as sessions.
    bool listSameRecords(const std::vector<HistorySession>& sessions) const;

    std::size_t size() const { return rows_.size(); }
    // row must be below size().
    const Row& at(int row) const { return rows_[std::size_t(row)]; }
    // The record of a record row; null for a header or a row out of range.
    const HistoryRecord* recordAt(int row) const;

    // The status the reading found; a record it did not see is restored when
    // its flag says so, else missing from the Trash, never restorable.
    RestoreStatus status(const HistoryRecord& record) const;
    HistorySession::StatusOf statusOf() const;
    // Where a sorting move took the record's item after another program had
    // put it back; null when none did.
    const std::string* movedOn(const HistoryRecord& record) const;
    // The session's records that can be put back now, in session order.
    std::vector<UUID> restorableIDs(const HistorySession& session) const;
    int restorableCount(std::size_t session) const { return restorableCounts_[session]; }

    // The bytes of every record still in the Trash.
    std::int64_t bytesInTrash() const { return bytesInTrash_; }
    // Every item of every cleanup is back at its place.
    bool allPutBack() const { return allPutBack_; }

  private:
    std::vector<HistorySession> sessions_;
    RecordStatuses statuses_;
    // Where a sorting move took the item of a record after another program
    // had put it back, by record id.
    std::unordered_map<UUID, std::string> movedOn_;
    std::vector<Row> rows_;
    std::vector<int> restorableCounts_;
    std::int64_t bytesInTrash_ = 0;
    bool allPutBack_ = false;
};

}  // namespace tandor
