/*
 * Exercises FileNode, a tree of files and folders built with FileNode::make, where each node
 * carries sizes and a file count. A folder's totals are the sums over its children plus whatever
 * it has absorbed, and a sum that would pass the int64 maximum stops there. Lookups go by name:
 * the last path component or a given name, nodeAt by path, childrenBySize, and a pre-order
 * forEach. The calls without and adding return new trees that share the subtrees they don't touch
 * and leave the original as it was, while relocated rewrites paths in a copy. toJSON and fromJSON
 * round-trip a tree, and fromJSON throws DecodingError on malformed input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TandorCore/FileNode.hpp"
#include "TandorCore/JSONDecoding.hpp"

namespace tandor {
namespace {

using std::chrono::seconds;

// Builds a plain file with no given name, no dates and no children. Its logical and shared sizes
// default to 0.
FileNodePtr file(const std::string& path, std::int64_t allocated, std::int64_t logical = 0,
                 std::int64_t shared = 0) {
    return FileNode::make(path, std::nullopt, false, allocated, logical, shared, std::nullopt,
                          std::nullopt, {});
}

// The 999 sizes passed here are never seen: the test below shows that an empty folder reports 0
// and a full one reports the sums of its children.
FileNodePtr folder(const std::string& path, std::vector<FileNodePtr> children = {}) {
    return FileNode::make(path, std::nullopt, true, 999, 999, 999, std::nullopt, std::nullopt,
                          std::move(children));
}

std::vector<std::string> names(const std::vector<FileNodePtr>& nodes) {
    std::vector<std::string> result;
    for (const auto& node : nodes) {
        result.push_back(node->name());
    }
    return result;
}

TEST(FileNode, FolderTotalsAreTheSumsOfWhatItHolds) {
    auto empty = folder("/r/empty");
    EXPECT_EQ(empty->allocatedSize(), 0);
    EXPECT_EQ(empty->logicalSize(), 0);
    EXPECT_EQ(empty->sharedCloneSize(), 0);
    EXPECT_EQ(empty->fileCount(), 0);

    auto a = file("/r/a", 4096, 100, 0);
    EXPECT_EQ(a->fileCount(), 1);
    EXPECT_EQ(a->allocatedSize(), 4096);
    EXPECT_EQ(a->logicalSize(), 100);

    auto root = folder("/r", {a, file("/r/b", 10, 5, 3)});
    // 4096 + 10 = 4106 allocated, 100 + 5 = 105 logical, and 0 + 3 = 3 shared.
    EXPECT_EQ(root->allocatedSize(), 4106);
    EXPECT_EQ(root->logicalSize(), 105);
    EXPECT_EQ(root->sharedCloneSize(), 3);
    EXPECT_EQ(root->fileCount(), 2);

    auto absorbed = folder("/r/gone", {file("/r/gone/x", 7)});
    // absorb adds the other folder's totals (7 bytes and 1 file) but not its children. That makes
    // 4113 bytes and 3 files, while root still has only 2 children.
    root->absorb(*absorbed);
    EXPECT_EQ(root->allocatedSize(), 4113);
    EXPECT_EQ(root->fileCount(), 3);
    EXPECT_EQ(root->children().size(), 2u);

    root->append(empty);
    EXPECT_EQ(root->children().size(), 3u);
    // Appending the empty folder adds a child worth 0. Recomputing from the children alone gives
    // 4106 + 0 bytes and 2 + 0 files.
    root->recomputeTotals();  // forgets what was absorbed
    EXPECT_EQ(root->allocatedSize(), 4106);
    EXPECT_EQ(root->fileCount(), 2);
}

TEST(FileNode, SumsStopAtTheEndOfTheRange) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // max + 1 would overflow int64, so the sum stays at max.
    auto root = folder("/r", {file("/r/a", max), file("/r/b", 1)});
    EXPECT_EQ(root->allocatedSize(), max);
}

TEST(FileNode, NamesComeFromTheLastComponent) {
    // A trailing slash is dropped, so "/a/b/" gives "b". The root "/" keeps "/" as its name, and a
    // given name beats the path.
    EXPECT_EQ(file("/a/b/", 0)->name(), "b");
    EXPECT_EQ(file("/", 0)->name(), "/");
    EXPECT_EQ(FileNode::make("/a/b", "Shown", false, 0, 0, 0, {}, {}, {})->name(), "Shown");
}

TEST(FileNode, ReclaimableSizeNeverGoesBelowZero) {
    // 100 less 150 would be -50, which clamps to 0. 100 less 30 gives 70.
    EXPECT_EQ(file("/a", 100, 100, 150)->reclaimableSize(), 0);
    EXPECT_EQ(file("/a", 100, 100, 30)->reclaimableSize(), 70);
}

TEST(FileNode, ChildrenBySizeIsAStableLargestFirstSort) {
    auto root = folder("/r", {file("/r/a", 5), file("/r/b", 9), file("/r/c", 5), file("/r/d", 9)});
    // Largest allocated size comes first, and ties keep their order: b and d (9) come before a and
    // c (5). children() itself stays in insertion order.
    EXPECT_EQ(names(root->childrenBySize()), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(names(root->children()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(FileNode, ForEachVisitsPreOrderAndStopsAtAThrow) {
    auto root = folder("/r", {folder("/r/a", {file("/r/a/x", 1)}), file("/r/b", 1)});
    std::vector<std::string> visited;
    // Each node is visited before its children, and the children are visited in order.
    root->forEach([&](const FileNodePtr& node) { visited.push_back(node->name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"r", "a", "x", "b"}));

    int count = 0;
    // The third visit throws. The exception leaves forEach, and no later node is visited, so count
    // stays at 3.
    EXPECT_THROW(root->forEach([&](const FileNodePtr&) {
        if (++count == 3) {
            throw std::runtime_error("stop");
        }
    }),
                 std::runtime_error);
    EXPECT_EQ(count, 3);
}

TEST(FileNode, NodeAtDescendsByNameWithinTheSubtree) {
    auto b = file("/Users/x/a/b", 1);
    auto a = folder("/Users/x/a", {b});
    auto root = folder("/Users/x", {a});
    // A trailing slash, "." and doubled slashes are ignored. "/Users/xy" shares a text prefix but
    // isn't under "/Users/x". Missing names, paths outside the subtree, empty paths and relative
    // paths all give nullptr.
    const std::pair<const char*, FileNodePtr> cases[] = {
        {"/Users/x", root},        {"/Users/x/", root},    {"/Users/x/./a//", a},
        {"/Users/x/a/b", b},       {"/Users/xy", nullptr}, {"/Users/x/a/c", nullptr},
        {"/Users/x/z/b", nullptr}, {"/Other", nullptr},    {"", nullptr},
        {"relative/a", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(root->nodeAt(path), expected) << path;
    }

    // Under a root of "/", the child path is "/a", not "//a".
    auto top = folder("/", {folder("/a")});
    EXPECT_EQ(top->nodeAt("/a"), top->children()[0]);
}

TEST(FileNode, NodeAtMatchesGivenNames) {
    // Lookup matches the given name "Shown", so the on-disk name no longer finds the node.
    auto renamed = FileNode::make("/r/on-disk", "Shown", false, 1, 1, 0, {}, {}, {});
    auto root = folder("/r", {renamed});
    EXPECT_EQ(root->nodeAt("/r/Shown"), renamed);
    EXPECT_EQ(root->nodeAt("/r/on-disk"), nullptr);
}

// /r holds a (x, y) and c; a also holds 5 bytes folded in without a node.
TEST(FileNode, WithoutCountsTheGoneNodesOutOfTheirFoldersAndLeavesTheTreeAsItIs) {
    // The root totals 132 allocated (100 + 20 + 5 + 7), 115 logical (90 + 20 + 5 + 0), 10 shared
    // and 4 files. Taking out x leaves 32, 25, 0 and 3. Inside a, 20 + 5 = 25 remain.
    auto x = file("/r/a/x", 100, 90, 10);
    auto y = file("/r/a/y", 20, 20, 0);
    auto a = folder("/r/a", {x, y});
    a->absorbFile(5, 5, 0);
    auto c = folder("/r/c", {file("/r/c/z", 7)});
    auto root = folder("/r", {a, c});

    // Paths that aren't in the tree, or that lie outside it, are simply ignored.
    auto pruned = root->without({"/r/a/x", "/r/elsewhere", "/other/x"});
    ASSERT_NE(pruned, root);
    EXPECT_EQ(pruned->allocatedSize(), 32);
    EXPECT_EQ(pruned->logicalSize(), 25);
    EXPECT_EQ(pruned->sharedCloneSize(), 0);
    EXPECT_EQ(pruned->fileCount(), 3);
    const auto prunedA = pruned->nodeAt("/r/a");
    ASSERT_NE(prunedA, nullptr);
    EXPECT_EQ(names(prunedA->children()), std::vector<std::string>{"y"});
    EXPECT_EQ(prunedA->allocatedSize(), 25);
    EXPECT_EQ(prunedA->children()[0], y);
    EXPECT_EQ(pruned->nodeAt("/r/c"), c) << "an untouched folder is shared";

    // The original tree keeps all its totals and nodes.
    EXPECT_EQ(root->allocatedSize(), 132);
    EXPECT_EQ(root->fileCount(), 4);
    EXPECT_EQ(a->children().size(), 2U);
    EXPECT_EQ(root->nodeAt("/r/a/x"), x);

    // Without c the total is 132 - 7 = 125. Removing a together with its own child y counts y only
    // once and leaves z as the one file. An empty set returns the same root, and removing the root
    // itself gives nullptr.
    EXPECT_EQ(root->without({"/r/c"})->allocatedSize(), 125);
    EXPECT_EQ(root->without({"/r/a", "/r/a/y"})->fileCount(), 1);
    EXPECT_EQ(root->without({}), root);
    EXPECT_EQ(root->without({"/r"}), nullptr);
    auto top = folder("/", {file("/f", 3), folder("/d", {file("/d/g", 4)})});
    // From 3 + 4 = 7 bytes under "/", taking out /f leaves 4.
    EXPECT_EQ(top->without({"/f"})->allocatedSize(), 4);
}

// An item moved within the tree: gone from its old place, counted at its new
// one, into a folder that exists and one that does not yet.
TEST(FileNode, AddingARelocatedNodeCountsItAtItsNewPlaceOnly) {
    auto x = file("/r/a/x", 100, 90, 10);
    auto a = folder("/r/a", {x, folder("/r/a/s", {file("/r/a/s/t", 3)})});
    auto c = folder("/r/c", {file("/r/c/z", 7)});
    auto root = folder("/r", {a, c});

    // relocated copies the subtree with every path moved under the new one. The totals stay the
    // same, and a keeps its old paths.
    const auto moved = a->relocated("/r/c/a");
    EXPECT_EQ(moved->nodeAt("/r/c/a/s/t")->path(), "/r/c/a/s/t");
    EXPECT_EQ(moved->allocatedSize(), a->allocatedSize());
    EXPECT_EQ(a->nodeAt("/r/a/s/t")->path(), "/r/a/s/t") << "the original stays as it is";

    // a holds 100 + 3 = 103 bytes and lands in c, which held 7, so c becomes 110. The root total
    // doesn't change, and the files are x, t and z.
    const auto intoC = root->without({"/r/a"})->adding(moved);
    EXPECT_EQ(intoC->allocatedSize(), root->allocatedSize());
    EXPECT_EQ(intoC->fileCount(), 3);
    EXPECT_EQ(intoC->nodeAt("/r/a"), nullptr);
    EXPECT_EQ(intoC->nodeAt("/r/c")->allocatedSize(), 110);
    EXPECT_EQ(intoC->nodeAt("/r/c/a/x")->allocatedSize(), 100);
    EXPECT_EQ(c->children().size(), 1U);

    // The parent folders that don't exist yet, /r/new and /r/new/deep, are created as directories
    // on the way down.
    const auto intoNew = root->without({"/r/a/x"})->adding(x->relocated("/r/new/deep/x"));
    EXPECT_EQ(intoNew->allocatedSize(), root->allocatedSize());
    EXPECT_EQ(intoNew->nodeAt("/r/new")->allocatedSize(), 100);
    EXPECT_TRUE(intoNew->nodeAt("/r/new/deep")->isDirectory());
    EXPECT_EQ(intoNew->nodeAt("/r/c"), c) << "a folder off the way is shared";

    // Adding at a path that is already taken replaces the node there, so c totals 1 rather than 8.
    // A node outside the root returns the root itself.
    const auto replaced = root->adding(file("/r/c/z", 1));
    EXPECT_EQ(replaced->nodeAt("/r/c")->allocatedSize(), 1);
    EXPECT_EQ(root->adding(file("/elsewhere/x", 1)), root);
}

TEST(FileNode, JSONRoundTripKeepsEverythingAsWritten) {
    const Date modified{seconds{1700000000}};
    // The path holds a byte that isn't valid UTF-8 on its own. The round trip must keep it byte
    // for byte.
    auto child =
        FileNode::make("/r/caf\xE9", std::nullopt, false, 4096, 10, 0, modified, std::nullopt, {});
    auto root = folder("/r", {child});
    const auto text = root->toJSON().dump();
    const auto decoded = FileNode::fromJSON(nlohmann::json::parse(text));
    EXPECT_EQ(decoded->toJSON(), root->toJSON());
    EXPECT_EQ(decoded->children()[0]->path(), "/r/caf\xE9");
    EXPECT_EQ(decoded->children()[0]->modificationDate(), modified);
    EXPECT_EQ(decoded->children()[0]->accessDate(), std::nullopt);
    // An absent date is left out of the output entirely, and a present one is written as UTC
    // timestamp text ending in Z.
    EXPECT_FALSE(root->toJSON()["children"][0].contains("accessDate"));
    EXPECT_EQ(root->toJSON()["children"][0]["modificationDate"], "2023-11-14T22:13:20Z");
}

TEST(FileNode, DecodingKeepsTotalsAsRead) {
    // The stored fileCount of 5 and allocatedSize of 10 are kept even though there are no
    // children, so totals aren't recomputed on reading. The unknown key is ignored, and a null
    // date reads as nullopt.
    const auto decoded = FileNode::fromJSON(nlohmann::json::parse(R"({
        "path": "/r", "name": "r", "isDirectory": true, "allocatedSize": 10,
        "logicalSize": 9, "sharedCloneSize": 0, "children": [], "fileCount": 5,
        "modificationDate": null, "extra": "ignored"})"));
    EXPECT_EQ(decoded->fileCount(), 5);
    EXPECT_EQ(decoded->allocatedSize(), 10);
    EXPECT_EQ(decoded->modificationDate(), std::nullopt);
}

TEST(FileNode, DecodingRejectsMissingKeysAndWrongTypes) {
    const nlohmann::json valid = nlohmann::json::parse(R"({
        "path": "/r", "name": "r", "isDirectory": false, "allocatedSize": 10,
        "logicalSize": 9, "sharedCloneSize": 0, "children": [], "fileCount": 1})");
    ASSERT_NO_THROW(FileNode::fromJSON(valid));
    // Each row gives one key a wrong type or a value out of range. 9223372036854775808 is one past
    // the int64 maximum.
    const std::pair<const char*, nlohmann::json> changes[] = {
        {"name", nullptr},
        {"path", 5},
        {"isDirectory", "no"},
        {"allocatedSize", 1.5},
        {"allocatedSize", "10"},
        {"allocatedSize", 9223372036854775808ULL},
        {"children", nlohmann::json::object()},
        {"modificationDate", "yesterday"},
        {"fileCount", nullptr},
    };
    for (const auto& [key, value] : changes) {
        nlohmann::json broken = valid;
        broken[key] = value;
        EXPECT_THROW(FileNode::fromJSON(broken), DecodingError) << key << " = " << value.dump();
        broken.erase(key);
        // modificationDate may be absent, so only its bad value throws. Every other key is
        // required.
        if (std::string(key) != "modificationDate") {
            EXPECT_THROW(FileNode::fromJSON(broken), DecodingError) << "without " << key;
        }
    }
    EXPECT_THROW(FileNode::fromJSON(nlohmann::json::array()), DecodingError);
}

}  // namespace
}  // namespace tandor
