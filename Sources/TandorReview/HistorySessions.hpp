#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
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

// A history's records as one reading holds them, never changed: the sessions
// read from them and the history that gave them share one copy, since a long
// history held twice is most of what the History screen keeps.
using HistoryRecords = std::shared_ptr<const std::vector<HistoryRecord>>;

// Some of a reading's records, by their positions in it.
class SessionRecords {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = HistoryRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const HistoryRecord*;
        using reference = const HistoryRecord&;

        Iterator() = default;
        Iterator(const std::vector<HistoryRecord>* all, std::vector<std::size_t>::const_iterator at)
            : all_(all), at_(at) {}
        reference operator*() const { return (*all_)[*at_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

      private:
        const std::vector<HistoryRecord>* all_ = nullptr;
        std::vector<std::size_t>::const_iterator at_;
    };

    explicit SessionRecords(HistoryRecords all) : all_(std::move(all)) {}

    // position must be below the reading's size.
    void push_back(std::size_t position) { positions_.push_back(position); }

    std::size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    const HistoryRecord& operator[](std::size_t index) const { return (*all_)[positions_[index]]; }
    const HistoryRecord& front() const { return (*this)[0]; }
    const HistoryRecord& back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {all_.get(), positions_.begin()}; }
    Iterator end() const { return {all_.get(), positions_.end()}; }

  private:
    HistoryRecords all_;
    std::vector<std::size_t> positions_;
};

// Records trashed close together: one cleanup as the user sees it.
struct HistorySession {
    using StatusOf = std::function<RestoreStatus(const HistoryRecord&)>;

    // Oldest first; never empty.
    SessionRecords records;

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
    // The same, for copies that may lack part of it: it kept coming.
    std::vector<std::string> keptInPart;
    // Why the history could not be saved after items had come back. They are
    // back all the same and marked in memory; the next save that succeeds
    // writes them.
    std::optional<std::string> saveError;

    std::int64_t restoredBytes() const;
};

}  // namespace tandor
