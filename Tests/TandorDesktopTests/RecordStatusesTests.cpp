#include <gtest/gtest.h>

#include <vector>

#include "History/RecordStatuses.hpp"
#include "TandorCore/Date.hpp"

namespace tandor {
namespace {

// Each record's status is found by its id, whatever the ids' order; an id
// written twice keeps its first record's status, and an id the reading did not
// see has none.
TEST(RecordStatuses, FindsEachRecordsStatusByIDAndTheFirstOfAnIDWrittenTwice) {
    constexpr RestoreStatus kinds[] = {RestoreStatus::restorable, RestoreStatus::restored,
                                       RestoreStatus::missingFromTrash,
                                       RestoreStatus::originalPathTaken};
    std::vector<HistoryRecord> records;
    std::vector<RestoreStatus> statuses;
    for (int i = 0; i < 40; ++i) {
        records.emplace_back("/h/" + std::to_string(i), "/t/" + std::to_string(i), 1, std::nullopt,
                             Date{});
        statuses.push_back(kinds[i % 4]);
    }
    HistoryRecord twin = records[5];
    twin.trashedPath = "/t/twin";
    records.push_back(twin);
    statuses.push_back(RestoreStatus::noLongerInTrash);

    const RecordStatuses found(records, statuses);
    for (std::size_t i = 0; i < 40; ++i) {
        const RestoreStatus* status = found.find(records[i].id);
        ASSERT_NE(status, nullptr) << i;
        EXPECT_EQ(*status, statuses[i]) << i;
    }
    EXPECT_EQ(*found.find(twin.id), statuses[5]);
    EXPECT_EQ(found.find(UUID::random()), nullptr);
    EXPECT_EQ(RecordStatuses().find(twin.id), nullptr);
}

}  // namespace
}  // namespace tandor
