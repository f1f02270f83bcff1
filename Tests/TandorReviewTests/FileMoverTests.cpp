/*
 * Tests the moving of files and folders: choosing a free name, refusing bad moves before the disk
 * changes, same-device moves that never replace an existing entry, and moves to another device
 * that copy and then remove the source. The cross-device tests hand CrossDeviceMove callbacks that
 * run once an entry's copy is complete or as an entry comes to be removed, and use them to change
 * the source while the move is on. They then check the returned MoveOutcome's path and leftBehind
 * list against the trees found on both sides. FileMoverAcrossDevices skips when its
 * OtherDeviceFolder is on the same device as the work folder, and the tests that act as two users
 * need root.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/MoveError.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::allocatedBytes;
using testing::contentsOf;
using testing::handToUnprivileged;
using testing::isThere;
using testing::lines;
using testing::OtherDeviceFolder;
using testing::printable;
using testing::runUnprivileged;
using testing::TemporaryFolder;
using testing::writeFile;

// One row: a name to place, the names already taken in the folder, and the name freeName is
// expected to give back.
struct FreeNameCase {
    std::string name;
    std::vector<std::string> taken;
    std::string expected;
};

// Only the expected name is printed, through printable, so the row with a byte that is not valid
// UTF-8 still gets a readable label.
void PrintTo(const FreeNameCase& row, std::ostream* out) {
    *out << printable(row.expected);
}

class FileMoverFreeName : public ::testing::TestWithParam<FreeNameCase> {};

// The number goes before the last dot, so "archive.tar.gz" becomes "archive.tar 2.gz". A name
// whose only dot leads, like ".env", or ends it, like "odd.", has no extension and gets the number
// at its end. Counting starts at 2 and climbs past each taken name: with report.pdf and report
// 2.pdf taken, the answer is report 3.pdf.
TEST_P(FileMoverFreeName, NumbersTheStemBeforeTheExtension) {
    const TemporaryFolder folder;
    for (const auto& name : GetParam().taken) {
        writeFile(folder / name, "taken");
    }
    EXPECT_EQ(FileMover::freeName(GetParam().name, folder.path()), folder / GetParam().expected);
}

// "\xE9" on its own is not valid UTF-8, so the last row expects freeName to split and number names
// as bytes rather than as decoded text.
INSTANTIATE_TEST_SUITE_P(
    Names, FileMoverFreeName,
    ::testing::Values(FreeNameCase{"report.pdf", {}, "report.pdf"},
                      FreeNameCase{"report.pdf", {"report.pdf"}, "report 2.pdf"},
                      FreeNameCase{"report.pdf", {"report.pdf", "report 2.pdf"}, "report 3.pdf"},
                      FreeNameCase{"archive.tar.gz", {"archive.tar.gz"}, "archive.tar 2.gz"},
                      FreeNameCase{"Notes", {"Notes"}, "Notes 2"},
                      FreeNameCase{".env", {".env"}, ".env 2"},
                      FreeNameCase{"odd.", {"odd."}, "odd. 2"},
                      FreeNameCase{"caf\xE9.txt", {"caf\xE9.txt"}, "caf\xE9 2.txt"}));

// A link whose target is missing still occupies its name, so the free-name check must look at the
// entry itself; following the link to "/nowhere" would find nothing and call "link" free.
TEST(FileMover, ADanglingLinkTakesItsName) {
    const TemporaryFolder folder;
    ASSERT_EQ(::symlink("/nowhere", (folder / "link").c_str()), 0);
    EXPECT_EQ(FileMover::freeName("link", folder.path()), folder / "link 2");
}

// source and destination are appended to the test root as written, so a row can hold "//" or
// "/./"; refusal is the MoveError case expected.
struct RefusalCase {
    std::string source;
    std::string destination;
    MoveError::Case refusal;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.source << " into " << row.destination;
}

class FileMoverRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The error's path must equal the source string exactly as built, "//" included, so the message
// quotes what the caller passed rather than a cleaned form. Afterwards a.txt must be unchanged and
// "nowhere" absent, so not even the destination's folder chain was made.
TEST_P(FileMoverRefusal, RefusesBeforeTouchingTheDiskQuotingTheSourceAsPassed) {
    const TemporaryFolder root;
    writeFile(root / "x/a.txt", "a");
    writeFile(root / "a/b/inside.txt", "b");
    const std::string source = root.path() + GetParam().source;
    try {
        FileMover().move(source, root.path() + GetParam().destination);
        FAIL() << "moved";
    } catch (const MoveError& error) {
        EXPECT_EQ(error.errorCase(), GetParam().refusal);
        EXPECT_EQ(error.path(), source);
    }
    EXPECT_EQ(contentsOf(root / "x/a.txt"), "a");
    EXPECT_FALSE(isThere(root / "nowhere"));
}

// "/x", "/x/" and "/x/./" all name the source's own folder, so the file is alreadyThere. A
// destination under the source, even under a plain file as in "/x/a.txt/deeper", is intoItself. A
// missing source is reported even though its destination is missing too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileMoverRefusal,
    ::testing::Values(RefusalCase{"/x/a.txt", "/x", MoveError::Case::alreadyThere},
                      RefusalCase{"/x/a.txt", "/x/", MoveError::Case::alreadyThere},
                      RefusalCase{"/x/a.txt", "/x/./", MoveError::Case::alreadyThere},
                      RefusalCase{"/x//a.txt", "/x", MoveError::Case::alreadyThere},
                      RefusalCase{"/a/b", "/a/b", MoveError::Case::intoItself},
                      RefusalCase{"/a/b", "/a/b/c", MoveError::Case::intoItself},
                      RefusalCase{"/x/a.txt", "/x/a.txt/deeper", MoveError::Case::intoItself},
                      RefusalCase{"/x/gone.txt", "/nowhere", MoveError::Case::sourceMissing}));

// "a/bc" shares its first characters with "a/b" but is not inside it, so the into-itself check
// must compare whole components. The second move shows that a missing folder chain in the
// destination, given with a trailing slash, is created.
TEST(FileMover, MovesIntoANewFolderChainAndAcrossTheSlashBoundary) {
    const TemporaryFolder root;
    writeFile(root / "a/b/file", "f");
    EXPECT_EQ(FileMover().move(root / "a/b", root / "a/bc").path, root / "a/bc/b");
    EXPECT_EQ(FileMover().move(root / "a/bc/b/file", root / "new/deeper/").path,
              root / "new/deeper/file");
    EXPECT_EQ(contentsOf(root / "new/deeper/file"), "f");
    EXPECT_FALSE(isThere(root / "a/bc/b/file"));
}

TEST(FileMover, NeverReplacesWhatIsThere) {
    const TemporaryFolder root;
    writeFile(root / "in/report.pdf", "one");
    writeFile(root / "in/report 2.pdf", "two");
    writeFile(root / "out/report.pdf", "three");
    // report.pdf and report 2.pdf are both taken in "in", so the moved file lands as report 3.pdf
    // and the two files already there keep their contents.
    EXPECT_EQ(FileMover().move(root / "out/report.pdf", root / "in").path,
              root / "in/report 3.pdf");
    EXPECT_EQ(contentsOf(root / "in/report.pdf"), "one");
    EXPECT_EQ(contentsOf(root / "in/report 2.pdf"), "two");
    EXPECT_EQ(contentsOf(root / "in/report 3.pdf"), "three");
}

// moveItem is given the final target itself, not a folder to move into. When a file or folder
// already sits at that name it must fail with EEXIST, neither replacing the file nor merging the
// folders; the last check shows x never reached b/folder.
TEST(FileMover, ATargetThatAppearsBeforeTheMoveIsNotReplaced) {
    const TemporaryFolder root;
    writeFile(root / "a/file", "mine");
    writeFile(root / "b/file", "theirs");
    writeFile(root / "a/folder/x", "mine");
    writeFile(root / "b/folder/y", "theirs");
    for (const std::string name : {"file", "folder"}) {
        try {
            FileMover::moveItem(root / ("a/" + name), root / ("b/" + name));
            FAIL() << name << " replaced";
        } catch (const FileError& error) {
            EXPECT_EQ(error.errorNumber(), EEXIST);
        }
    }
    EXPECT_EQ(contentsOf(root / "b/file"), "theirs");
    EXPECT_EQ(contentsOf(root / "a/file"), "mine");
    EXPECT_FALSE(isThere(root / "b/folder/x"));
}

// The link is moved as a link, not followed: the result in b is still a symlink, even though its
// target does not exist.
TEST(FileMover, MovesALinkWhoseTargetIsGone) {
    const TemporaryFolder root;
    std::filesystem::create_directories(root / "a");
    ASSERT_EQ(::symlink("/nowhere", (root / "a/link").c_str()), 0);
    EXPECT_EQ(FileMover().move(root / "a/link", root / "b").path, root / "b/link");
    EXPECT_TRUE(std::filesystem::is_symlink(root / "b/link"));
}

// "real/.." means the parent of wherever the link points, not "here": the test
// and the move must both use the one cleaned path.
TEST(FileMover, ChecksAndActsOnTheCleanedSource) {
    const TemporaryFolder root;
    writeFile(root / "elsewhere/deep/x", "x");
    writeFile(root / "elsewhere/file", "elsewhere");
    std::filesystem::create_directories(root / "here");
    ASSERT_EQ(::symlink((root / "elsewhere/deep").c_str(), (root / "here/real").c_str()), 0);
    writeFile(root / "here/other", "here");

    // Cleaned by its text, "here/real/../file" is "here/file", which does not exist; the kernel,
    // going through the link, would find elsewhere/file instead. The move must refuse rather than
    // take that other file, and the last check shows elsewhere/file stayed.
    EXPECT_THROW(FileMover().move(root / "here/real/../file", root / "out"), MoveError);
    // Cleaned the same way, "here/real/../other" is "here/other", which exists, so this one is
    // moved under its own name.
    EXPECT_EQ(FileMover().move(root / "here/real/../other", root / "out").path, root / "out/other");
    EXPECT_EQ(contentsOf(root / "elsewhere/file"), "elsewhere");
}

// The system would read such a path only up to the NUL and so act on another file.
TEST(FileMover, RefusesAPathHoldingANulBeforeTouchingTheDisk) {
    const TemporaryFolder root;
    writeFile(root / "x/a.txt", "a");
    // Built with a length, since a std::string made from the literal "\0" alone would stop at the
    // NUL and be empty.
    const std::string nul("\0", 1);
    // Four rows cover both entry points with the NUL in either the source or the destination; each
    // must throw FileError with EINVAL, and the last checks show nothing moved and no "out" was
    // made.
    const std::vector<std::function<void()>> moves{
        [&] { FileMover().move(root / ("x/a.txt" + nul + "b"), root / "out"); },
        [&] { FileMover().move(root / "x/a.txt", root / ("out" + nul + "b")); },
        [&] { FileMover::moveItem(root / ("x/a.txt" + nul + "b"), root / "out"); },
        [&] { FileMover::moveItem(root / "x/a.txt", root / ("out" + nul + "b")); },
    };
    for (std::size_t row = 0; row < moves.size(); ++row) {
        try {
            moves[row]();
            ADD_FAILURE() << "row " << row << " moved";
        } catch (const FileError& error) {
            EXPECT_EQ(error.errorNumber(), EINVAL) << "row " << row;
        }
    }
    EXPECT_EQ(contentsOf(root / "x/a.txt"), "a");
    EXPECT_FALSE(isThere(root / "out"));
}

// "blocker" is a plain file, so "blocker/sub" cannot be created as a folder; the test expects the
// platform's FileError rather than a MoveError, with the source still in place.
TEST(FileMover, ACreationFailureIsThePlatformError) {
    const TemporaryFolder root;
    writeFile(root / "a.txt", "a");
    writeFile(root / "blocker", "a file where a folder should be");
    EXPECT_THROW(FileMover().move(root / "a.txt", root / "blocker/sub"), FileError);
    EXPECT_TRUE(isThere(root / "a.txt"));
}

// Each message is compared whole. Two errors of the same case and path compare equal, while a
// different case on the same path does not.
TEST(MoveError, DescribesItselfInOneSentence) {
    EXPECT_STREQ(MoveError::sourceMissing("/a").what(), "Cannot move: /a is no longer there.");
    EXPECT_STREQ(MoveError::alreadyThere("/a").what(), "/a is already in that folder.");
    EXPECT_STREQ(MoveError::intoItself("/a").what(), "Cannot move a folder into itself (/a).");
    EXPECT_STREQ(MoveError::movedItemMissing("/a").what(),
                 "Cannot put back: the file is no longer at /a.");
    EXPECT_STREQ(MoveError::originalPathTaken("/a").what(),
                 "Cannot put back: something new is at /a. Tandor never overwrites files.");
    EXPECT_STREQ(MoveError::folderNotRegistered("/a").what(),
                 "Cannot move /a: that sorting folder is no longer registered.");
    EXPECT_STREQ(MoveError::targetNotAFolder("/a").what(),
                 "Cannot move files on to /a: there is no folder there.");
    EXPECT_EQ(MoveError::alreadyThere("/a"), MoveError::alreadyThere("/a"));
    EXPECT_FALSE(MoveError::alreadyThere("/a") == MoveError::intoItself("/a"));
}

// Access and modification time both get the same whole second. AT_SYMLINK_NOFOLLOW stamps a link
// itself rather than its target, which is how the dangling link gets a time of its own. An ASSERT
// here only returns from setTimes, so the calling test goes on.
void setTimes(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// lstat reports a link itself rather than its target. On failure the path is added to a nonfatal
// failure and the zero-filled struct is returned.
struct stat lstatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// The copy-and-remove path is only reached when the two folders are on different devices, so each
// test skips when they are not.
class FileMoverAcrossDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!other.isOnAnotherDeviceThan(work.path())) {
            GTEST_SKIP() << "/dev/shm is not another device here";
        }
    }

    TemporaryFolder work;
    OtherDeviceFolder other;
};

// Masking with 07777 compares permission bits plus setuid, setgid and sticky bits. The folder sub
// gets its time last and is checked after the move; since adding entries to a folder changes its
// modification time, the copy has to set a folder's times only after filling it, or 1'200'000'000
// would be lost.
TEST_F(FileMoverAcrossDevices, CopiesTheTreeWithModesTimesAndLinksThenRemovesTheSource) {
    writeFile(work / "tree/file.txt", "contents");
    writeFile(work / "tree/sub/deep.bin", std::string(200000, 'x'));
    ASSERT_EQ(::symlink("/nowhere", (work / "tree/sub/dangling").c_str()), 0);
    ASSERT_EQ(::chmod((work / "tree/file.txt").c_str(), 0640), 0);
    ASSERT_EQ(::chmod((work / "tree/sub").c_str(), 0750), 0);
    setTimes(work / "tree/file.txt", 1'000'000'000);
    setTimes(work / "tree/sub/dangling", 1'100'000'000);
    setTimes(work / "tree/sub", 1'200'000'000);

    const MoveOutcome outcome = FileMover().move(work / "tree", other / "dest");
    EXPECT_EQ(outcome.path, other / "dest/tree");
    EXPECT_FALSE(outcome.isPartial());

    EXPECT_FALSE(isThere(work / "tree"));
    EXPECT_EQ(contentsOf(other / "dest/tree/file.txt"), "contents");
    EXPECT_EQ(contentsOf(other / "dest/tree/sub/deep.bin"), std::string(200000, 'x'));
    EXPECT_EQ(std::filesystem::read_symlink(other / "dest/tree/sub/dangling"), "/nowhere");
    EXPECT_EQ(lstatOf(other / "dest/tree/file.txt").st_mode & 07777, 0640u);
    EXPECT_EQ(lstatOf(other / "dest/tree/sub").st_mode & 07777, 0750u);
    EXPECT_EQ(lstatOf(other / "dest/tree/file.txt").st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(lstatOf(other / "dest/tree/sub/dangling").st_mtim.tv_sec, 1'100'000'000);
    EXPECT_EQ(lstatOf(other / "dest/tree/sub").st_mtim.tv_sec, 1'200'000'000);
}

// Through move, the taken name on the other device gives report 2.pdf. Through moveItem with the
// exact target, the file already there makes it throw, and both sides keep their contents.
TEST_F(FileMoverAcrossDevices, NeverOverwritesOnTheOtherDevice) {
    writeFile(work / "report.pdf", "new");
    writeFile(other / "dest/report.pdf", "old");
    EXPECT_EQ(FileMover().move(work / "report.pdf", other / "dest").path,
              other / "dest/report 2.pdf");
    EXPECT_EQ(contentsOf(other / "dest/report.pdf"), "old");

    writeFile(work / "again", "mine");
    writeFile(other / "again", "theirs");
    EXPECT_THROW(FileMover::moveItem(work / "again", other / "again"), FileError);
    EXPECT_EQ(contentsOf(other / "again"), "theirs");
    EXPECT_EQ(contentsOf(work / "again"), "mine");
}

// The FIFO makes the copy fail part way through the tree. The test expects whatever had been
// copied on the other device to be gone and every source entry, the FIFO included, to remain.
TEST_F(FileMoverAcrossDevices, AFailedCopyRemovesWhatItMadeAndKeepsTheSource) {
    writeFile(work / "tree/a.txt", "a");
    ASSERT_EQ(::mkfifo((work / "tree/pipe").c_str(), 0600), 0);
    writeFile(work / "tree/z.txt", "z");

    EXPECT_THROW(FileMover().move(work / "tree", other / "dest"), FileError);

    EXPECT_FALSE(isThere(other / "dest/tree"));
    EXPECT_EQ(contentsOf(work / "tree/a.txt"), "a");
    EXPECT_EQ(contentsOf(work / "tree/z.txt"), "z");
    EXPECT_TRUE(isThere(work / "tree/pipe"));
}

// Every entry under folder by its path relative to folder: a folder with a
// trailing "/" and no contents, anything else with its contents.
using Tree = std::map<std::string, std::string>;

// Keys are relative paths and std::map keeps them sorted, so two trees compare equal whatever
// order the directory walk gives. is_directory follows links, so a link to a folder would show as
// an empty folder entry, since the walk does not go into it.
Tree treeOf(const std::string& folder) {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(entry.path(), folder);
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = contentsOf(entry.path());
        }
    }
    return tree;
}

void append(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the callback that calls this returns.
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// Puts a new file of the same size and dates in the place of file.
void swapKeepingSizeAndDate(const std::string& file, const std::string& contents) {
    const std::string other = file + ".new";
    writeFile(other, contents);
    const struct stat original = lstatOf(file);
    // The new file takes the original's access and modification times, so size and modification
    // time both match; only the inode differs after rename. For a.txt, "a" is swapped for "A", one
    // byte each.
    const timespec times[2] = {original.st_atim, original.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
}

// Writes the same number of other bytes into file in place and sets its
// modification time back, as a careless tool or a "touch -r" would.
void rewriteKeepingDate(const std::string& file, const std::string& contents) {
    const struct stat original = lstatOf(file);
    // Opened without O_TRUNC, so the size stays; writing "B" over "b" at offset 0 keeps one byte.
    // futimens then sets back the times the write changed, leaving the contents and the
    // status-change time, which cannot be set back, as the only differences.
    const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(::pwrite(fd.get(), contents.data(), contents.size(), 0),
              static_cast<ssize_t>(contents.size()));
    const timespec times[2] = {original.st_atim, original.st_mtim};
    ASSERT_EQ(::futimens(fd.get(), times), 0);
}

// The source changes right after the copy of one of its entries is complete.
struct RaceCase {
    std::string what;
    Tree files;
    std::string source;
    // Path relative to work whose completed copy fires change; the callback compares it with the
    // absolute path it is given.
    std::string changedAfter;
    std::function<void(const std::string& work)> change;
    // Relative paths expected in outcome.leftBehind, in this order; sourceAfter is the tree left
    // in work and copy the tree expected on the other device.
    std::vector<std::string> leftBehind;
    Tree sourceAfter;
    Tree copy;
};

void PrintTo(const RaceCase& row, std::ostream* out) {
    *out << row.what;
}

class FileMoverRace : public FileMoverAcrossDevices,
                      public ::testing::WithParamInterface<RaceCase> {};

TEST_P(FileMoverRace, WhatChangesDuringTheCopyStaysAndIsListed) {
    const RaceCase& row = GetParam();
    for (const auto& [path, contents] : row.files) {
        writeFile(work / path, contents);
    }
    const auto changeAfterItsCopy = [&](const std::string& copied) {
        if (copied == work / row.changedAfter) {
            row.change(work.path());
        }
    };

    const MoveOutcome outcome =
        CrossDeviceMove(work / row.source, other / row.source, changeAfterItsCopy).run();

    EXPECT_EQ(outcome.path, other / row.source);
    std::vector<std::string> leftBehind;
    for (const auto& path : row.leftBehind) {
        leftBehind.push_back(work / path);
    }
    EXPECT_EQ(outcome.leftBehind, leftBehind);
    EXPECT_EQ(treeOf(work.path()), row.sourceAfter);
    EXPECT_EQ(treeOf(other.path()), row.copy);
}

const Tree twoFiles{{"tree/a.txt", "a"}, {"tree/sub/b.txt", "b"}};
// twoFiles lists files only; twoFilesCopied adds the folders with a trailing "/", as treeOf
// reports them.
const Tree twoFilesCopied{
    {"tree/", ""}, {"tree/a.txt", "a"}, {"tree/sub/", ""}, {"tree/sub/b.txt", "b"}};

// The last two rows change a file without changing its size or modification time, so the mover
// must detect the change by more than those two values.
INSTANTIATE_TEST_SUITE_P(
    Changes, FileMoverRace,
    ::testing::Values(
        RaceCase{"a file added to the folder",
                 twoFiles,
                 "tree",
                 "tree/a.txt",
                 [](const std::string& work) { writeFile(work + "/tree/new.txt", "new"); },
                 {"tree/new.txt"},
                 {{"tree/", ""}, {"tree/new.txt", "new"}},
                 twoFilesCopied},
        RaceCase{"a file in a subfolder appended to",
                 twoFiles,
                 "tree",
                 "tree/sub/b.txt",
                 [](const std::string& work) { append(work + "/tree/sub/b.txt", " more"); },
                 {"tree/sub/b.txt"},
                 {{"tree/", ""}, {"tree/sub/", ""}, {"tree/sub/b.txt", "b more"}},
                 twoFilesCopied},
        RaceCase{"a single file appended to",
                 {{"single.bin", "old"}},
                 "single.bin",
                 "single.bin",
                 [](const std::string& work) { append(work + "/single.bin", "+new"); },
                 {"single.bin"},
                 {{"single.bin", "old+new"}},
                 {{"single.bin", "old"}}},
        RaceCase{"a file swapped for another of the same size and date",
                 twoFiles,
                 "tree",
                 "tree/a.txt",
                 [](const std::string& work) { swapKeepingSizeAndDate(work + "/tree/a.txt", "A"); },
                 {"tree/a.txt"},
                 {{"tree/", ""}, {"tree/a.txt", "A"}},
                 twoFilesCopied},
        RaceCase{"a file rewritten in place with its modification time set back",
                 twoFiles,
                 "tree",
                 "tree/sub/b.txt",
                 [](const std::string& work) { rewriteKeepingDate(work + "/tree/sub/b.txt", "B"); },
                 {"tree/sub/b.txt"},
                 {{"tree/", ""}, {"tree/sub/", ""}, {"tree/sub/b.txt", "B"}},
                 twoFilesCopied}));

// Saves a new version over file the way editors and sync tools do: written
// beside it, then renamed over it.
void saveByRenamingOver(const std::string& file, const std::string& contents) {
    writeFile(file + ".saving", contents);
    // rename replaces the file at that name in one step, so during the removal the name suddenly
    // holds another inode with the new contents.
    ASSERT_EQ(::rename((file + ".saving").c_str(), file.c_str()), 0);
}

// A save lands on the first file the removal finds as copied: while that file
// is being removed, or once it is gone and the next one is being removed.
struct SaveCase {
    std::string what;
    Tree files;
    std::string source;
    // 1 saves over the first file at the first removal callback, while it is being removed; 2
    // saves over it at the second callback, after it was handled and the next file is under way.
    int savedWhileRemovingFile;
};

void PrintTo(const SaveCase& row, std::ostream* out) {
    *out << row.what;
}

class FileMoverSave : public FileMoverAcrossDevices,
                      public ::testing::WithParamInterface<SaveCase> {};

// The fifth constructor argument's callback is called with each path as it comes to be removed.
// The lambda records them and, at the chosen call, saves over the first. Only that first path may
// be listed, it must hold "saved", and every file on the other device must keep its original
// contents.
TEST_P(FileMoverSave, ANewVersionSavedDuringTheRemovalStaysAndIsListed) {
    const SaveCase& row = GetParam();
    for (const auto& [path, contents] : row.files) {
        writeFile(work / path, contents);
    }
    std::vector<std::string> removing;
    const auto saveOverTheFirst = [&](const std::string& path) {
        removing.push_back(path);
        if (static_cast<int>(removing.size()) == row.savedWhileRemovingFile) {
            saveByRenamingOver(removing.front(), "saved");
        }
    };

    const MoveOutcome outcome =
        CrossDeviceMove(work / row.source, other / row.source, {}, {}, saveOverTheFirst).run();

    ASSERT_FALSE(removing.empty());
    EXPECT_EQ(outcome.leftBehind, std::vector<std::string>{removing.front()});
    EXPECT_EQ(contentsOf(removing.front()), "saved");
    for (const auto& [path, contents] : row.files) {
        EXPECT_EQ(contentsOf(other / path), contents) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FileMoverSave,
    ::testing::Values(SaveCase{"over a file as it is removed", twoFiles, "tree", 1},
                      SaveCase{"over a file already removed", twoFiles, "tree", 2},
                      SaveCase{
                          "over a single moved file", {{"single.txt", "old"}}, "single.txt", 1}));

// A program goes on saving into a folder of the tree that stayed for its
// first save, while the removal is on in the rest of the tree: what it leaves
// there later is said to have stayed too.
TEST_F(FileMoverAcrossDevices, WhatArrivesInAFolderThatStayedWhileTheRestIsRemovedIsListed) {
    const Tree files{{"tree/one/a.txt", "a"}, {"tree/two/b.txt", "b"}};
    for (const auto& [path, contents] : files) {
        writeFile(work / path, contents);
    }
    std::vector<std::string> removing;
    std::string late;
    // Every path about to be removed is saved over, so both files stay. At the second call
    // late.txt is written into the first file's folder, which stayed. The expected list is sorted
    // and holds both saved files and late.txt, so the outcome must list what stayed in sorted
    // order.
    const auto saveIntoTheFolderThatStayed = [&](const std::string& path) {
        removing.push_back(path);
        saveByRenamingOver(path, "saved");
        if (removing.size() == 2) {
            late = paths::join(paths::deletingLastComponent(removing.front()), "late.txt");
            writeFile(late, "late");
        }
    };

    const MoveOutcome outcome =
        CrossDeviceMove(work / "tree", other / "tree", {}, {}, saveIntoTheFolderThatStayed).run();

    ASSERT_EQ(removing.size(), 2u);
    std::vector<std::string> stayed{removing[0], removing[1], late};
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(outcome.leftBehind, stayed);
}

// Another user who may write in the target's folder renames the fresh copy
// away and a folder of the mover's to its name; then the copy fails (here: the
// disk is full). Undoing the copy must not touch the mover's folder, which the
// other user could not have emptied.
TEST_F(FileMoverAcrossDevices, AFailedCopyUndoesOnlyWhatItMadeWhateverTookItsName) {
    // One above the mover's own unprivileged user, so the racer is a different user who can still
    // write in shared.
    constexpr uid_t otherUser = testing::unprivilegedID + 1;
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root to act as two users (" << testing::unprivilegedID << " and "
                     << otherUser << ")";
    }
    writeFile(work / "tree/a.txt", "a");
    writeFile(other / "shared/Projects/chapter 1.txt", "one");
    writeFile(other / "shared/Projects/chapter 2.txt", "two");
    handToUnprivileged(work.path());
    handToUnprivileged(other.path());
    // 0711 lets other users pass through the folder without listing it; shared at 0777 lets the
    // racer rename any entry in it.
    ASSERT_EQ(::chmod(other.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod((other / "shared").c_str(), 0777), 0);

    // go tells the racer to act; done tells the mover it has.
    int go[2];
    int done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t racer = ::fork();
    if (racer == 0) {
        char byte = 0;
        // Supplementary groups, then the group, then the user are dropped in that order, since
        // once the user is changed the process could no longer change its groups. The racer then
        // waits for the byte on go.
        if (::setgroups(0, nullptr) != 0 || ::setregid(otherUser, otherUser) != 0 ||
            ::setreuid(otherUser, otherUser) != 0 || ::read(go[0], &byte, 1) != 1) {
            // std::_Exit ends the child without running destructors or exit handlers of the state
            // it shares with the parent.
            std::_Exit(1);
        }
        try {
            // The only entry besides Projects is the fresh copy "tree"; it is renamed to "taken
            // away" and Projects takes its name, so undoing the copy would find the mover's own
            // folder there.
            for (const auto& entry : std::filesystem::directory_iterator(other / "shared")) {
                if (entry.path().filename() != "Projects") {
                    std::filesystem::rename(entry.path(), other / "shared/taken away");
                    std::filesystem::rename(other / "shared/Projects", entry.path());
                    break;
                }
            }
        } catch (const std::exception&) {
            std::_Exit(1);
        }
        std::_Exit(::write(done[1], "!", 1) == 1 ? 0 : 1);
    }
    // Only the other user answers: the mover's read ends when it is gone.
    ::close(go[0]);
    ::close(done[1]);
    const std::string said = runUnprivileged([&] {
        // Called once a.txt's copy is complete: it lets the racer swap, waits until it is done,
        // then fails as a full disk would, so the move has to undo a copy whose name now holds
        // Projects.
        const auto swapThenFail = [&](const std::string&) {
            char byte = 0;
            if (::write(go[1], "!", 1) != 1 || ::read(done[0], &byte, 1) != 1) {
                throw std::runtime_error("the other user did not answer");
            }
            throw FileError("Cannot write", other / "shared/tree/a.txt", ENOSPC);
        };
        // said holds what runUnprivileged reports from the mover's run; the test expects it to
        // begin with "threw: " and the FileError's text.
        return CrossDeviceMove(work / "tree", other / "shared/tree", swapThenFail).run().path;
    });
    ::close(go[1]);
    ::close(done[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(racer, &status, 0), racer);
    // A non-zero exit means the racer could not switch users or rename, so nothing below would
    // test the swap.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user failed";

    EXPECT_THAT(said, ::testing::StartsWith("threw: Cannot write"));
    EXPECT_EQ(contentsOf(work / "tree/a.txt"), "a");
    Tree projects;
    // The chapters are gathered by name anywhere under shared, since Projects now sits under the
    // name tree; only that both survive with their contents counts.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(other / "shared")) {
        if (entry.path().filename().string().starts_with("chapter")) {
            projects[entry.path().filename()] = contentsOf(entry.path());
        }
    }
    EXPECT_EQ(projects, (Tree{{"chapter 1.txt", "one"}, {"chapter 2.txt", "two"}}));
}

// A folder of the tree is moved away and a link to another folder, holding
// files of the same names, put in its place, as a process that can write in
// the tree could do while the move works.
class FileMoverSwappedFolder : public FileMoverAcrossDevices {
  protected:
    // A skip in the base's SetUp only returns from that function, so the files are still written,
    // but the test body is not run.
    void SetUp() override {
        FileMoverAcrossDevices::SetUp();
        writeFile(work / "tree/sub/a.txt", "a");
        writeFile(work / "tree/sub/b.txt", "b");
        writeFile(work / "outside/a.txt", "outside a");
        writeFile(work / "outside/b.txt", "outside b");
    }

    // sub, with the real a.txt and b.txt, goes to "away"; the link then put at tree/sub leads to
    // outside, whose files have the same names and other contents.
    void swapSubForALinkToOutside() {
        ASSERT_EQ(::rename((work / "tree/sub").c_str(), (work / "away").c_str()), 0);
        ASSERT_EQ(::symlink((work / "outside").c_str(), (work / "tree/sub").c_str()), 0);
    }
};

// The swap fires after the first file of sub is copied. The test expects a FileError naming
// tree/sub, the partial copy on the other device gone, and the files in outside and away
// unchanged.
TEST_F(FileMoverSwappedFolder, DuringTheCopyStopsTheMoveWithNothingTakenFromOutside) {
    bool swapped = false;
    const auto swapAfterTheFirstFileOfSub = [&](const std::string& copied) {
        if (!swapped && paths::isInside(copied, work / "tree/sub")) {
            swapped = true;
            swapSubForALinkToOutside();
        }
    };

    try {
        CrossDeviceMove(work / "tree", other / "tree", swapAfterTheFirstFileOfSub).run();
        ADD_FAILURE() << "the move went on";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), work / "tree/sub");
        EXPECT_THAT(error.what(), ::testing::HasSubstr("changed while it was being copied"));
    }

    EXPECT_EQ(treeOf(work / "outside"), (Tree{{"a.txt", "outside a"}, {"b.txt", "outside b"}}));
    EXPECT_EQ(treeOf(work / "away"), (Tree{{"a.txt", "a"}, {"b.txt", "b"}}));
    EXPECT_FALSE(isThere(other / "tree"));
}

// outside/b.txt becomes the very file copied from tree/sub/b.txt, so that only
// the way it is reached tells it from the copied one.
TEST_F(FileMoverSwappedFolder, AfterTheCopyRemovesNothingOutsideAndListsTheLink) {
    const auto swapOnceAllIsCopied = [&](const std::string& copied) {
        // The tree's own path is taken as the sign that all under it is copied. outside/b.txt is
        // then made a second name of away/b.txt, the very inode copied, so the removal must refuse
        // it because it is reached through the link. Only tree/sub is expected to be listed.
        if (copied == work / "tree") {
            swapSubForALinkToOutside();
            ASSERT_EQ(::unlink((work / "outside/b.txt").c_str()), 0);
            ASSERT_EQ(::link((work / "away/b.txt").c_str(), (work / "outside/b.txt").c_str()), 0);
        }
    };

    const MoveOutcome outcome =
        CrossDeviceMove(work / "tree", other / "tree", swapOnceAllIsCopied).run();

    EXPECT_EQ(outcome.leftBehind, std::vector<std::string>{work / "tree/sub"});
    EXPECT_EQ(treeOf(work / "outside"), (Tree{{"a.txt", "outside a"}, {"b.txt", "b"}}));
    EXPECT_EQ(treeOf(work / "away"), (Tree{{"a.txt", "a"}, {"b.txt", "b"}}));
    EXPECT_EQ(treeOf(other / "tree"), (Tree{{"sub/", ""}, {"sub/a.txt", "a"}, {"sub/b.txt", "b"}}));
}

// A 1 GiB file with a little data after a leading hole, in its middle, and a
// hole at its end.
TEST_F(FileMoverAcrossDevices, KeepsTheHolesOfASparseFile) {
    // 1 << 30 bytes, with five bytes written at 1 MiB and at the middle, 512 MiB, and nothing
    // after them. If the file already takes more than 1 MiB, the file system filled the holes and
    // the test skips.
    constexpr off_t size = off_t{1} << 30;
    const std::vector<off_t> dataAt{1 << 20, size / 2};
    const std::string sparse = work / "sparse.bin";
    {
        const FileDescriptor file(::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_EQ(::ftruncate(file.get(), size), 0);
        for (const off_t at : dataAt) {
            ASSERT_EQ(::pwrite(file.get(), "data!", 5, at), 5);
        }
    }
    if (allocatedBytes(sparse) > (1 << 20)) {
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";
    }

    FileMover::moveItem(sparse, other / "sparse.bin");

    EXPECT_EQ(lstatOf(other / "sparse.bin").st_size, size);
    EXPECT_LT(allocatedBytes(other / "sparse.bin"), 1 << 20);
    const FileDescriptor copy(::open((other / "sparse.bin").c_str(), O_RDONLY | O_CLOEXEC));
    for (const off_t at : dataAt) {
        // Seven bytes from one before each write: a zero, "data!", a zero, which shows the data
        // landed at the same offsets with holes on both sides.
        std::string bytes(7, '?');
        ASSERT_EQ(::pread(copy.get(), bytes.data(), bytes.size(), at - 1), 7);
        EXPECT_EQ(bytes, std::string("\0data!\0", 7)) << "at " << at;
    }
}

// a.txt and sub/b.txt are one inode inside the tree, so the copy must also be one inode with a
// link count of 2. c.txt shares its inode with outside.txt, which stays behind, so it is copied as
// a file of its own.
TEST_F(FileMoverAcrossDevices, KeepsHardLinksWithinTheTreeAsOneFile) {
    writeFile(work / "tree/a.txt", "shared");
    std::filesystem::create_directory(work / "tree/sub");
    ASSERT_EQ(::link((work / "tree/a.txt").c_str(), (work / "tree/sub/b.txt").c_str()), 0);
    writeFile(work / "outside.txt", "reaches in");
    ASSERT_EQ(::link((work / "outside.txt").c_str(), (work / "tree/c.txt").c_str()), 0);

    EXPECT_FALSE(FileMover::moveItem(work / "tree", other / "tree").isPartial());

    EXPECT_FALSE(isThere(work / "tree"));
    const struct stat a = lstatOf(other / "tree/a.txt");
    EXPECT_EQ(a.st_ino, lstatOf(other / "tree/sub/b.txt").st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
    EXPECT_EQ(contentsOf(other / "tree/sub/b.txt"), "shared");
    // A link from outside the tree cannot come along: its file is copied.
    EXPECT_EQ(lstatOf(other / "tree/c.txt").st_nlink, 1u);
    EXPECT_EQ(contentsOf(other / "tree/c.txt"), "reaches in");
    EXPECT_EQ(contentsOf(work / "outside.txt"), "reaches in");
}

// A file with two names in the tree is rewritten in place once it is copied,
// keeping its size and dates: neither name may go, or the new contents would
// be on neither disk.
TEST_F(FileMoverAcrossDevices, AFileLinkedTwiceRewrittenAfterItsCopyKeepsBothNames) {
    // a.txt and sub/b.txt are one inode. Once all is copied it is rewritten keeping its size and
    // dates; both names must be listed and keep "new", while the copy on the other device keeps
    // "old".
    writeFile(work / "tree/a.txt", "old");
    std::filesystem::create_directory(work / "tree/sub");
    ASSERT_EQ(::link((work / "tree/a.txt").c_str(), (work / "tree/sub/b.txt").c_str()), 0);
    const auto rewriteOnceAllIsCopied = [&](const std::string& copied) {
        if (copied == work / "tree") {
            rewriteKeepingDate(work / "tree/a.txt", "new");
        }
    };

    const MoveOutcome outcome =
        CrossDeviceMove(work / "tree", other / "tree", rewriteOnceAllIsCopied).run();

    EXPECT_EQ(outcome.leftBehind,
              (std::vector<std::string>{work / "tree/a.txt", work / "tree/sub/b.txt"}));
    EXPECT_EQ(contentsOf(work / "tree/a.txt"), "new");
    EXPECT_EQ(contentsOf(work / "tree/sub/b.txt"), "new");
    EXPECT_EQ(contentsOf(other / "tree/a.txt"), "old");
}

// A read-only folder keeps its entries from an unprivileged user. The copy is
// whole and kept, and what could not be removed is listed.
TEST_F(FileMoverAcrossDevices, WhatCannotBeRemovedStaysAndIsListed) {
    writeFile(work / "tree/free.txt", "free");
    writeFile(work / "tree/locked/kept.txt", "kept");
    writeFile(work / "single/file.txt", "single");
    handToUnprivileged(work.path());
    handToUnprivileged(other.path());
    // With 0555 the unprivileged user cannot remove entries from these folders. In tree, free.txt
    // goes but locked/kept.txt stays and is the only line listed, while the copy keeps everything.
    ASSERT_EQ(::chmod((work / "tree/locked").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((work / "single").c_str(), 0555), 0);

    EXPECT_EQ(runUnprivileged([&] {
                  return lines(FileMover::moveItem(work / "tree", other / "tree").leftBehind);
              }),
              work / "tree/locked/kept.txt");
    EXPECT_EQ(treeOf(work / "tree"), (Tree{{"locked/", ""}, {"locked/kept.txt", "kept"}}));
    EXPECT_EQ(treeOf(other / "tree"),
              (Tree{{"free.txt", "free"}, {"locked/", ""}, {"locked/kept.txt", "kept"}}));

    // A single file that cannot be removed at all has not moved: its copy goes.
    EXPECT_THAT(runUnprivileged([&] {
                    return FileMover::moveItem(work / "single/file.txt", other / "file.txt").path;
                }),
                ::testing::StartsWith("threw: "));
    EXPECT_EQ(contentsOf(work / "single/file.txt"), "single");
    EXPECT_FALSE(isThere(other / "file.txt"));

    // Write permission is given back so the entries in these folders can be removed after the
    // test.
    ASSERT_EQ(::chmod((work / "tree/locked").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((work / "single").c_str(), 0755), 0);
}

}  // namespace
}  // namespace tandor
