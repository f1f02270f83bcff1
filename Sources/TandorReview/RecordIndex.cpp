#include "TandorReview/RecordIndex.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace tandor {

RecordIndex::RecordIndex(std::vector<HistoryRecord> records)
    : records_(std::make_shared<std::vector<HistoryRecord>>(std::move(records))) {
    sortPositions();
}

const HistoryRecord* RecordIndex::find(const UUID& id) const {
    const auto position = positionOf(id);
    return position ? &(*records_)[*position] : nullptr;
}

const HistoryRecord* RecordIndex::latestAt(const std::string& trashedPath) const {
    const std::vector<HistoryRecord>& records = *records_;
    const auto pathAt = [&](std::uint32_t position) -> const std::string& {
        return records[position].trashedPath;
    };
    const auto end = std::upper_bound(
        byTrashedPath_.begin(), byTrashedPath_.end(), trashedPath,
        [&](const std::string& path, std::uint32_t position) { return path < pathAt(position); });
    if (end == byTrashedPath_.begin() || pathAt(*std::prev(end)) != trashedPath) {
        return nullptr;
    }
    // Records are appended as their items are trashed: the last is the newest.
    return &records[*std::prev(end)];
}

void RecordIndex::append(const std::vector<HistoryRecord>& records) {
    std::vector<HistoryRecord>& own = ownRecords();
    own.insert(own.end(), records.begin(), records.end());
    sortPositions();
}

void RecordIndex::replace(std::vector<HistoryRecord> records) {
    records_ = std::make_shared<std::vector<HistoryRecord>>(std::move(records));
    sortPositions();
}

const HistoryRecord* RecordIndex::markRestored(const UUID& id) {
    const auto position = positionOf(id);
    if (!position) {
        return nullptr;
    }
    // A copy keeps every record at its position: the sorted positions hold.
    HistoryRecord& record = ownRecords()[*position];
    record.restored = true;
    return &record;
}

std::vector<HistoryRecord>& RecordIndex::ownRecords() {
    // Only shared gives them out, under the lock the owner holds around every
    // call: a count of one stays one.
    if (records_.use_count() > 1) {
        records_ = std::make_shared<std::vector<HistoryRecord>>(*records_);
    }
    return *records_;
}

std::optional<std::uint32_t> RecordIndex::positionOf(const UUID& id) const {
    const std::vector<HistoryRecord>& records = *records_;
    const auto found = std::lower_bound(
        byID_.begin(), byID_.end(), id,
        [&](std::uint32_t position, const UUID& sought) { return records[position].id < sought; });
    if (found == byID_.end() || records[*found].id != id) {
        return std::nullopt;
    }
    return *found;
}

void RecordIndex::sortPositions() {
    const std::vector<HistoryRecord>& records = *records_;
    // Made at their size: grown, they would keep room to spare.
    std::vector<std::uint32_t> byID(records.size());
    std::iota(byID.begin(), byID.end(), std::uint32_t{0});
    // Stable: of two records with one id, the first comes first.
    std::stable_sort(byID.begin(), byID.end(), [&](std::uint32_t a, std::uint32_t b) {
        return records[a].id < records[b].id;
    });
    byID_ = std::move(byID);
    std::vector<std::uint32_t> byTrashedPath;
    byTrashedPath.reserve(
        std::size_t(std::count_if(records.begin(), records.end(), [](const HistoryRecord& record) {
            return !record.trashedPath.empty();
        })));
    for (std::uint32_t position = 0; position < records.size(); ++position) {
        if (!records[position].trashedPath.empty()) {
            byTrashedPath.push_back(position);
        }
    }
    std::stable_sort(byTrashedPath.begin(), byTrashedPath.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         return records[a].trashedPath < records[b].trashedPath;
                     });
    byTrashedPath_ = std::move(byTrashedPath);
}

}  // namespace tandor
