/*
 * Turns parallel vectors of records and statuses into one vector of id and status pairs sorted by
 * id, and answers lookups by binary search. Only the constructor writes the vector, so find can
 * rely on its order and on each id appearing once.
 */
#include "History/RecordStatuses.hpp"

#include <algorithm>

namespace tandor {

// statuses needs at least as many entries as records, since each status is read at its record's
// index.
RecordStatuses::RecordStatuses(const std::vector<HistoryRecord>& records,
                               const std::vector<RestoreStatus>& statuses) {
    entries_.reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        entries_.push_back({records[index].id, statuses[index]});
    }
    // Stable, so that unique keeps the first record of an id.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.id < b.id; });
    // unique removes adjacent equal ids after the sort. Because the sort kept input order within
    // each run, the entry that survives is the earliest record.
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                   entries_.end());
    // Gives back the capacity that reserve took for entries that unique then removed.
    entries_.shrink_to_fit();
}

const RestoreStatus* RecordStatuses::find(const UUID& id) const {
    // This relies on the constructor's sort. With ids [a, c], seeking b stops at c; the ids
    // differ, so the result is null. The pointer refers into entries_ and lives as long as this
    // object.
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const Entry& entry, const UUID& sought) { return entry.id < sought; });
    return found != entries_.end() && found->id == id ? &found->status : nullptr;
}

}  // namespace tandor
