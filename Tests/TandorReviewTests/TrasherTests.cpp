#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/QuarantineTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using testing::handToUnprivileged;
using testing::isThere;
using ::testing::MatchesRegex;
using testing::QuarantineTrasher;
using testing::runUnprivileged;
using testing::TemporaryFolder;
using testing::writeFile;

TEST(QuarantineTrasher, KeepsTwoItemsOfOneNameApart) {
    const TemporaryFolder folder;
    writeFile(folder / "one/report.pdf", "first");
    writeFile(folder / "two/report.pdf", "second");
    const QuarantineTrasher trasher(folder / "quarantine");

    const std::string first = trasher.trash(folder / "one/report.pdf").path;
    const std::string second = trasher.trash(folder / "two/report.pdf").path;

    EXPECT_NE(first, second);
    EXPECT_THAT(paths::lastComponent(first),
                MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"
                             "-report\\.pdf"));
    EXPECT_EQ(paths::deletingLastComponent(first), folder / "quarantine");
    EXPECT_EQ(contentsOf(first), "first");
    EXPECT_EQ(contentsOf(second), "second");
}

TEST(QuarantineTrasher, MovesAFolderWhole) {
    const TemporaryFolder folder;
    writeFile(folder / "project/src/main.c", "int main;");
    const std::string moved = QuarantineTrasher(folder / "q").trash(folder / "project").path;
    EXPECT_THAT(moved, ::testing::EndsWith("-project"));
    EXPECT_EQ(contentsOf(moved + "/src/main.c"), "int main;");
    EXPECT_FALSE(isThere(folder / "project"));
}

TEST(QuarantineTrasher, FailsWithThePlatformErrorAndMovesNothing) {
    const TemporaryFolder folder;
    EXPECT_THROW(QuarantineTrasher(folder / "q").trash(folder / "missing"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "q"));

    writeFile(folder / "file-not-folder", "");
    writeFile(folder / "keep", "kept");
    EXPECT_THROW(QuarantineTrasher(folder / "file-not-folder").trash(folder / "keep"), FileError);
    EXPECT_EQ(contentsOf(folder / "keep"), "kept");
}

std::string infoFile(const std::string& trash, const std::string& name) {
    return trash + "/info/" + name + ".trashinfo";
}

TEST(SystemTrasher, ReservesTheNameThenMovesIntoTheHomeTrash) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "a/my report 100%.pdf", "first");
    writeFile(home / "b/my report 100%.pdf", "second");
    writeFile(home / "c/caf\xE9", "latin-1 name");

    const std::string first = SystemTrasher().trash(home / "a/my report 100%.pdf").path;
    const std::string second = SystemTrasher().trash(home / "b/my report 100%.pdf").path;
    const std::string third = SystemTrasher().trash(home / "c/caf\xE9").path;

    EXPECT_EQ(first, trash + "/files/my report 100%.pdf");
    EXPECT_EQ(second, trash + "/files/my report 100% 2.pdf");
    EXPECT_EQ(contentsOf(first), "first");
    EXPECT_EQ(contentsOf(second), "second");
    EXPECT_EQ(third, trash + "/files/caf\xE9");
    EXPECT_THAT(
        contentsOf(infoFile(trash, "my report 100% 2.pdf")),
        MatchesRegex("\\[Trash Info\\]\nPath=" + home.path() +
                     "/b/my%20report%20100%25\\.pdf\n"
                     "DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n"));
    EXPECT_THAT(contentsOf(infoFile(trash, "caf\xE9")), ::testing::HasSubstr("/c/caf%E9\n"));
}

TEST(SystemTrasher, SkipsANameTakenInFilesWithoutTouchingIt) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(trash + "/files/notes", "orphan");
    writeFile(home / "notes", "mine");

    EXPECT_EQ(SystemTrasher().trash(home / "notes").path, trash + "/files/notes 2");
    EXPECT_EQ(contentsOf(trash + "/files/notes"), "orphan");
    EXPECT_FALSE(isThere(infoFile(trash, "notes")));
    EXPECT_TRUE(isThere(infoFile(trash, "notes 2")));
}

// Trashing path is refused as protected, with a message that names it.
void expectProtectedFromTrash(const std::string& path) {
    try {
        SystemTrasher().trash(path);
        ADD_FAILURE() << "trashed " << path;
    } catch (const ReviewError& error) {
        EXPECT_EQ(error.errorCase(), ReviewError::Case::protectedFromTrash) << path;
        EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot move " + path + " to the Trash"));
    }
}

TEST(SystemTrasher, RefusesTheHomeTheTrashAndWhatHoldsIt) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(trash + "/files/old", "old");
    for (const auto& path :
         {trash + "/files/old", home.path() + "/./.local/share/", std::string("/")}) {
        expectProtectedFromTrash(path);
    }
    EXPECT_EQ(contentsOf(trash + "/files/old"), "old");
}

TEST(SystemTrasher, RefusesTandorsDataAndCacheAndEveryFolderHoldingTheHome) {
    const TemporaryFolder root;
    std::filesystem::create_directories(root / "users/me");
    std::filesystem::create_directory_symlink(root / "users", root / "home-link");
    testing::EnvironmentOverride environment;
    environment.set("HOME", root / "home-link/me")
        .set("XDG_DATA_HOME", root / "data")
        .set("XDG_CACHE_HOME", root / "cache");
    writeFile(root / "data/Tandor/history.json", "[]");
    writeFile(root / "cache/Tandor/qmlcache/Main.qmlc", "");
    for (const auto& path : {root / "data/Tandor/history.json", root / "home-link",
                             root / "cache/Tandor", root / "cache/Tandor/qmlcache/Main.qmlc"}) {
        expectProtectedFromTrash(path);
        EXPECT_TRUE(isThere(path)) << path;
    }
    EXPECT_EQ(contentsOf(root / "data/Tandor/history.json"), "[]");
    EXPECT_TRUE(std::filesystem::is_directory(root / "home-link/me"));
}

// Another program swaps a folder on the item's path for a link to where the
// data folder lies, after the checks and before the move: the data folder must
// stay, and no info file may name a place the item did not leave.
TEST(SystemTrasher, AFolderSwappedForALinkBeforeTheMoveCannotSendTheDataFolderAway) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / ".local/share/Tandor/history.json", "[]");
    writeFile(home / "box/Tandor/notes", "decoy");
    const SystemTrasher racer([&](const std::string&) {
        std::filesystem::rename(home / "box", home / "box-away");
        std::filesystem::create_directory_symlink(home / ".local/share", home / "box");
    });

    EXPECT_THROW(racer.trash(home / "box/Tandor"), FileError);
    EXPECT_EQ(contentsOf(home / ".local/share/Tandor/history.json"), "[]");
    EXPECT_EQ(contentsOf(home / "box-away/Tandor/notes"), "decoy");
    EXPECT_TRUE(std::filesystem::is_empty(trash + "/files"));
    EXPECT_TRUE(std::filesystem::is_empty(trash + "/info"));
}

// Another program swaps the Trash's files/ folder for a link after the info
// file is written and before the move: the item must not go where the link
// leads, and no info file may stay for a move that did not happen.
TEST(SystemTrasher, AFilesFolderSwappedForALinkCannotSendTheItemElsewhere) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "x.txt", "x");
    std::filesystem::create_directory(home / "elsewhere");
    const SystemTrasher racer([&](const std::string&) {
        std::filesystem::rename(trash + "/files", trash + "/files-away");
        std::filesystem::create_directory_symlink(home / "elsewhere", trash + "/files");
    });

    EXPECT_THROW(racer.trash(home / "x.txt"), FileError);
    EXPECT_EQ(contentsOf(home / "x.txt"), "x");
    EXPECT_TRUE(std::filesystem::is_empty(home / "elsewhere"));
    EXPECT_TRUE(std::filesystem::is_empty(trash + "/files-away"));
    EXPECT_TRUE(std::filesystem::is_empty(trash + "/info"));
}

// A batch opens the Trash's folders once. When another program moves the
// Trash away between two moves, the next item goes into the Trash made anew at
// its path, not after the one moved away.
TEST(SystemTrasher, ABatchFollowsATrashMovedAwayBetweenItsMoves) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "one", "1");
    writeFile(home / "two", "2");
    const SystemTrasher trasher;
    const auto batch = trasher.startBatch();

    EXPECT_EQ(batch->trash(home / "one").path, trash + "/files/one");
    std::filesystem::rename(trash, home / "emptied");
    EXPECT_EQ(batch->trash(home / "two").path, trash + "/files/two");

    EXPECT_EQ(contentsOf(trash + "/files/two"), "2");
    EXPECT_THAT(contentsOf(infoFile(trash, "two")), ::testing::HasSubstr("Path=" + home / "two"));
    EXPECT_FALSE(isThere(home / "emptied/files/two"));
    EXPECT_FALSE(isThere(infoFile(home / "emptied", "two")));
}

// A batch keeps the folder of its last item open for the items after it.
// When another program swaps that folder for a link to where the data folder
// lies between two moves, the next item is judged where the link leads: the
// data folder must stay, and so must the item in the folder swapped away.
TEST(SystemTrasher, ABatchOpensAgainAFolderSwappedForALinkBetweenItsMoves) {
    const FixtureHome home;
    writeFile(home / ".local/share/Tandor/history.json", "[]");
    writeFile(home / "box/first", "1");
    writeFile(home / "box/Tandor/notes", "decoy");
    const SystemTrasher trasher;
    const auto batch = trasher.startBatch();

    batch->trash(home / "box/first");
    std::filesystem::rename(home / "box", home / "box-away");
    std::filesystem::create_directory_symlink(home / ".local/share", home / "box");

    EXPECT_THROW(batch->trash(home / "box/Tandor"), ReviewError);
    EXPECT_EQ(contentsOf(home / ".local/share/Tandor/history.json"), "[]");
    EXPECT_EQ(contentsOf(home / "box-away/Tandor/notes"), "decoy");
}

TEST(SystemTrasher, AMissingItemIsAPlatformError) {
    const FixtureHome home;
    EXPECT_THROW(SystemTrasher().trash(home / "nothing"), FileError);
}

bool holdsNothing(const std::string& folder) {
    return !isThere(folder) || std::filesystem::is_empty(folder);
}

TEST(SystemTrasher, RefusesAPathHoldingANulAndWritesNothing) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "docs", "mine");
    try {
        SystemTrasher().trash(home / std::string("docs\0x", 6));
        ADD_FAILURE() << "trashed a path holding a NUL";
    } catch (const FileError& error) {
        EXPECT_EQ(error.errorNumber(), EINVAL);
    }
    EXPECT_EQ(contentsOf(home / "docs"), "mine");
    EXPECT_TRUE(holdsNothing(trash + "/files"));
    EXPECT_TRUE(holdsNothing(trash + "/info"));
}

TEST(SystemTrasher, ForgetTrashInfoLeavesEverythingAloneForAPathHoldingANul) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "notes", "mine");
    const std::string trashed = SystemTrasher().trash(home / "notes").path;

    // Read only up to the NUL, this names the info file of the real "notes".
    SystemTrasher::forgetTrashInfo(trash + "/files/notes.trashinfo" + std::string(1, '\0'),
                                   home / "notes");
    SystemTrasher::forgetTrashInfo(trashed, home / "notes" + std::string(1, '\0'));

    EXPECT_TRUE(isThere(infoFile(trash, "notes")));
}

// The name choice itself is tested in TrashNameTests; here, that the move
// uses it and keeps two shortened items apart.
TEST(SystemTrasher, ShortensANameTooLongForItsInfoFileAndKeepsItUnique) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    const std::string name = std::string(246, 'a') + ".pdf";
    writeFile(home / "a/" + name, "first");
    writeFile(home / "b/" + name, "second");

    const std::string first = SystemTrasher().trash(home / "a/" + name).path;
    const std::string second = SystemTrasher().trash(home / "b/" + name).path;

    EXPECT_EQ(first, trash + "/files/" + std::string(241, 'a') + ".pdf");
    EXPECT_EQ(second, trash + "/files/" + std::string(239, 'a') + " 2.pdf");
    EXPECT_EQ(contentsOf(first), "first");
    EXPECT_EQ(contentsOf(second), "second");
    EXPECT_THAT(contentsOf(infoFile(trash, std::string(239, 'a') + " 2.pdf")),
                ::testing::HasSubstr("\nPath=" + home.path() + "/b/" + name));
    EXPECT_FALSE(isThere(home / "a/" + name));
}

// Releasing the names a cut-short commit set aside removes the info files
// that have no item in files/. That answer needs the whole of files/: an
// unreadable one once counted as empty, and the info file of an item really
// in the Trash went, leaving the item with no way back.
TEST(SystemTrasher, ReleaseRemovesOnlyInfoFilesThatAWholeListingShowsToHaveNoItem) {
    for (const bool filesReadable : {true, false}) {
        SCOPED_TRACE(filesReadable ? "files/ readable" : "files/ unreadable");
        const FixtureHome home;
        const std::string trash = home / ".local/share/Trash";
        const std::string original = home / "a/report.pdf";
        writeFile(original, "report");
        ASSERT_EQ(SystemTrasher().trash(original).path, trash + "/files/report.pdf");
        writeFile(infoFile(trash, "report 2.pdf"), contentsOf(infoFile(trash, "report.pdf")));
        handToUnprivileged(home.path());
        ASSERT_EQ(::chmod((trash + "/files").c_str(), filesReadable ? 0700 : 0300), 0);

        EXPECT_EQ(runUnprivileged([&] {
                      SystemTrasher().release({original});
                      return std::string("released");
                  }),
                  "released");

        EXPECT_TRUE(isThere(infoFile(trash, "report.pdf")));
        EXPECT_EQ(isThere(infoFile(trash, "report 2.pdf")), !filesReadable);
    }
}

TEST(SystemTrasher, AnItemOnAnotherDiskGoesToThatDisksOwnTrash) {
    const FixtureHome home;
    struct stat homeInfo {
    }, shmInfo{};
    if (::stat(home.path().c_str(), &homeInfo) != 0 || ::stat("/dev/shm", &shmInfo) != 0 ||
        homeInfo.st_dev == shmInfo.st_dev) {
        GTEST_SKIP() << "/dev/shm is not a disk of its own here";
    }
    const std::string volumeTrash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    const bool trashWasThere = isThere(volumeTrash);
    const TemporaryFolder scratch;  // only for a unique name
    const std::string name = "tandor-" + paths::lastComponent(scratch.path());
    writeFile("/dev/shm/" + name, "on tmpfs");

    const std::string trashed = SystemTrasher().trash("/dev/shm/" + name).path;

    EXPECT_EQ(trashed, volumeTrash + "/files/" + name);
    EXPECT_EQ(contentsOf(trashed), "on tmpfs");
    EXPECT_THAT(contentsOf(infoFile(volumeTrash, name)),
                ::testing::HasSubstr("Path=/dev/shm/" + name + "\n"));
    std::filesystem::remove(trashed);
    std::filesystem::remove(infoFile(volumeTrash, name));
    if (!trashWasThere) {
        std::filesystem::remove_all(volumeTrash);
    }
}

}  // namespace
}  // namespace tandor
