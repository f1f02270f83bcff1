#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// A disk that refuses RENAME_NOREPLACE, and one that refuses hard links too,
// played through the calls the rename makes.
namespace tandor {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::isThere;
using testing::TemporaryFolder;
using ::testing::UnorderedElementsAre;
using testing::writeFile;

int flagCalls = 0;

int refuseFlag(int, const char*, int, const char*) {
    ++flagCalls;
    errno = EINVAL;
    return -1;
}

int askFlag(int fromFolder, const char* from, int toFolder, const char* to) {
    ++flagCalls;
    return RenameCalls::system().renameNoReplace(fromFolder, from, toFolder, to);
}

int refuseLink(int, const char*, int, const char*) {
    errno = EPERM;
    return -1;
}

bool hasSaved = false;

// Links, then, the first time, a program saves a new version of the file by
// renaming it over the old name, before the old name is taken away.
int linkThenSave(int fromFolder, const char* from, int toFolder, const char* to) {
    const int linked = RenameCalls::system().link(fromFolder, from, toFolder, to);
    if (!hasSaved) {
        hasSaved = true;
        const std::string saving = std::string(from) + ".saving";
        writeFile(saving, "new");
        fs::rename(saving, from);
    }
    return linked;
}

std::vector<std::string> namesLeftIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

int renamed(const std::string& from, const std::string& to,
            WithoutOneStep way = WithoutOneStep::renameOntoFreeName) {
    errno = 0;
    return renameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to, way);
}

struct Kind {
    const char* name;
    // Makes the item at path.
    void (*make)(const std::string& path);
    // Whether the item at path is the one made.
    bool (*isMade)(const std::string& path);
};

const Kind kinds[] = {
    {"file", [](const std::string& path) { writeFile(path, "item"); },
     [](const std::string& path) { return contentsOf(path) == "item"; }},
    {"folder", [](const std::string& path) { writeFile(path + "/inside", "item"); },
     [](const std::string& path) { return contentsOf(path + "/inside") == "item"; }},
    {"link", [](const std::string& path) { fs::create_symlink("nowhere", path); },
     [](const std::string& path) { return fs::read_symlink(path) == "nowhere"; }},
};

std::vector<std::pair<Kind, WithoutOneStep>> kindsAndWays() {
    std::vector<std::pair<Kind, WithoutOneStep>> rows;
    for (const auto& kind : kinds) {
        for (const auto way :
             {WithoutOneStep::renameOntoFreeName, WithoutOneStep::renameOntoReservation}) {
            rows.emplace_back(kind, way);
        }
    }
    return rows;
}

TEST(NoReplaceRename, WhereTheFlagIsRefusedMovesEachKindAndReplacesNothing) {
    for (const auto link : {RenameCalls::system().link, &refuseLink}) {
        const RenameCallsOverride disk({&refuseFlag, link});
        for (const auto& [kind, way] : kindsAndWays()) {
            SCOPED_TRACE(std::string(kind.name) +
                         (link == &refuseLink ? " without hard links" : " with hard links") +
                         (way == WithoutOneStep::renameOntoReservation ? ", reserving" : ""));
            const TemporaryFolder folder;
            kind.make(folder / "item");
            writeFile(folder / "taken file", "theirs");
            writeFile(folder / "taken folder/inside", "theirs");

            for (const auto* taken : {"taken file", "taken folder"}) {
                EXPECT_EQ(renamed(folder / "item", folder / taken, way), -1) << taken;
                EXPECT_EQ(errno, EEXIST) << taken;
            }
            ASSERT_EQ(renamed(folder / "item", folder / "sub/../moved", way), -1);
            EXPECT_EQ(errno, ENOENT);
            ASSERT_EQ(renamed(folder / "item", folder / "moved", way), 0) << std::strerror(errno);

            EXPECT_TRUE(kind.isMade(folder / "moved"));
            EXPECT_EQ(contentsOf(folder / "taken file"), "theirs");
            EXPECT_EQ(contentsOf(folder / "taken folder/inside"), "theirs");
            EXPECT_THAT(namesLeftIn(folder.path()),
                        UnorderedElementsAre("moved", "taken file", "taken folder"));
        }
    }
}

TEST(NoReplaceRename, AsksADiskForTheFlagOnlyUntilItRefusesIt) {
    const RenameCallsOverride disk({&refuseFlag, RenameCalls::system().link});
    flagCalls = 0;
    const TemporaryFolder folder;
    for (const auto* name : {"a", "b", "c"}) {
        writeFile(folder / name, name);
        ASSERT_EQ(renamed(folder / name, folder / (std::string(name) + " moved")), 0);
    }
    EXPECT_EQ(flagCalls, 1);
}

// EINVAL is also what a folder moved into itself meets: that is no refusal of
// the flag, and the disk is asked again next time.
TEST(NoReplaceRename, AFolderMovedIntoItselfFailsAndIsNoRefusal) {
    const RenameCallsOverride disk({&askFlag, RenameCalls::system().link});
    flagCalls = 0;
    const TemporaryFolder folder;
    writeFile(folder / "box/inside", "item");

    EXPECT_EQ(renamed(folder / "box", folder / "box/box"), -1);
    EXPECT_EQ(errno, EINVAL);
    ASSERT_EQ(renamed(folder / "box", folder / "moved"), 0);

    EXPECT_EQ(flagCalls, 2);
    EXPECT_EQ(contentsOf(folder / "moved/inside"), "item");
}

// A save that lands at the old name between the link and the removal of that
// name stays there; the version moved is the one linked.
TEST(NoReplaceRename, ASaveLandingRightAfterTheLinkStaysAtItsName) {
    const RenameCallsOverride disk({&refuseFlag, &linkThenSave});
    hasSaved = false;
    const TemporaryFolder folder;
    writeFile(folder / "report.txt", "old");

    ASSERT_EQ(renamed(folder / "report.txt", folder / "moved.txt"), 0) << std::strerror(errno);

    EXPECT_EQ(contentsOf(folder / "moved.txt"), "old");
    EXPECT_EQ(contentsOf(folder / "report.txt"), "new");
    EXPECT_THAT(namesLeftIn(folder.path()), UnorderedElementsAre("report.txt", "moved.txt"));
}

int failRename(int, const char*, int, const char*) {
    errno = EIO;
    return -1;
}

int failUnlink(int, const char*, int) {
    errno = EIO;
    return -1;
}

// Links and saves as linkThenSave does, then fails every later link: the
// save set aside cannot go back to its name.
int linkThenSaveThenFail(int fromFolder, const char* from, int toFolder, const char* to) {
    if (hasSaved) {
        errno = EIO;
        return -1;
    }
    return linkThenSave(fromFolder, from, toFolder, to);
}

// Each way the removal of the old name can fail: the move ends whole, with
// the file at one name, or names on the standard error what it kept hidden.
TEST(NoReplaceRename, WhatTheOldNameLeavesIsGoneOrSaid) {
    const struct {
        const char* what;
        RenameCalls calls;
        int result;
        // What stays in the folder besides what is hidden, and whether
        // something is hidden and said.
        std::vector<std::string> names;
        bool isKept;
    } cases[] = {
        {"the old name cannot be set aside",
         {&refuseFlag, RenameCalls::system().link, &failRename},
         -1,
         {"report.txt"},
         false},
        {"the save set aside cannot go back",
         {&refuseFlag, &linkThenSaveThenFail},
         0,
         {"moved.txt"},
         true},
        {"the old name set aside cannot be removed",
         {&refuseFlag, RenameCalls::system().link, ::renameat, &failUnlink},
         0,
         {"moved.txt"},
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const RenameCallsOverride disk(each.calls);
        hasSaved = false;
        const TemporaryFolder folder;
        writeFile(folder / "report.txt", "old");

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(renamed(folder / "report.txt", folder / "moved.txt"), each.result);
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(contentsOf(folder / (each.result == 0 ? "moved.txt" : "report.txt")), "old");
        std::vector<std::string> hidden;
        std::vector<std::string> shown;
        for (const auto& name : namesLeftIn(folder.path())) {
            (isSetAsideName(name) ? hidden : shown).push_back(name);
        }
        EXPECT_EQ(shown, each.names);
        ASSERT_EQ(hidden.size(), each.isKept ? 1u : 0u);
        if (each.isKept) {
            EXPECT_THAT(said, ::testing::HasSubstr(folder / hidden.front()));
        }
    }
}

// Saves at the name the way programs do, then renames onto it: the save lands
// in the moment between the rename's last look at the name and the rename.
int saveThenRename(int fromFolder, const char* from, int toFolder, const char* to) {
    const int saved = ::openat(toFolder, to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (saved < 0 || ::write(saved, "theirs", 6) != 6 || ::close(saved) != 0) {
        return -1;
    }
    return ::renameat(fromFolder, from, toFolder, to);
}

// What another program writes at the name as the file takes it is kept
// beside, and the file moved is whole at its name.
TEST(NoReplaceRename, WhatAnotherProgramWritesAtTheNameAsItIsTakenIsKeptBeside) {
    const RenameCallsOverride disk({&refuseFlag, &refuseLink, &saveThenRename});
    const TemporaryFolder folder;
    writeFile(folder / "report.txt", "mine");
    Reservation reservation;

    ASSERT_EQ(
        renameWithoutReplacing(AT_FDCWD, folder / "report.txt", AT_FDCWD, folder / "moved.txt",
                               WithoutOneStep::renameOntoReservation, &reservation),
        0)
        << std::strerror(errno);

    EXPECT_EQ(contentsOf(folder / "moved.txt"), "mine");
    EXPECT_THAT(reservation.keptFromOthers, ::testing::ElementsAre(folder / "moved 2.txt"));
    EXPECT_EQ(contentsOf(folder / "moved 2.txt"), "theirs");
    EXPECT_THAT(namesLeftIn(folder.path()), UnorderedElementsAre("moved.txt", "moved 2.txt"));
}

}  // namespace
}  // namespace tandor
