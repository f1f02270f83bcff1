/*
 * Tests HistoryRows, which lays cleanup sessions out as one header row per cleanup followed by its
 * record rows. It also gives each record a status from a Trash reading, its own restored flag and
 * later sorting moves, and sums bytes and restorable items. Helpers build records with distinct
 * identities and sessions that index into one shared vector. Each test builds rows from sessions,
 * statuses and moves, then checks the rows, sums and statuses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "History/HistoryRows.hpp"
#include "TandorCore/Date.hpp"
#include "TandorCore/FileIdentity.hpp"

namespace tandor {
namespace {

using std::chrono::hours;

// The cleanup date every record carries; the status test places moves an hour before or after it.
const Date cleanupDate = Date{} + hours(24 * 365 * 50);

HistoryRecord recordOf(const std::string& name, std::int64_t bytes, bool restored = false) {
    HistoryRecord record("/h/" + name, "/t/" + name, bytes, std::nullopt, cleanupDate);
    record.restored = restored;
    // The inode comes from the byte count, so records of different sizes get different identities;
    // the status test copies this identity onto a move to tie the move to the record.
    record.identity = FileIdentity{.device = 1, .inode = std::uint64_t(bytes)};
    return record;
}

// One cleanup a list of records, as the history reads them.
std::vector<HistorySession> sessionsOf(const std::vector<std::vector<HistoryRecord>>& cleanups) {
    // Records of every cleanup go into one shared vector, and each session keeps only indices into
    // it.
    auto all = std::make_shared<std::vector<HistoryRecord>>();
    for (const auto& cleanup : cleanups) {
        all->insert(all->end(), cleanup.begin(), cleanup.end());
    }
    std::vector<HistorySession> sessions;
    // Positions run on across cleanups: for {a, b}, {c}, c gets index 2.
    std::size_t position = 0;
    for (const auto& cleanup : cleanups) {
        HistorySession& session = sessions.emplace_back(HistorySession{SessionRecords(all)});
        for (std::size_t i = 0; i < cleanup.size(); ++i) {
            session.records.push_back(position++);
        }
    }
    return sessions;
}

// Each cleanup is a header row followed by a row per record; the sums count
// what the reading found in the Trash and what can be put back.
TEST(HistoryRows, ListEachCleanupAsAHeaderAndItsRecordsWithTheirSums) {
    // Sizes 10, 20 and 40 keep the byte sum unambiguous.
    const auto sessions = sessionsOf({{recordOf("a", 10), recordOf("b", 20)}, {recordOf("c", 40)}});
    const auto& a = sessions[0].records[0];
    const auto& b = sessions[0].records[1];
    const auto& c = sessions[1].records[0];
    // b's original path is taken, so in cleanup 0 only a counts as restorable.
    const HistoryRows rows(
        sessions,
        RecordStatuses({a, b, c}, {RestoreStatus::restorable, RestoreStatus::originalPathTaken,
                                   RestoreStatus::restorable}),
        {});

    // Two headers plus three records; header rows carry no record index, and recordAt gives null
    // for them.
    ASSERT_EQ(rows.size(), 5U);
    const struct {
        std::uint32_t session;
        std::optional<std::uint32_t> record;
        const HistoryRecord* shown;
    } expected[] = {
        {0, std::nullopt, nullptr}, {0, 0, &a}, {0, 1, &b}, {1, std::nullopt, nullptr}, {1, 0, &c}};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(rows.at(row).session, expected[row].session) << row;
        EXPECT_EQ(rows.at(row).record, expected[row].record) << row;
        EXPECT_EQ(rows.recordAt(row), expected[row].shown) << row;
    }
    // Indices outside the rows give null instead of failing.
    EXPECT_EQ(rows.recordAt(-1), nullptr);
    EXPECT_EQ(rows.recordAt(5), nullptr);
    EXPECT_EQ(rows.restorableCount(0), 1);
    EXPECT_EQ(rows.restorableCount(1), 1);
    EXPECT_EQ(rows.restorableIDs(sessions[0]), std::vector<UUID>{a.id});
    // 10 + 20 + 40: b counts as in the Trash although it cannot be put back.
    EXPECT_EQ(rows.bytesInTrash(), 70);
    EXPECT_FALSE(rows.allPutBack());
    EXPECT_TRUE(rows.listSameRecords(sessions));
    // The same three records regrouped into one cleanup do not count as the same list.
    EXPECT_FALSE(rows.listSameRecords(sessionsOf({{a, b, c}})));
}

// A record's status is the reading's, or without one its own flag; an item
// the reading found gone from the Trash that a later sorting move took from
// its place is put back elsewhere, where that move took it.
TEST(HistoryRows, TellEachRecordsStatusAndWhereASortingMoveTookItsItem) {
    const HistoryRecord record = recordOf("photo", 7);
    // With fromItsPlace, the record's identity is set on the move's source, as if the move took
    // the item from its original place; otherwise it is set on what the move carried.
    const auto moveOf = [&](Date date, bool undone, bool fromItsPlace) {
        MoveRecord move(record.originalPath, "/sorted/photo", 7, std::nullopt, date);
        move.undone = undone;
        (fromItsPlace ? move.sourceIdentity : move.identity) = record.identity;
        return move;
    };
    // An hour after the cleanup: the move counts; an hour before it does not.
    const Date later = cleanupDate + hours(1);
    const Date earlier = cleanupDate - hours(1);
    const struct {
        const char* what;
        std::optional<RestoreStatus> read;
        bool restored;
        std::vector<MoveRecord> moves;
        RestoreStatus status;
        bool movedOn;
    } cases[] = {
        {"as read", RestoreStatus::restorable, false, {}, RestoreStatus::restorable, false},
        {"not read, put back", std::nullopt, true, {}, RestoreStatus::restored, false},
        {"not read", std::nullopt, false, {}, RestoreStatus::missingFromTrash, false},
        {"gone, then moved",
         RestoreStatus::missingFromTrash,
         false,
         {moveOf(later, false, false)},
         RestoreStatus::putBackElsewhere,
         true},
        {"no longer there, then moved from its place",
         RestoreStatus::noLongerInTrash,
         false,
         {moveOf(later, false, true)},
         RestoreStatus::putBackElsewhere,
         true},
        {"gone, a move undone",
         RestoreStatus::missingFromTrash,
         false,
         {moveOf(later, true, false)},
         RestoreStatus::missingFromTrash,
         false},
        {"gone, a move before the cleanup",
         RestoreStatus::missingFromTrash,
         false,
         {moveOf(earlier, false, false)},
         RestoreStatus::missingFromTrash,
         false},
        {"in the Trash, a move",
         RestoreStatus::restorable,
         false,
         {moveOf(later, false, false)},
         RestoreStatus::restorable,
         false},
    };
    for (const auto& each : cases) {
        HistoryRecord shown = record;
        shown.restored = each.restored;
        const auto sessions = sessionsOf({{shown}});
        // Without a reading, the empty RecordStatuses leaves the status to the record's restored
        // flag.
        const HistoryRows rows(sessions,
                               each.read ? RecordStatuses({shown}, {*each.read}) : RecordStatuses(),
                               each.moves);
        EXPECT_EQ(rows.status(shown), each.status) << each.what;
        ASSERT_EQ(rows.movedOn(shown) != nullptr, each.movedOn) << each.what;
        if (each.movedOn) {
            EXPECT_EQ(*rows.movedOn(shown), "/sorted/photo") << each.what;
        }
        // With a single record, every item is put back exactly when that record's status counts as
        // put back.
        EXPECT_EQ(rows.allPutBack(), isPutBack(each.status)) << each.what;
    }
    // Rows with no sessions never count as all put back.
    EXPECT_FALSE(HistoryRows().allPutBack());
}

}  // namespace
}  // namespace tandor
