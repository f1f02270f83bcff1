// Scans of real folders built by each test, through both readers.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "ScannerTestSupport.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::keepEverything;
using testing::makeFolder;
using testing::TemporaryFolder;
using ::testing::UnorderedElementsAre;
using testing::writeFile;

class DiskScan : public ::testing::TestWithParam<bool> {
  protected:
    // Keeps every node, through the reader chosen by the test parameter.
    ScanOptions options() const { return keepEverything(GetParam()); }
    ScanResult scan(const std::string& root) const {
        return DirectoryScanner(options()).scan(root);
    }

    // A fresh folder for each test, removed when the fixture is torn down.
    TemporaryFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(Readers, DiskScan, ::testing::Values(true, false),
                         [](const auto& instance) { return instance.param ? "statx" : "lstat"; });

std::int64_t blocksOf(const std::string& path) {
    return FileInfo::read(path)->allocatedSize;
}

// What `du -sB1` reads for path: the blocks of everything under it, each
// hard-linked file once, every folder's own blocks included.
std::optional<std::int64_t> duBytes(const std::string& path) {
    // The -B1 option gives bytes, and the single quotes let paths with spaces pass through the
    // shell.
    FILE* pipe = ::popen(("du -sB1 -- '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    long long bytes = -1;
    const bool read = std::fscanf(pipe, "%lld", &bytes) == 1;
    // Gives nullopt when du cannot start, prints no number, or exits with an error, so callers can
    // tell "no answer" apart from zero.
    return ::pclose(pipe) == 0 && read ? std::optional<std::int64_t>(bytes) : std::nullopt;
}

TEST_P(DiskScan, CountsAHardLinkedFileOnce) {
    makeFolder(folder_ / "sub");
    writeFile(folder_ / "one", 300'000);
    // The file now has three names, two of them in the root folder and one in sub.
    ASSERT_EQ(::link((folder_ / "one").c_str(), (folder_ / "two").c_str()), 0);
    ASSERT_EQ(::link((folder_ / "one").c_str(), (folder_ / "sub/three").c_str()), 0);
    const std::int64_t size = blocksOf(folder_ / "one");

    const auto result = scan(folder_.path());
    // The first name met is counted, and the other two are skipped as repeats of the same inode.
    EXPECT_EQ(result.skippedHardLinks, 2);
    EXPECT_EQ(result.root->allocatedSize(),
              size + blocksOf(folder_.path()) + blocksOf(folder_ / "sub"));
    EXPECT_EQ(result.root->logicalSize(), 300'000);
    // All three names are counted as files, although their size is counted once.
    EXPECT_EQ(result.root->fileCount(), 3);
    EXPECT_EQ(result.method, GetParam() ? "statx" : "lstat");
}

// Every folder's own blocks count, a crowded folder's many among them, in
// the folders kept as nodes and in those folded into their parents alike.
TEST_P(DiskScan, FolderSizesAgreeWithDuToTheByte) {
    for (const char* name : {"docs", "docs/nested", "docs/nested/deeper", "links", "empty"}) {
        makeFolder(folder_ / name);
    }
    writeFile(folder_ / "docs/a.txt", 10'000);
    writeFile(folder_ / "docs/b", 1);
    writeFile(folder_ / "docs/nested/deeper/c.bin", 300'000);
    writeFile(folder_ / "links/one", 100'000);
    ASSERT_EQ(::link((folder_ / "links/one").c_str(), (folder_ / "links/two").c_str()), 0);
    ASSERT_EQ(::symlink("../docs", (folder_ / "links/docs").c_str()), 0);
    makeFolder(folder_ / "crowd");
    const int crowd = ::open((folder_ / "crowd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(crowd, 0);
    // Three thousand long names make the crowd folder's own entry table take far more blocks than
    // an empty folder, which the scan must count just as du does.
    for (int i = 0; i < 3'000; ++i) {
        const std::string name = "a file with a rather long name, number " + std::to_string(i);
        ::close(::openat(crowd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    ::close(crowd);
    const auto total = duBytes(folder_.path());
    if (!total) {
        GTEST_SKIP() << "du cannot be run here";
    }

    auto folded = options();
    // Past depth 2, and for files under 1 MB, nodes are folded into their parents, so the second
    // scan checks that folding keeps every byte.
    folded.maxKeptDepth = 2;
    folded.minimumKeptFileSize = 1'000'000;
    for (const auto& scanOptions : {options(), folded}) {
        const auto result = DirectoryScanner(scanOptions).scan(folder_.path());
        EXPECT_EQ(result.root->allocatedSize(), *total);
        for (const char* name : {"docs", "links", "empty", "crowd"}) {
            // Comparing with the optional from duBytes means a failed du run for a subfolder also
            // fails the check.
            EXPECT_EQ(result.root->nodeAt(folder_ / name)->allocatedSize(), duBytes(folder_ / name))
                << name;
        }
    }
}

TEST_P(DiskScan, NeverFollowsASymbolicLink) {
    makeFolder(folder_ / "real");
    writeFile(folder_ / "real/data", 200'000);
    ASSERT_EQ(::symlink("real", (folder_ / "toFolder").c_str()), 0);
    // A link to its own folder would loop forever if it were followed.
    ASSERT_EQ(::symlink(".", (folder_ / "loop").c_str()), 0);

    const auto result = scan(folder_.path());
    const auto link = result.root->nodeAt(folder_ / "toFolder");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isDirectory());
    // Four bytes, the length of "real": the link's own size.
    EXPECT_EQ(link->logicalSize(), 4);
    // Three files: real/data and the two links, each link counted as a file.
    EXPECT_EQ(result.root->fileCount(), 3);

    const auto linkRoot = scan(folder_ / "toFolder");
    EXPECT_FALSE(linkRoot.root->isDirectory());
    EXPECT_TRUE(linkRoot.root->children().empty());
    EXPECT_EQ(linkRoot.root->fileCount(), 1);
    EXPECT_EQ(linkRoot.root->logicalSize(), 4) << "the link's own size";
    // A link given as the root is scanned as a one-file leaf, not reported as unreadable.
    EXPECT_TRUE(linkRoot.inaccessiblePaths.empty());
}

TEST_P(DiskScan, SkipsExcludedPathsButNeverTheRoot) {
    makeFolder(folder_ / "skip");
    writeFile(folder_ / "skip/big", 100'000);
    makeFolder(folder_ / "keep");
    writeFile(folder_ / "keep/kept", 10);
    writeFile(folder_ / "keep/dropped", 100'000);

    const ScanOptions options{
        .excludedPaths = {folder_ / "skip/", folder_ / "keep/./dropped", folder_.path()},
        .usesBulkAttributes = GetParam()};
    const auto result = DirectoryScanner(options).scan(folder_.path());
    EXPECT_THAT(
        [&] {
            std::vector<std::string> paths;
            result.root->forEach([&](const FileNodePtr& node) { paths.push_back(node->path()); });
            return paths;
        }(),
        ElementsAre(folder_.path(), folder_ / "keep", folder_ / "keep/kept"));
    EXPECT_EQ(result.root->fileCount(), 1);
}

TEST_P(DiskScan, KeepsNamesThatAreNotUTF8AsTheirBytes) {
    const std::string odd = "caf\xE9";
    const std::string broken = "\xFF\xFE-\xC3";
    makeFolder(folder_ / odd);
    writeFile(folder_ / odd + "/" + broken, 5);

    const auto result = scan(folder_.path());
    const auto node = result.root->nodeAt(folder_ / odd + "/" + broken);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name(), broken);
    // Reading the node's path back from disk shows that the raw bytes were kept, not replaced.
    EXPECT_EQ(FileInfo::read(node->path())->logicalSize, 5) << "the path names the real file";
}

TEST_P(DiskScan, ThrowsOnlyWhenTheRootCannotBeExamined) {
    try {
        // The trailing slash is dropped before the error is built, as the expected description
        // below shows.
        scan(folder_ / "missing/");
        FAIL() << "a missing root must throw";
    } catch (const ScanError& error) {
        EXPECT_EQ(error.kind(), ScanError::Kind::cannotRead);
        EXPECT_EQ(error.description(), "Cannot read " + folder_ / "missing");
    }

    writeFile(folder_ / "plain", 3000);
    std::int64_t reports = 0;
    const auto file = DirectoryScanner(options()).scan(folder_ / "plain",
                                                       [&](const ScanProgress&) { ++reports; });
    EXPECT_FALSE(file.root->isDirectory());
    EXPECT_EQ(file.root->logicalSize(), 3000);
    EXPECT_EQ(file.root->name(), "plain");
    // A plain file as root gives no progress report at all.
    EXPECT_EQ(reports, 0);
}

TEST_P(DiskScan, RecordsAFolderThatVanishesAfterItsParentWasListed) {
    makeFolder(folder_ / "gone");
    writeFile(folder_ / "gone/inside", 10);
    writeFile(folder_ / "stays", 10);
    // Removes the folder right after its parent was listed, before the walk
    // gets to it.
    struct Vanishing final : DirectoryReader {
        Vanishing(std::unique_ptr<DirectoryReader> inner, std::string parent, std::string victim)
            : inner(std::move(inner)), parent(std::move(parent)), victim(std::move(victim)) {}
        std::optional<DirectoryListing> list(const std::string& folder) const override {
            auto listing = inner->list(folder);
            if (folder == parent) {
                std::filesystem::remove_all(victim);
            }
            return listing;
        }
        std::unique_ptr<DirectoryReader> inner;
        std::string parent;
        std::string victim;
    };
    const Vanishing reader(DirectoryScanner::standardReader(GetParam()), folder_.path(),
                           folder_ / "gone");
    const auto result = testing::scannerWith(reader, options()).scan(folder_.path());
    EXPECT_THAT(result.inaccessiblePaths, ElementsAre(folder_ / "gone"));
    // Only "stays" is counted: the vanished folder's file is never seen.
    EXPECT_EQ(result.root->fileCount(), 1);
}

TEST_P(DiskScan, NeverFollowsAFolderSwappedForALinkAfterItWasListed) {
    makeFolder(folder_ / "root");
    makeFolder(folder_ / "root/a");
    makeFolder(folder_ / "root/a/inner");
    writeFile(folder_ / "root/a/inner/inside", 10);
    // Enough files for a progress report, which comes after a is listed and
    // before its subfolder is opened: the moment to swap a for a link.
    for (int i = 0; i < 5000; ++i) {
        writeFile(folder_ / "root/a/f" + std::to_string(i));
    }
    makeFolder(folder_ / "elsewhere");
    makeFolder(folder_ / "elsewhere/inner");
    writeFile(folder_ / "elsewhere/inner/secret", 10);
    // Moves the listed folder away and puts a link to elsewhere in its place, so any walk that
    // reopened root/a by path would end up inside elsewhere.
    const auto swap = [&](const ScanProgress&) {
        ASSERT_EQ(::rename((folder_ / "root/a").c_str(), (folder_ / "moved").c_str()), 0);
        ASSERT_EQ(::symlink((folder_ / "elsewhere").c_str(), (folder_ / "root/a").c_str()), 0);
    };

    const auto result = DirectoryScanner(options()).scan(folder_ / "root", swap);
    EXPECT_FALSE(result.root->nodeAt(folder_ / "root/a/inner/secret")) << "read through the link";
    EXPECT_TRUE(result.root->nodeAt(folder_ / "root/a/inner/inside"))
        << "the folder that was listed, wherever it went";
    // The 5000 f files plus inner/inside, all reported under the paths they had when listed.
    EXPECT_EQ(result.root->fileCount(), 5001);
    EXPECT_TRUE(result.inaccessiblePaths.empty());
}

TEST_P(DiskScan, ScansAFolderOfAHundredThousandEntries) {
    makeFolder(folder_ / "crowd");
    const int crowd = ::open((folder_ / "crowd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(crowd, 0);
    for (int i = 0; i < 100'000; ++i) {
        // Created relative to the open folder, so no path has to be resolved again for each of the
        // files.
        const int file = ::openat(crowd, ("file-" + std::to_string(i)).c_str(),
                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ::close(file);
    }
    ::close(crowd);
    const auto result = scan(folder_.path());
    EXPECT_EQ(result.root->fileCount(), 100'000);
    // Every entry comes out as a direct child, with none lost between reads of the large folder.
    EXPECT_EQ(result.root->nodeAt(folder_ / "crowd")->children().size(), 100'000U);
}

// The fast reader describes a crowded folder's files on several threads while
// the walk lists sibling folders on others, more siblings than threads: every
// name must come out once, in its own folder. (The names are hard links to one
// file per folder, which the disk makes far faster than files.)
TEST(DiskScanInParallel, ScansManyCrowdedSiblingFoldersWithEveryNameOnce) {
    constexpr int folders = 64;
    // Each original file ends up with 1,101 names: its own plus the 1,100 links in its crowd
    // folder.
    constexpr int namesEach = 1'100;
    TemporaryFolder root;
    for (int f = 0; f < folders; ++f) {
        const std::string crowd = root / ("crowd-" + std::to_string(f));
        const std::string original = root / ("original-" + std::to_string(f));
        makeFolder(crowd);
        writeFile(original, 1);
        for (int i = 0; i < namesEach; ++i) {
            const std::string name = crowd + "/f" + std::to_string(f) + "-" + std::to_string(i);
            ASSERT_EQ(::link(original.c_str(), name.c_str()), 0) << name;
        }
    }

    // Which thread meets which folder changes from scan to scan.
    for (int scan = 0; scan < 5; ++scan) {
        const auto result = DirectoryScanner(keepEverything(true)).scan(root.path());
        // Each original is counted once under one of its names and every other name is skipped: 64
        // × 1,100 = 70,400.
        ASSERT_EQ(result.skippedHardLinks, folders * namesEach);
        for (int f = 0; f < folders; ++f) {
            const auto crowd = result.root->nodeAt(root / ("crowd-" + std::to_string(f)));
            ASSERT_TRUE(crowd);
            std::set<std::string> seen;
            for (const auto& child : crowd->children()) {
                const std::string& name = child->name();
                // The part of each name before the first dash gives the folder it was made in, so
                // a name filed under the wrong crowd folder fails here.
                ASSERT_EQ(name.substr(0, name.find('-')), "f" + std::to_string(f)) << name;
                ASSERT_TRUE(seen.insert(name).second) << name << " twice";
            }
            ASSERT_EQ(seen.size(), std::size_t{namesEach});
        }
    }
}

// A chain of folders deeper than the longest path the kernel takes in one call.
class DeepChain {
  public:
    // Two thousand levels of "dir", each at least four bytes of path, go past 4096 bytes.
    static constexpr int depth = 2000;
    static constexpr const char* name = "dir";

    explicit DeepChain(const std::string& base) : base_(base) {
        // Each level is created and opened relative to the one above, so no call ever takes the
        // whole long path; the loop stops early if a level cannot be opened.
        int current = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < depth && current >= 0; ++level) {
            ::mkdirat(current, name, 0755);
            const int next = ::openat(current, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(current);
            current = next;
        }
        if (current >= 0) {
            ::close(::openat(current, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            ::close(current);
        }
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;
    // Removed level by level: a path this long is beyond the usual helpers.
    ~DeepChain() {
        // Collects a handle for the base and for every level below it, up to depth + 1 handles in
        // all: the base and 2000 "dir" folders.
        std::vector<int> levels{::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        while (levels.back() >= 0 && static_cast<int>(levels.size()) <= depth) {
            levels.push_back(::openat(levels.back(), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        if (levels.back() >= 0) {
            ::unlinkat(levels.back(), "bottom", 0);
        }
        // Works upward from the deepest level, closing each handle before removing its folder from
        // the parent handle, so each folder is already empty when it is removed.
        for (std::size_t i = levels.size() - 1; i > 0; --i) {
            if (levels[i] >= 0) {
                ::close(levels[i]);
            }
            ::unlinkat(levels[i - 1], name, AT_REMOVEDIR);
        }
        ::close(levels.front());
    }

  private:
    std::string base_;
};

TEST_P(DiskScan, ScansAFolderChainTwoThousandDeep) {
    makeFolder(folder_ / "deep");
    makeFolder(folder_ / "shallow");
    // Built after the fixture's folder, so it is destroyed first and the tree is removed before
    // the fixture tries to remove it.
    const DeepChain chain(folder_ / "deep");

    const auto result = scan(folder_.path());
    EXPECT_TRUE(result.inaccessiblePaths.empty());
    EXPECT_EQ(result.root->fileCount(), 1);
    int levels = 0;
    FileNodePtr node = result.root->nodeAt(folder_ / "deep");
    while (node && !node->children().empty()) {
        node = node->children().front();
        ++levels;
    }
    // 2000 folders plus the file "bottom", counted by always taking the first child.
    EXPECT_EQ(levels, DeepChain::depth + 1);
    EXPECT_EQ(node->name(), "bottom");
    // The node keeps its full path even though the system could not resolve that path in one call.
    EXPECT_GT(node->path().size(), 4096U);
}

}  // namespace
}  // namespace tandor
