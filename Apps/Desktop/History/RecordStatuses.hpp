#pragma once

#include <vector>

#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/HistorySessions.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// The status one reading of the history found for each record, by id. Kept
// as pairs sorted by id, twenty bytes a record where a hash map took some
// sixty, for as long as History shows the reading.
class RecordStatuses {
  public:
    RecordStatuses() = default;
    // statuses[i] is the status of records[i]; an id written twice keeps the
    // status of its first record.
    RecordStatuses(const std::vector<HistoryRecord>& records,
                   const std::vector<RestoreStatus>& statuses);

    // The status of the record with the id; null when the reading had none.
    const RestoreStatus* find(const UUID& id) const;

  private:
    struct Entry {
        UUID id;
        RestoreStatus status;
    };
    std::vector<Entry> entries_;
};

}  // namespace tandor
