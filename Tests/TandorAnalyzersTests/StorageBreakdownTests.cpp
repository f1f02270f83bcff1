/*
 * Checks StorageBreakdown::compute on small trees rooted at a fixed home folder, classified by a
 * FileClassifier built from that home. Each test builds a tree with the tree, folder and file
 * helpers, computes a breakdown, and inspects its per-kind totals, owners, largest items and
 * per-category sums. Together they pin down that the total matches the root's allocated size,
 * which owner each kind's bytes go to, how equal totals are ordered, and that owner and item
 * limits shorten the lists without changing byte totals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TandorAnalyzers/StorageBreakdown.hpp"
#include "TreeBuilding.hpp"

namespace tandor::storage_breakdown_tests {
namespace {

using namespace tandor::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Owner = StorageBreakdown::Owner;
using Item = StorageBreakdown::Item;
using CategoryTotal = StorageBreakdown::CategoryTotal;

// Serves as both the tree root and the classifier's home, so expected paths are built by appending
// to it.
const std::string home = "/home/ana";

// The defaults of 12 owners and 20 items are large enough for every list here; only the limits
// test passes smaller values.
StorageBreakdown compute(const FileNodePtr& root, std::size_t owners = 12, std::size_t items = 20) {
    return StorageBreakdown::compute(root, FileClassifier(HomePlaces(home)), owners, items);
}

// Returns a pointer into the breakdown's own kind list, so it is valid only while that breakdown
// lives; it is null when no bytes were recorded for the kind.
const StorageBreakdown::KindTotal* kindTotal(const StorageBreakdown& breakdown, FileKind kind) {
    for (const auto& total : breakdown.kinds()) {
        if (total.kind == kind) {
            return &total;
        }
    }
    return nullptr;
}

// Keeps the order of kinds(), which lets ElementsAre check ordering as well as membership.
std::vector<FileKind> kindsOf(const StorageBreakdown& breakdown) {
    std::vector<FileKind> kinds;
    for (const auto& total : breakdown.kinds()) {
        kinds.push_back(total.kind);
    }
    return kinds;
}

TEST(StorageBreakdownTest, EveryByteGoesToOneKindAndOwner) {
    const auto root = tree(
        home,
        {
            folder("Library",
                   {folder("Caches",
                           {
                               folder("com.apple.Safari", {file("photo.jpg", 40), file("db", 60)}),
                           })}),
            folderWithFolded("Documents", 7, {file("a.pdf", 10), file("empty.txt", 0)}),
            folder("code",
                   {folder("site",
                           {
                               file("package.json", 3),
                               file("logo.png", 5),
                               folderWithFolded("src", 4, {file("main.js", 6)}),
                               folder("node_modules", {file("x.js", 20)}),
                               folder("tools", {file("Cargo.toml", 2), file("lib.rs", 8)}),
                           })}),
        });
    const auto breakdown = compute(root);
    // The tree holds 165 bytes: 100 under Caches, 7 folded plus 10 in Documents, and 48 under
    // code.
    EXPECT_EQ(breakdown.totalBytes(), root->allocatedSize());

    // A recognised folder counts whole at its own path; nothing inside it counts elsewhere.
    EXPECT_EQ(kindTotal(breakdown, FileKind::appCaches)->largest,
              (std::vector<Item>{{home + "/Library/Caches/com.apple.Safari", 100, "Safari"}}));
    // The node_modules bytes are build output, owned by the project folder that holds them.
    EXPECT_EQ(kindTotal(breakdown, FileKind::buildFolders)->owners,
              (std::vector<Owner>{{"site", 20}}));

    // Loose bytes: top folder outside projects, the project inside; an inner
    // project owns its own bytes. Zero-byte files are recorded nowhere.
    EXPECT_EQ(kindTotal(breakdown, FileKind::other)->largest,
              (std::vector<Item>{{home + "/Documents", 7, "Documents"}}));
    EXPECT_EQ(kindTotal(breakdown, FileKind::documents)->largest,
              (std::vector<Item>{{home + "/Documents/a.pdf", 10, "Documents"}}));
    // Site's 13 is package.json 3, the 4 folded into src and main.js 6; Cargo.toml makes tools a
    // project of its own, so its 2 and 8 go to tools, not site.
    EXPECT_EQ(kindTotal(breakdown, FileKind::codeProjects)->owners,
              (std::vector<Owner>{{"site", 13}, {"tools", 10}}));
    // Logo.png sits inside the site project, yet a photo's owner is the top folder under home.
    EXPECT_EQ(kindTotal(breakdown, FileKind::photos)->owners, (std::vector<Owner>{{"code", 5}}));
}

// In a folder holding folders recognised on their own, such as an
// application's home holding its cache, everything else is the folder's:
// loose files of any kind and the bytes folded into it.
TEST(StorageBreakdownTest, AHomesCacheIsACacheAndTheRestItsApplications) {
    const auto revision = folderWithFolded("83", 3,
                                           {
                                               file("notes.txt", 4),
                                               folder(".cache", {file("blob", 50)}),
                                               folder(".config", {file("prefs", 6)}),
                                           });
    const auto root = tree(home, {folder("snap", {folder("spotify", {revision})})});
    const auto breakdown = compute(root);
    EXPECT_EQ(breakdown.totalBytes(), root->allocatedSize());
    // Only two kinds appear, because notes.txt, prefs and the folded bytes all go to the
    // application rather than to documents or other.
    ASSERT_THAT(kindsOf(breakdown), ElementsAre(FileKind::appCaches, FileKind::appData));
    EXPECT_EQ(kindTotal(breakdown, FileKind::appCaches)->largest,
              (std::vector<Item>{{home + "/snap/spotify/83/.cache", 50, "Spotify"}}));
    // The 13 is the 3 folded into the revision folder, notes.txt 4 and prefs 6; the 50 in .cache
    // is counted only as a cache.
    EXPECT_EQ(kindTotal(breakdown, FileKind::appData)->owners,
              (std::vector<Owner>{{"Spotify", 13}}));
}

TEST(StorageBreakdownTest, RootsWithoutFoldersOrBytes) {
    // A root that is itself a file still gets one kind and one item, and its owner is the folder
    // name under home.
    const auto single = compute(FileNode::make(home + "/Movies/clip.mov", std::nullopt, false, 9, 9,
                                               0, std::nullopt, std::nullopt, {}));
    ASSERT_EQ(single.kinds().size(), 1U);
    EXPECT_EQ(single.kinds()[0].kind, FileKind::videos);
    EXPECT_EQ(single.kinds()[0].owners, (std::vector<Owner>{{"Movies", 9}}));
    EXPECT_EQ(single.kinds()[0].largest.size(), 1U);

    // A tree whose only file has zero bytes yields no kinds, no categories and a total of 0.
    const auto empty = compute(tree(home, {folder("Empty", {file("zero", 0)})}));
    EXPECT_THAT(empty.kinds(), IsEmpty());
    EXPECT_THAT(empty.categories(), IsEmpty());
    EXPECT_EQ(empty.totalBytes(), 0);
}

TEST(StorageBreakdownTest, EqualTotalsFollowRawValueNameAndWalkOrder) {
    const auto root = tree(home, {
                                     folder("Documents", {file("song.mp3", 10), file("b.zip", 5)}),
                                     folder("Desktop", {file("a.zip", 5), file("sheet.csv", 10)}),
                                 });
    const auto breakdown = compute(root);
    // Archives, audio and documents each total 10, so their order here comes from the kind's raw
    // value alone.
    EXPECT_THAT(kindsOf(breakdown),
                ElementsAre(FileKind::archives, FileKind::audio, FileKind::documents));
    const auto* archives = kindTotal(breakdown, FileKind::archives);
    // Both archive owners hold 5, so the order falls to their names and Desktop comes first.
    EXPECT_EQ(archives->owners, (std::vector<Owner>{{"Desktop", 5}, {"Documents", 5}}));
    // The two zip files tie at 5; b.zip leads because Documents is walked before Desktop.
    EXPECT_EQ(archives->largest[0].path, home + "/Documents/b.zip");

    // Archives count under downloads, audio under media and the csv under other, 10 each.
    EXPECT_EQ(breakdown.categories(), (std::vector<CategoryTotal>{{StorageCategory::downloads, 10},
                                                                  {StorageCategory::media, 10},
                                                                  {StorageCategory::other, 10}}));
    // Kinds filtered by a category with no bytes come back empty rather than failing.
    EXPECT_THAT(breakdown.kinds(StorageCategory::games), IsEmpty());
    EXPECT_EQ(breakdown.kinds(StorageCategory::downloads).size(), 1U);
}

TEST(StorageBreakdownTest, CategoriesSumTheirKinds) {
    const auto root = tree(
        home,
        {
            folder("Pictures", {file("a.jpg", 4), file("b.mov", 6)}),
            folder("Applications", {folder("Editor.app", {file("bin", 10)})}),
            folder("Library", {folder("Caches", {folder("com.example.Viewer", {file("c", 10)})})}),
        });
    // Media's 10 adds the 4-byte photo to the 6-byte video, showing that a category sums across
    // its kinds.
    EXPECT_EQ(compute(root).categories(),
              (std::vector<CategoryTotal>{{StorageCategory::apps, 10},
                                          {StorageCategory::caches, 10},
                                          {StorageCategory::media, 10}}));
}

TEST(StorageBreakdownTest, LimitsCutOwnersAndItemsButNotTotals) {
    std::vector<Entry> files;
    for (int i = 0; i < 250; ++i) {
        // Sizes 1...250 in a scrambled order, so pruning must keep the largest.
        const int size = (i * 97) % 250 + 1;
        files.push_back(file("f" + std::to_string(i) + ".pdf", size));
    }
    const auto root =
        tree(home, {folder("Documents", files), folder("Desktop", {file("x.pdf", 1)})});

    const auto limited = compute(root, 0, 20);
    const auto* documents = kindTotal(limited, FileKind::documents);
    // 250*251/2 = 31375 from Documents plus x.pdf's 1 gives 31376, unaffected by the zero owner
    // limit.
    EXPECT_EQ(documents->bytes, 250 * 251 / 2 + 1);
    EXPECT_THAT(documents->owners, IsEmpty());
    ASSERT_EQ(documents->largest.size(), 20U);
    for (std::size_t i = 0; i < 20; ++i) {
        // The 20 kept items run down from 250 to 231 in descending order.
        EXPECT_EQ(documents->largest[i].bytes, 250 - static_cast<std::int64_t>(i));
    }

    // With one owner allowed, Desktop's single byte is dropped and Documents keeps its full 31375,
    // even though the item limit is 0.
    EXPECT_EQ(kindTotal(compute(root, 1, 0), FileKind::documents)->owners,
              (std::vector<Owner>{{"Documents", 250 * 251 / 2}}));
}

}  // namespace
}  // namespace tandor::storage_breakdown_tests
