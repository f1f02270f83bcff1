/*
 * Checks when a sorting folder falls due and how its fate and the folder itself are written to and
 * read from JSON. The helpers `at` and `folderWith` build times and folders that differ only in
 * fate and creation time. The due-date tests pin one zone with `TimeZone`, so local calendar days
 * are fixed. The coding tests compare exact JSON text and round trips.
 */
#include <gtest/gtest.h>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorReview/SortingFolder.hpp"
#include "TestSupport/TimeZone.hpp"

namespace tandor {
namespace {

using namespace std::chrono_literals;
using testing::TimeZone;

// Dereferences the parse result unchecked, so every literal passed in must be a valid ISO 8601
// time.
Date at(const char* iso) {
    return *parseISO8601(iso);
}

// Only the fate and creation time vary; the id is fresh each call, and the last field is always
// empty.
SortingFolder folderWith(SortingFate fate, Date createdAt) {
    return {UUID::random(), "Later",     "/home/u/Tandor/Later", true, std::move(fate),
            createdAt,      std::nullopt};
}

// Neither keep nor moveTo yields a due date, so even five years on there are no days left and
// nothing is due.
TEST(SortingFolder, OnlyPileAfterHasADueDate) {
    for (const auto& fate : {SortingFate::keep(), SortingFate::moveTo("/home/u/Archive")}) {
        const auto folder = folderWith(fate, at("2025-01-01T10:00:00Z"));
        EXPECT_FALSE(folder.dueDate());
        EXPECT_FALSE(folder.daysLeft(at("2030-01-01T00:00:00Z")));
        EXPECT_FALSE(folder.isDue(at("2030-01-01T00:00:00Z")));
    }
}

// UTC has no clock changes, so seven days after 10:00 on Jan 1 is exactly 10:00 on Jan 8, and
// isDue turns true at that second.
TEST(SortingFolder, FallsDueAtTheSameTimeOfDayAndCountsPartDaysAsWhole) {
    const TimeZone utc("UTC0");
    const auto folder = folderWith(SortingFate::pileAfter(7), at("2025-01-01T10:00:00Z"));
    const Date due = at("2025-01-08T10:00:00Z");
    EXPECT_EQ(folder.dueDate(), due);
    EXPECT_FALSE(folder.isDue(due - 1s));
    EXPECT_TRUE(folder.isDue(due));

    // Pairs of time before due and expected days: part days round up (1s gives 1, 86401s gives 2,
    // 36h gives 2), while at or past due gives 0.
    const std::vector<std::pair<std::chrono::seconds, std::int64_t>> daysLeft = {
        {-1h, 0}, {0s, 0}, {1s, 1}, {86400s, 1}, {86401s, 2}, {36h, 2}, {7 * 24h, 7}};
    for (const auto& [toGo, days] : daysLeft) {
        EXPECT_EQ(folder.daysLeft(due - toGo), days) << toGo.count();
    }

    // A zero-day pile is already due at creation, with no days left.
    const auto now = folderWith(SortingFate::pileAfter(0), at("2025-01-01T10:00:00Z"));
    EXPECT_TRUE(now.isDue(now.createdAt));
    EXPECT_EQ(now.daysLeft(now.createdAt), 0);
}

// Days are counted on the local calendar. Jan 31 plus 30 days is Mar 2 in 2025 but Mar 1 in leap
// 2024, both at 10:00 local (09:00Z).
TEST(SortingFolder, AddsCalendarDaysInTheLocalZone) {
    const TimeZone rome("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(folderWith(SortingFate::pileAfter(30), at("2025-01-31T09:00:00Z")).dueDate(),
              at("2025-03-02T09:00:00Z"));
    EXPECT_EQ(folderWith(SortingFate::pileAfter(30), at("2024-01-31T09:00:00Z")).dueDate(),
              at("2024-03-01T09:00:00Z"));
    // 10:00 local on both sides of the spring change: a day of 23 hours.
    EXPECT_EQ(folderWith(SortingFate::pileAfter(1), at("2025-03-29T09:00:00Z")).dueDate(),
              at("2025-03-30T08:00:00Z"));
    // Counts too large in either direction for the clock give no due date at all.
    for (const std::int64_t beyondTheClock : {std::int64_t{200'000}, INT64_MAX, -INT64_MAX}) {
        EXPECT_FALSE(folderWith(SortingFate::pileAfter(beyondTheClock), at("2025-01-01T00:00:00Z"))
                         .dueDate());
    }
}

// keep writes an empty object, moveTo puts its path under "_0" and pileAfter its count under
// "days"; each case, negative days included, reads back equal.
TEST(SortingFate, WritesOneKeyNamedAfterTheCase) {
    EXPECT_EQ(nlohmann::json(SortingFate::keep()).dump(), R"({"keep":{}})");
    EXPECT_EQ(nlohmann::json(SortingFate::moveTo("/a/b")).dump(), R"({"moveTo":{"_0":"/a/b"}})");
    EXPECT_EQ(nlohmann::json(SortingFate::pileAfter(30)).dump(), R"({"pileAfter":{"days":30}})");
    for (const auto& fate :
         {SortingFate::keep(), SortingFate::moveTo("/caf\xE9"), SortingFate::pileAfter(-3)}) {
        EXPECT_EQ(nlohmann::json(fate).get<SortingFate>(), fate);
    }
}

// Unknown keys beside one known case are ignored, but no known case, or two, fails with the
// key-count message.
TEST(SortingFate, DecodesExactlyOneKnownCase) {
    EXPECT_EQ(nlohmann::json::parse(R"({"keep": {"x": 1}, "other": 2})").get<SortingFate>(),
              SortingFate::keep());
    for (const char* text : {"{}", R"({"other": {}})", R"({"keep": {}, "moveTo": {"_0": "/a"}})"}) {
        try {
            nlohmann::json::parse(text).get<SortingFate>();
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
    // Payloads of the wrong shape, such as a missing or string path, days that are a string or
    // fractional, or an array root, still throw DecodingError.
    for (const char* text :
         {R"({"moveTo": {}})", R"({"moveTo": "/a"})", R"({"pileAfter": {"days": "3"}})",
          R"({"pileAfter": {"days": 1.5}})", "[]"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<SortingFate>(), DecodingError) << text;
    }
}

TEST(SortingFolder, RoundTripsAndRequiresAllSixKeys) {
    SortingFolder folder = folderWith(SortingFate::pileAfter(3), at("2025-01-01T10:00:00Z"));
    folder.path = "/home/u/caf\xE9";
    const nlohmann::json json = folder;
    EXPECT_EQ(json.get<SortingFolder>(), folder);
    EXPECT_EQ(json.at("id").get<std::string>(), folder.id.string());
    // Each of the six keys is required; dropping any one makes decoding throw.
    for (const auto& key : {"id", "name", "path", "isTemporary", "fate", "createdAt"}) {
        nlohmann::json missing = json;
        missing.erase(key);
        EXPECT_THROW(missing.get<SortingFolder>(), DecodingError) << key;
    }
    // Equality compares the name as well.
    SortingFolder renamed = folder;
    renamed.name = "Other";
    EXPECT_NE(renamed, folder);
}

}  // namespace
}  // namespace tandor
