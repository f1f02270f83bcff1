/*
 * Checks how CleanupHistory groups history records into sessions. Also checks the byte and
 * put-back sums a session takes from per-record statuses, and the order in which status() makes
 * its file checks. restoreAll must go past failing, unknown and repeated ids, and sessions read
 * earlier must keep their records while the history changes. The grouping tests build records in
 * memory through recordAt and compare name lists from namesBySession. The other tests write real
 * files under a FixtureHome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_map>

#include "ReviewTestSupport.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::FixtureHome;
using testing::isThere;
using testing::writeFile;

// A fixed base date keeps every record date reproducible; recordAt adds its offset in seconds to
// it.
const Date start{std::chrono::seconds{1'750'000'000}};

// Each record gets /home/u/<name> as original path and /trash/<name> as trashed path, so
// namesBySession can cut the name back out by position.
HistoryRecord recordAt(int seconds, const std::string& name, std::int64_t bytes = 1) {
    return HistoryRecord("/home/u/" + name, "/trash/" + name, bytes, std::nullopt,
                         start + std::chrono::seconds{seconds});
}

std::vector<std::vector<std::string>> namesBySession(const std::vector<HistorySession>& sessions) {
    std::vector<std::vector<std::string>> names;
    for (const auto& session : sessions) {
        names.emplace_back();
        for (const auto& record : session.records) {
            // substr(8) drops the eight characters of "/home/u/" that recordAt put in front,
            // leaving the bare name.
            names.back().push_back(record.originalPath.substr(8));
        }
    }
    return names;
}

// Records are (seconds after start, name) pairs in input order; gap is in seconds; sessions lists
// the expected names session by session.
struct GroupingCase {
    std::vector<std::pair<int, std::string>> records;
    double gap;
    std::vector<std::vector<std::string>> sessions;
};

class HistorySessionGrouping : public ::testing::TestWithParam<GroupingCase> {};

// Sessions come newest first and records inside one oldest first, with ties in input order. A
// record joins when it is at most gap seconds from its neighbour, so a, b and c at 0, 50 and 100
// share a session although a and c are 100 apart.
TEST_P(HistorySessionGrouping, ChainsNeighboursWithinTheGapNewestFirst) {
    std::vector<HistoryRecord> records;
    for (const auto& [seconds, name] : GetParam().records) {
        records.push_back(recordAt(seconds, name));
    }
    EXPECT_EQ(namesBySession(CleanupHistory::sessions(records, GetParam().gap)),
              GetParam().sessions);
}

// A gap of exactly 60 chains but 61 splits. With a NaN gap no distance is within it, so two
// records at the same second split, and the later one in input is listed first.
INSTANTIATE_TEST_SUITE_P(
    Gaps, HistorySessionGrouping,
    ::testing::Values(
        GroupingCase{{}, 60, {}},
        GroupingCase{{{0, "a"}, {50, "b"}, {100, "c"}, {200, "d"}}, 60, {{"d"}, {"a", "b", "c"}}},
        GroupingCase{{{0, "a"}, {60, "b"}}, 60, {{"a", "b"}}},
        GroupingCase{{{0, "a"}, {61, "b"}}, 60, {{"b"}, {"a"}}},
        GroupingCase{{{200, "d"}, {0, "a"}, {5, "x"}, {5, "y"}}, 60, {{"d"}, {"a", "x", "y"}}},
        GroupingCase{{{5, "y"}, {5, "x"}}, 60, {{"y", "x"}}},
        GroupingCase{
            {{0, "a"}, {0, "b"}}, std::numeric_limits<double>::quiet_NaN(), {{"b"}, {"a"}}}));

// The sums follow what the statuses say of each record, not the record's own
// flag: another program puts items back without telling the history.
TEST(HistorySession, CountsWhatTheStatusesSayIsInTheTrashAndPutBack) {
    // Sizes 1, 2, 4, 8, 16, 32 go to the statuses in this order, so each sum shows which ones it
    // took: 1 + 8 means restorable and originalPathTaken count as in the Trash; restored and
    // putBackElsewhere are the two put back.
    const std::vector<RestoreStatus> statuses{
        RestoreStatus::restorable,       RestoreStatus::restored,
        RestoreStatus::missingFromTrash, RestoreStatus::originalPathTaken,
        RestoreStatus::putBackElsewhere, RestoreStatus::noLongerInTrash};
    std::vector<HistoryRecord> records;
    std::unordered_map<UUID, RestoreStatus> statusOf;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        records.push_back(recordAt(int(i), "r" + std::to_string(i), std::int64_t{1} << i));
        statusOf.emplace(records.back().id, statuses[i]);
    }
    // All six records lie within five seconds, so they form one session whose id and date are the
    // first, oldest record's; totalBytes ignores statuses and adds all six to 63.
    const auto session = CleanupHistory::sessions(records, 60).front();
    const auto status = [&](const HistoryRecord& record) { return statusOf.at(record.id); };
    EXPECT_EQ(session.id(), records.front().id);
    EXPECT_EQ(session.date(), records.front().date);
    EXPECT_EQ(session.bytesInTrash(status), 1 + 8);
    EXPECT_EQ(session.putBackCount(status), 2u);
    EXPECT_EQ(session.totalBytes(), 63);
}

struct StatusCase {
    bool restored;
    bool inTrash;
    bool placeTaken;
    RestoreStatus expected;
};

// A set restored flag wins over any files, a missing trashed item wins over a taken original
// place, and only then is the taken place reported.
TEST(CleanupHistory, StatusFollowsTheOrderOfRestoresChecks) {
    for (const auto& c : {StatusCase{false, true, false, RestoreStatus::restorable},
                          StatusCase{true, true, true, RestoreStatus::restored},
                          StatusCase{false, false, false, RestoreStatus::missingFromTrash},
                          StatusCase{false, false, true, RestoreStatus::missingFromTrash},
                          StatusCase{false, true, true, RestoreStatus::originalPathTaken}}) {
        // A fresh home for each case keeps files written by one case out of the next.
        const FixtureHome home;
        HistoryRecord record(home / "a", home / "trash/a", 1, std::nullopt, start);
        record.restored = c.restored;
        if (c.inTrash) {
            writeFile(record.trashedPath, "x");
        }
        if (c.placeTaken) {
            writeFile(record.originalPath, "y");
        }
        EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).status(record), c.expected);
    }
}

TEST(CleanupHistory, RestoreAllGoesOnPastFailuresAndSkipsRepeats) {
    const FixtureHome home;
    CleanupHistory history(CleanupHistory::defaultURL());
    HistoryRecord back(home / "back", home / "trash/back", 5, std::nullopt, start);
    HistoryRecord gone(home / "gone", home / "trash/gone", 7, std::nullopt, start);
    HistoryRecord taken(home / "taken", home / "trash/taken", 9, std::nullopt, start);
    // Its parent folder dir is never made, yet the restore is expected to put the item there.
    HistoryRecord alsoBack(home / "dir/also", home / "trash/also", 11, std::nullopt, start);
    writeFile(back.trashedPath, "1");
    writeFile(taken.trashedPath, "2");
    writeFile(taken.originalPath, "new");
    writeFile(alsoBack.trashedPath, "3");
    history.append({back, gone, taken, alsoBack});

    // The random id and the second back.id add no entry to either list. gone and taken fail
    // without stopping the restore of alsoBack after them; 16 is 5 + 11.
    const auto result =
        history.restoreAll({back.id, gone.id, UUID::random(), taken.id, back.id, alsoBack.id});

    EXPECT_EQ(result.restored, (std::vector<HistoryRecord>{back, alsoBack}));
    EXPECT_EQ(result.restoredBytes(), 16);
    ASSERT_EQ(result.failed.size(), 2u);
    EXPECT_EQ(result.failed[0].record, gone);
    EXPECT_EQ(result.failed[0].error,
              "Cannot restore: the item is no longer in the Trash (" + gone.trashedPath + ").");
    EXPECT_EQ(result.failed[1].error,
              "Cannot restore: something already exists at " + taken.originalPath + ".");
    EXPECT_TRUE(isThere(back.originalPath));
    EXPECT_TRUE(isThere(alsoBack.originalPath));
    EXPECT_TRUE(history.restoreAll({}).restored.empty());
}

// A reading shares the history's records: what the history changes after it
// must go to a copy of the history's own, never into what was read.
TEST(CleanupHistory, AReadingKeepsWhatItReadWhileTheHistoryChanges) {
    const FixtureHome home;
    CleanupHistory history(CleanupHistory::defaultURL());
    HistoryRecord first(home / "first", home / "trash/first", 5, std::nullopt, start);
    HistoryRecord second(home / "second", home / "trash/second", 7, std::nullopt, start);
    writeFile(first.trashedPath, "1");
    writeFile(second.trashedPath, "2");
    history.append({first});
    // This reading is taken before any change, so its one record must still read as not restored
    // at the end.
    const auto before = history.sessions(60);

    history.restore(first.id);
    history.append({second});
    // Both records carry the same date, so they form one session in append order.
    const auto between = history.sessions(60);
    EXPECT_TRUE(history.restoreAll({second.id}).failed.empty());

    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before.front().records.size(), 1u);
    EXPECT_FALSE(before.front().records.front().restored);
    ASSERT_EQ(between.front().records.size(), 2u);
    EXPECT_TRUE(between.front().records[0].restored);
    EXPECT_FALSE(between.front().records[1].restored);
    EXPECT_TRUE(isThere(first.originalPath));
    EXPECT_TRUE(isThere(second.originalPath));
    // The history's own record of second shows the restore that between does not.
    EXPECT_EQ(history.records().back().restored, true);
}

}  // namespace
}  // namespace tandor
