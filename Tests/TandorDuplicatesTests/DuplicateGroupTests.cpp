/*
 * Checks how DuplicateGroup picks a keeper among identical files, orders its files, switches
 * keeper on request, counts the bytes clones can free, gathers many groups into one suggestion,
 * and round-trips through JSON. Each group is built from an id, a logical size, files made by the
 * fixture's file helper, and a list of downloads folders. Ranking happens in the constructor, so
 * keeperPath, keeperReason, files and extraCopies all read that one result.
 */
#include <gtest/gtest.h>

#include "DuplicateFixtures.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorDuplicates/DuplicateGroup.hpp"

namespace tandor {
namespace {

using testing::file;
using testing::year;

// Two files handed to the group in this order, the path it must keep, and the reason text it must
// give for keeping it.
struct ReasonCase {
    DuplicateFile first;
    DuplicateFile second;
    const char* keeper;
    const char* reason;
};

// The cases run from the strongest rule to the weakest. The first case shows that being outside
// Downloads outweighs age: the 2022 copy is kept over the 2020 one. The eighth case shows the
// shortest-path rule is not a character count: the kept path has more characters, yet the reason
// is a tie, and the pair is settled by plain byte order.
TEST(DuplicateGroup, KeeperAndReasonComeFromTheRunnerUp) {
    const ReasonCase cases[] = {
        {file("/Users/ann/Downloads/a.zip", year(2020)),
         file("/Users/ann/Documents/a.zip", year(2022)), "/Users/ann/Documents/a.zip",
         "Keeps the copy outside Downloads"},
        {file("/tmp/Downloads/a.txt"), file("/tmp/a.txt"), "/tmp/a.txt",
         "Keeps the copy outside Downloads"},
        {file("/private/tmp/a.txt"), file("/Users/ann/a.txt"), "/Users/ann/a.txt",
         "Keeps the copy outside temporary folders"},
        {file("/x/Report copy.pdf", year(2020)), file("/x/Report.pdf", year(2020)), "/x/Report.pdf",
         "Keeps the copy that is not named like a copy"},
        {file("/a/f", year(2021)), file("/b/f", year(2019)), "/b/f", "Keeps the oldest copy"},
        {file("/b/f", year(2019)), file("/a/f"), "/b/f", "Keeps the copy whose date is known"},
        {file("/home/u/Documents/scans/a.pdf", year(2019)),
         file("/home/u/scans-backup/a.pdf", year(2019)), "/home/u/scans-backup/a.pdf",
         "Keeps the copy with the shortest path"},
        // Only the path text tells these apart, and it says nothing of the
        // copies: the longer path comes first here ('-' sorts before '/').
        {file("/home/u/scans/a.pdf", year(2019)), file("/home/u/scans-backup/a.pdf", year(2019)),
         "/home/u/scans-backup/a.pdf", "Nothing sets these copies apart; keeps one"},
        {file("/b/f"), file("/a/f"), "/a/f", "Nothing sets these copies apart; keeps one"},
    };
    for (const auto& c : cases) {
        // An empty downloads list still lets a folder named Downloads count, as in
        // /Users/ann/Downloads and /tmp/Downloads.
        const DuplicateGroup group("id", 10, {c.first, c.second}, {});
        EXPECT_EQ(group.keeperPath(), c.keeper) << c.reason;
        EXPECT_EQ(group.keeperReason(), c.reason) << c.keeper;
        // Whatever order the two files arrive in, the keeper ends up first in files().
        EXPECT_EQ(group.files().front().path, c.keeper);
    }
}

// Scaricati counts as a downloads folder only because the caller lists it. Without the list, age
// decides, and the 2020 copy in Scaricati is kept.
TEST(DuplicateGroup, TheCopyInALocalisedDownloadsFolderGoesFirst) {
    const std::vector<DuplicateFile> files{file("/home/u/Scaricati/a.zip", year(2020)),
                                           file("/home/u/Documenti/a.zip", year(2022))};
    const std::vector<std::string> downloadsFolders{"/home/u/Scaricati", "/home/u/Downloads"};
    const DuplicateGroup group("id", 10, files, downloadsFolders);
    EXPECT_EQ(group.keeperPath(), "/home/u/Documenti/a.zip");
    EXPECT_EQ(group.keeperReason(), "Keeps the copy outside Downloads");
    EXPECT_EQ(DuplicateGroup("id", 10, files, {}).keeperPath(), "/home/u/Scaricati/a.zip");
}

// A lone file is the group's keeper, has no extra copies and frees nothing.
TEST(DuplicateGroup, SingleFileIsItsOwnKeeper) {
    const DuplicateGroup group("id", 10, {file("/a/f")}, {});
    EXPECT_EQ(group.keeperReason(), "Only copy");
    EXPECT_TRUE(group.extraCopies().empty());
    EXPECT_EQ(group.reclaimableBytes(), 0);
}

// keeping moves only the keeper and its reason. files() keeps the ranked order, so /a/f stays
// first and becomes the only extra copy.
TEST(DuplicateGroup, KeepingAnotherCopyKeepsTheOrder) {
    const DuplicateGroup group("id", 10, {file("/a/f", year(2019)), file("/b/f", year(2020))}, {});
    const auto chosen = group.keeping("/b/f");
    EXPECT_EQ(chosen.keeper().path, "/b/f");
    EXPECT_EQ(chosen.keeperReason(), "You chose this copy");
    EXPECT_EQ(chosen.files(), group.files());
    ASSERT_EQ(chosen.extraCopies().size(), 1U);
    EXPECT_EQ(chosen.extraCopies().front().path, "/a/f");
    // Choosing the current keeper, or a path not in the group, gives back a group equal to the
    // original, with its reason unchanged.
    EXPECT_EQ(group.keeping("/a/f"), group);
    EXPECT_EQ(group.keeping("/elsewhere"), group);
}

// leavesACopy is false only when the given paths cover every file of the group; an empty set or a
// partial set leaves one.
TEST(DuplicateGroup, LeavesACopy) {
    const DuplicateGroup group("id", 10, {file("/a/f"), file("/b/f"), file("/c/f")}, {});
    EXPECT_TRUE(group.leavesACopy({}));
    EXPECT_FALSE(group.leavesACopy({"/a/f", "/b/f", "/c/f"}));
    EXPECT_TRUE(group.leavesACopy({"/b/f", "/c/f"}));
}

// CloneInfo here is {clone id, private size}. The four cases fit the private size clamped to
// 0..size: 0 gives 0, 20,000 gives 8,192, -5 gives 0, and a file without clone info frees its full
// 8,192.
TEST(DuplicateGroup, ClonesFreeOnlyWhatTheyDoNotShare) {
    EXPECT_EQ(file("/a", {}, 8'192, CloneInfo{1, 0}).reclaimableBytes(), 0);
    EXPECT_EQ(file("/a", {}, 8'192, CloneInfo{1, 20'000}).reclaimableBytes(), 8'192);
    EXPECT_EQ(file("/a", {}, 8'192, CloneInfo{1, -5}).reclaimableBytes(), 0);
    EXPECT_EQ(file("/a", {}, 8'192).reclaimableBytes(), 8'192);
}

// The group's logical size, clone info for the keeper (/a/f, 2019) and for the extra copy (/b/f,
// 2020), and whether the group is expected to share all its space.
struct SharingCase {
    std::int64_t logicalSize;
    std::optional<CloneInfo> keeperClone;
    std::optional<CloneInfo> extraClone;
    bool shares;
};

// Only the group's logical size changes the limit; both files report 2,000,000 bytes. With
// 1,000,000 bytes, 9,999 private bytes still count as shared and 10,000 do not. With 100,000
// bytes, 4,095 still count and 4,096 do not, though 1 % would be just 1,000. A missing clone on
// either side never shares.
TEST(DuplicateGroup, SharesAllSpace) {
    const SharingCase cases[] = {
        {1'000'000, CloneInfo{7, 1'000'000}, CloneInfo{7, 1'000'000}, true},
        {1'000'000, CloneInfo{7, 0}, CloneInfo{8, 9'999}, true},
        {1'000'000, CloneInfo{7, 0}, CloneInfo{8, 10'000}, false},
        {100'000, CloneInfo{7, 0}, CloneInfo{8, 4'095}, true},
        {100'000, CloneInfo{7, 0}, CloneInfo{8, 4'096}, false},
        {1'000'000, std::nullopt, CloneInfo{8, 0}, false},
        {1'000'000, CloneInfo{7, 0}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const DuplicateGroup group("id", c.logicalSize,
                                   {file("/a/f", year(2019), 2'000'000, c.keeperClone),
                                    file("/b/f", year(2020), 2'000'000, c.extraClone)},
                                   {});
        EXPECT_EQ(group.sharesAllSpace(), c.shares) << c.logicalSize;
    }
}

// In three, the keeper is /a/y (oldest), then /b/y, then the undated /c/y. The clones group frees
// nothing, so it adds no item and is not counted.
TEST(DuplicateGroup, SuggestionListsExtraCopiesGroupByGroup) {
    const DuplicateGroup two("2", 10,
                             {file("/a/x", year(2019), 100), file("/b/x", year(2020), 100)}, {});
    const DuplicateGroup three("3", 10,
                               {file("/a/y", year(2019), 50), file("/b/y", year(2020), 50),
                                file("/c/y", std::nullopt, 50, CloneInfo{9, 20})},
                               {});
    const DuplicateGroup clones(
        "c", 10, {file("/a/z", {}, 10, CloneInfo{4, 0}), file("/b/z", {}, 10, CloneInfo{4, 0})},
        {});
    // No groups, or only groups that free nothing, yield no suggestion at all.
    EXPECT_FALSE(DuplicateGroup::suggestion({}).has_value());
    EXPECT_FALSE(DuplicateGroup::suggestion({clones}).has_value());

    const auto plain = DuplicateGroup::suggestion({two, clones});
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->evidence.size(), 2U);

    // Items are the extra copies, group by group, with the keeper left out. The cloned /c/y is
    // listed at its 20 private bytes, not its 50. The first evidence line counts 2 groups, because
    // clones is skipped.
    const auto suggestion = DuplicateGroup::suggestion({two, clones, three});
    ASSERT_TRUE(suggestion.has_value());
    EXPECT_EQ(suggestion->id, "duplicates");
    EXPECT_EQ(suggestion->category, StorageCategory::other);
    EXPECT_EQ(suggestion->safety, SafetyLevel::existsElsewhere);
    ASSERT_EQ(suggestion->items.size(), 3U);
    EXPECT_EQ(suggestion->items[0].path, "/b/x");
    EXPECT_EQ(suggestion->items[0].modificationDate, year(2020));
    EXPECT_EQ(suggestion->items[1].path, "/b/y");
    EXPECT_EQ(suggestion->items[2].path, "/c/y");
    EXPECT_EQ(suggestion->items[2].bytes, 20);
    ASSERT_EQ(suggestion->evidence.size(), 3U);
    EXPECT_EQ(suggestion->evidence[0].text,
              "2 groups of files with identical content (same size and SHA-256)");
}

// The stored keeper /b/f is undated, so ranking would pick /a/f. Equality after decoding shows the
// stored keeperPath and keeperReason are read back as they are, not ranked again. The path with a
// 0xff byte, the largest clone id and a negative private size also survive the round trip.
TEST(DuplicateGroup, JSONKeepsStoredFieldsWithoutRanking) {
    const auto chosen =
        DuplicateGroup("9:ab", 9,
                       {file("/a/\xff", year(2019), 4'096, CloneInfo{~0ULL, -1}), file("/b/f")}, {})
            .keeping("/b/f");
    const nlohmann::json value = chosen;
    // files[1] is /b/f, because keeping leaves the order alone. Its missing date and clone are
    // left out of the JSON, not written as null.
    EXPECT_FALSE(value["files"][1].contains("modificationDate"));
    EXPECT_FALSE(value["files"][1].contains("clone"));
    EXPECT_EQ(value.get<DuplicateGroup>(), chosen);

    // Every one of these five keys is required; dropping any of them fails decoding.
    for (const char* key : {"id", "logicalSize", "files", "keeperPath", "keeperReason"}) {
        auto broken = value;
        broken.erase(key);
        EXPECT_THROW(broken.get<DuplicateGroup>(), DecodingError) << key;
    }
    auto wrongType = value;
    // A negative clone id is the wrong type for an unsigned id and must be rejected.
    wrongType["files"][0]["clone"]["cloneID"] = -1;
    EXPECT_THROW(wrongType.get<DuplicateGroup>(), DecodingError);
    auto empty = value;
    // A group with no files is rejected on decoding.
    empty["files"] = nlohmann::json::array();
    EXPECT_THROW(empty.get<DuplicateGroup>(), DecodingError);
}

}  // namespace
}  // namespace tandor
