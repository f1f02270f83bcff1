/*
 * Runs the trash, put-back and sorting moves on a home folder that FuseDisk mounts through bindfs,
 * and checks that each one ends with every item where it belongs. Each OnAFuseHome test gets a new
 * FixtureHome with the disk mounted over it, and SetUp skips the test when the disk could not
 * mount. commit sends a pile through a SystemTrasher and the fixture's shared history.
 * everythingIn lists what is left, so a test can assert that nothing lingers beside the moved
 * items.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuseDisk.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorReview/TrashInfoFile.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// A home on a FUSE disk, which refuses the no-replace rename as NFS, SMB,
// sshfs and eCryptfs do: every commit, move and put-back must still end with
// the item where it belongs, nothing left behind and nothing replaced.
namespace tandor {
namespace {

using testing::contentsOf;
using ::testing::ElementsAre;
using testing::FixtureHome;
using testing::FuseDisk;
using ::testing::IsEmpty;
using testing::isThere;
using testing::OtherDeviceFolder;
using testing::someDay;
using ::testing::UnorderedElementsAre;
using testing::writeFile;

// Every path below folder, relative to it; the home's support folder and
// Trash (.local) are left out.
std::vector<std::string> everythingIn(const std::string& folder) {
    std::vector<std::string> found;
    // disable_recursion_pending stops the iterator from going into .local on the next increment,
    // and continue keeps .local itself off the list. Only the top-level .local is skipped, because
    // the whole relative path is compared.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string relative = std::filesystem::relative(entry->path(), folder);
        if (relative == ".local") {
            entry.disable_recursion_pending();
            continue;
        }
        found.push_back(relative);
    }
    return found;
}

// Puts each failure's error on its own line, so a failed size assertion shows why each item did
// not move. It is empty when nothing failed.
std::string reasons(const CommitResult& result) {
    std::string said;
    for (const auto& failure : result.failed) {
        said += failure.error + "\n";
    }
    return said;
}

class OnAFuseHome : public ::testing::Test {
  protected:
    // Members are built before SetUp runs, so the disk has already tried to mount and failure()
    // holds the final answer.
    void SetUp() override {
        if (disk.failure()) {
            GTEST_SKIP() << "cannot mount a FUSE disk on the home here (" << *disk.failure() << ")";
        }
    }

    // Each call builds a new ReviewCommitter and SystemTrasher but reuses the fixture's history,
    // so later restoreAll calls can read the records this commit writes.
    CommitResult commit(const std::vector<std::string>& paths) const {
        ReviewPile pile;
        for (const auto& path : paths) {
            pile.add({path, 1, std::nullopt});
        }
        return ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    }

    std::string trash() const { return home / ".local/share/Trash"; }

    FixtureHome home;
    // home is declared before disk, so the disk mounts on a folder that already exists, and it is
    // unmounted before the home is removed.
    FuseDisk disk{home.path()};
    std::shared_ptr<CleanupHistory> history =
        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
};

TEST_F(OnAFuseHome, TheTrashTakesAFileAndAFolder) {
    writeFile(home / "Downloads/movie.mkv", "movie");
    writeFile(home / "Projects/old/build/out.o", "object");

    const auto result = commit({home / "Downloads/movie.mkv", home / "Projects/old/build"});

    ASSERT_EQ(result.moved.size(), 2u) << reasons(result);
    EXPECT_EQ(result.moved[0].trashedPath, trash() + "/files/movie.mkv");
    EXPECT_EQ(result.moved[1].trashedPath, trash() + "/files/build");
    EXPECT_EQ(contentsOf(trash() + "/files/movie.mkv"), "movie");
    EXPECT_EQ(contentsOf(trash() + "/files/build/out.o"), "object");
    EXPECT_THAT(everythingIn(trash() + "/info"),
                UnorderedElementsAre("movie.mkv.trashinfo", "build.trashinfo"));
    // The source folders stay: Projects/old remains with build gone from it, and Downloads remains
    // without movie.mkv.
    EXPECT_THAT(everythingIn(home.path()),
                UnorderedElementsAre("Downloads", "Projects", "Projects/old"));
}

TEST_F(OnAFuseHome, TheTrashLeavesAnOrphanOfTheSameNameAlone) {
    writeFile(trash() + "/files/notes", "orphan");
    writeFile(home / "notes", "mine");

    const auto result = commit({home / "notes"});

    ASSERT_EQ(result.moved.size(), 1u) << reasons(result);
    // An orphan "notes" in files/ has no info file, yet it keeps its name and contents. The new
    // item takes "notes 2", even though the disk refuses the no-replace rename.
    EXPECT_EQ(result.moved[0].trashedPath, trash() + "/files/notes 2");
    EXPECT_EQ(contentsOf(trash() + "/files/notes"), "orphan");
    EXPECT_EQ(contentsOf(trash() + "/files/notes 2"), "mine");
    EXPECT_THAT(everythingIn(trash() + "/info"), ElementsAre("notes 2.trashinfo"));
    EXPECT_THAT(everythingIn(home.path()), IsEmpty());
}

TEST_F(OnAFuseHome, PutBackReturnsTheItemAndClearsTheTrash) {
    writeFile(home / "Documents/letter.txt", "letter");
    writeFile(home / "Documents/album/one.jpg", "one");
    const auto result = commit({home / "Documents/letter.txt", home / "Documents/album"});
    ASSERT_EQ(result.moved.size(), 2u) << reasons(result);

    const auto restored = history->restoreAll({result.moved[0].id, result.moved[1].id});

    // The message after << is built only when the assertion fails, so failed[0] exists whenever it
    // is read.
    ASSERT_THAT(restored.failed, IsEmpty()) << restored.failed[0].error;
    EXPECT_EQ(contentsOf(home / "Documents/letter.txt"), "letter");
    EXPECT_EQ(contentsOf(home / "Documents/album/one.jpg"), "one");
    EXPECT_THAT(everythingIn(trash() + "/files"), IsEmpty());
    EXPECT_THAT(everythingIn(trash() + "/info"), IsEmpty());
    EXPECT_THAT(everythingIn(home.path()),
                UnorderedElementsAre("Documents", "Documents/letter.txt", "Documents/album",
                                     "Documents/album/one.jpg"));
}

TEST_F(OnAFuseHome, SortingMovesAFileAndAFolderAndPutsThemBack) {
    writeFile(home / "a.txt", "a");
    writeFile(home / "Sorting/a.txt", "already there");
    writeFile(home / "photos/b.jpg", "b");
    SortingStore store(SortingStore::defaultURL());

    const auto file = store.move(home / "a.txt", 1, home / "Sorting", std::nullopt, someDay);
    const auto folder = store.move(home / "photos", 1, home / "Sorting", std::nullopt, someDay);

    // Sorting/a.txt already exists, so the moved file takes the next free name, "a 2.txt".
    EXPECT_EQ(file.record.movedPath, home / "Sorting/a 2.txt");
    EXPECT_EQ(folder.record.movedPath, home / "Sorting/photos");
    EXPECT_EQ(contentsOf(home / "Sorting/a.txt"), "already there");
    EXPECT_EQ(contentsOf(home / "Sorting/a 2.txt"), "a");
    EXPECT_EQ(contentsOf(home / "Sorting/photos/b.jpg"), "b");
    EXPECT_THAT(everythingIn(home.path()),
                UnorderedElementsAre("Sorting", "Sorting/a.txt", "Sorting/a 2.txt",
                                     "Sorting/photos", "Sorting/photos/b.jpg"));

    EXPECT_THAT(store.undo(file.record.id).leftBehind, IsEmpty());
    EXPECT_THAT(store.undo(folder.record.id).leftBehind, IsEmpty());
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
    EXPECT_EQ(contentsOf(home / "photos/b.jpg"), "b");
    // Undo puts both items back without touching the file that was already in Sorting.
    EXPECT_THAT(everythingIn(home.path()), UnorderedElementsAre("Sorting", "Sorting/a.txt", "a.txt",
                                                                "photos", "photos/b.jpg"));
}

// A commit killed between the link of a file into files/ and the removal of
// its old name, and the next start's recovery within a second: the disk still
// shows the link count it cached before the link.
TEST_F(OnAFuseHome, TheNextStartDropsASecondNameInTheTrashWhateverCountTheDiskShows) {
    writeFile(home / "notes.txt", "notes");
    // Writes the info file that a commit writes before it moves the item, as if the commit had
    // been killed after this step.
    writeFile(trash() + "/info/notes.txt.trashinfo", trashInfo(home / "notes.txt", someDay));
    std::filesystem::create_directories(trash() + "/files");
    struct stat cached {};
    // This lstat makes the disk cache the entry with a link count of 1 before the second name is
    // made.
    ASSERT_EQ(::lstat((home / "notes.txt").c_str(), &cached), 0);
    const std::string mirror = disk.mirrored();
    // The link is made through the mirrored folder, behind the disk's back, so the disk's cached
    // count stays at 1.
    ASSERT_EQ(::link((mirror + "/notes.txt").c_str(),
                     (mirror + "/.local/share/Trash/files/notes.txt").c_str()),
              0);
    ASSERT_EQ(::lstat((home / "notes.txt").c_str(), &cached), 0);
    // If the disk already shows 2, the stale count cannot be staged, and the test skips instead of
    // passing without testing it.
    if (cached.st_nlink != 1) {
        GTEST_SKIP() << "the disk showed the new link count at once";
    }

    // The recovery is given the original path. The test expects the second name in files/ and the
    // info file to go, while home/notes.txt keeps its contents.
    SystemTrasher().release({home / "notes.txt"});

    EXPECT_EQ(contentsOf(home / "notes.txt"), "notes");
    EXPECT_THAT(everythingIn(trash() + "/files"), IsEmpty());
    EXPECT_THAT(everythingIn(trash() + "/info"), IsEmpty());
}

TEST_F(OnAFuseHome, AFolderMovedToAnotherDiskLeavesNothingBehind) {
    const OtherDeviceFolder other;
    // OtherDeviceFolder gives an empty path when no second device is available.
    if (other.path().empty()) {
        GTEST_SKIP() << "no /dev/shm for another disk here";
    }
    writeFile(home / "Project/src/main.c", "int main;");
    writeFile(home / "Project/notes.txt", "notes");
    SortingStore store(SortingStore::defaultURL());

    // The target is on another device, so a rename cannot carry the folder. The test expects the
    // whole tree at the target and nothing, not even an empty src, left in the home.
    const auto moved = store.move(home / "Project", 1, other / "Sorting", std::nullopt, someDay);

    EXPECT_EQ(moved.record.movedPath, other / "Sorting/Project");
    EXPECT_THAT(moved.record.leftBehind, IsEmpty());
    EXPECT_EQ(contentsOf(other / "Sorting/Project/src/main.c"), "int main;");
    EXPECT_EQ(contentsOf(other / "Sorting/Project/notes.txt"), "notes");
    EXPECT_THAT(everythingIn(home.path()), IsEmpty());
    EXPECT_THAT(everythingIn(other.path()),
                UnorderedElementsAre("Sorting", "Sorting/Project", "Sorting/Project/src",
                                     "Sorting/Project/src/main.c", "Sorting/Project/notes.txt"));
}

}  // namespace
}  // namespace tandor
