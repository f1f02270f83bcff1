#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/HistorySessions.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// A history's records, found by id and by trashed path through their
// positions sorted by each, ties in the records' order: looked up by binary
// search, at four bytes a record each, where hash maps took a node and a
// bucket of some fifty bytes a record each, as long as the history is kept.
//
// Every change goes through here. Records added or put in place of the
// others sort the positions again; a put-back only marks a record restored,
// which moves no record and changes no id or path, so that the positions
// stay as they are and putting back one item of a long history costs a
// look-up, not a sort.
//
// The records are shared with readings (see HistoryRecords) and copied before
// a change while one holds them, so that a reading never sees them change.
// Not safe to share between threads: its owner calls it under one lock.
class RecordIndex {
  public:
    explicit RecordIndex(std::vector<HistoryRecord> records);

    const std::vector<HistoryRecord>& records() const { return *records_; }
    // The records as they are now, shared rather than copied.
    HistoryRecords shared() const { return records_; }

    // The first record with the id, or null. What find and latestAt give
    // holds until the next change.
    const HistoryRecord* find(const UUID& id) const;
    // The last record at the trashed path, or null; none at an empty path.
    const HistoryRecord* latestAt(const std::string& trashedPath) const;

    void append(const std::vector<HistoryRecord>& records);
    // Puts records in place of all the records held.
    void replace(std::vector<HistoryRecord> records);
    // Marks the record find gives for the id as put back and returns it, or
    // null when there is none. The only change that keeps the positions: it
    // moves no record and changes no id or path.
    const HistoryRecord* markRestored(const UUID& id);

  private:
    // The records to change, copied first while a reading shares them.
    std::vector<HistoryRecord>& ownRecords();
    // The position of the record find gives for the id, or nothing.
    std::optional<std::uint32_t> positionOf(const UUID& id) const;
    void sortPositions();

    // Never null.
    std::shared_ptr<std::vector<HistoryRecord>> records_;
    std::vector<std::uint32_t> byID_;
    std::vector<std::uint32_t> byTrashedPath_;
};

}  // namespace tandor
