#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuseDisk.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/SystemTrasher.hpp"

// A home on a FUSE exFAT disk, which refuses both the no-replace rename and
// hard links and keeps times to 10 ms: moves onto it go through, another
// program's save at an item's name is never lost or mixed with the item, and
// a move killed with the name held leaves nothing there.
namespace tandor {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::isThere;
using testing::someDay;
using testing::writeFile;

class OnAnExfatHome : public ::testing::Test {
  protected:
    void SetUp() override {
        if (disk.failure()) {
            GTEST_SKIP() << "cannot mount a FUSE exFAT disk on the home here (" << *disk.failure()
                         << ")";
        }
    }

    // Trashes the item at path and returns its record's id.
    UUID trash(const std::string& path) const {
        ReviewPile pile;
        pile.add({path, 1, std::nullopt});
        const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
        const auto committed =
            ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
        EXPECT_EQ(committed.moved.size(), 1u) << path;
        return committed.moved.empty() ? UUID::random() : committed.moved.front().id;
    }

    testing::FixtureHome home;
    testing::ExfatDisk disk{home.path()};
    testing::OtherDeviceFolder other;
};

TEST_F(OnAnExfatHome, FilesSortedIntoItFromAnotherDiskAllMove) {
    if (!other.isOnAnotherDeviceThan(home.path())) {
        GTEST_SKIP() << "no /dev/shm for another disk here";
    }
    SortingStore store(SortingStore::defaultURL());
    for (int number = 0; number < 5; ++number) {
        const std::string name = "photo " + std::to_string(number) + ".jpg";
        writeFile(other / name, "bytes of " + name);
        // Times finer than the disk keeps, as a memory disk gives them.
        const timespec times[2] = {{1'700'000'000, 883'332'389}, {1'700'000'000, 883'332'389}};
        ::utimensat(AT_FDCWD, (other / name).c_str(), times, 0);
        SCOPED_TRACE(name);

        const auto moved = store.move(other / name, 1, home / "Sorted", std::nullopt, someDay);

        EXPECT_EQ(moved.record.movedPath, home / ("Sorted/" + name));
        EXPECT_EQ(contentsOf(home / ("Sorted/" + name)), "bytes of " + name);
        EXPECT_FALSE(isThere(other / name));
    }
}

TEST_F(OnAnExfatHome, APutBackWithinItNeedsNoRoomForACopy) {
    const std::string original = home / "films/big.bin";
    fs::create_directories(home / "films");
    std::string chunk(1 << 20, 'b');
    {
        std::ofstream out(original, std::ios::binary);
        for (int mebibyte = 0; mebibyte < 40; ++mebibyte) {
            out << chunk;
        }
    }
    const UUID id = trash(original);
    struct statvfs room {};
    ASSERT_EQ(::statvfs(home.path().c_str(), &room), 0);
    const auto free = static_cast<off_t>(room.f_bavail * room.f_frsize);
    const FileDescriptor filler(
        ::open((home / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    ASSERT_EQ(::ftruncate(filler.get(), free - (20 << 20)), 0) << std::strerror(errno);

    CleanupHistory history(CleanupHistory::defaultURL());
    const auto result = history.restoreAll({id});

    EXPECT_THAT(result.failed, IsEmpty()) << result.failed.front().error;
    EXPECT_EQ(fs::file_size(original), 40u << 20);
}

// A program that saves at the item's name while it arrives, the moment before
// the item takes that name; armed for one name at a time.
std::string savedAt;

int saveThenRename(int fromFolder, const char* from, int toFolder, const char* to) {
    if (!savedAt.empty() && fs::path(to).filename() == savedAt) {
        savedAt.clear();
        const int saved = ::openat(toFolder, to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (saved >= 0) {
            EXPECT_EQ(::write(saved, "theirs", 6), 6);
            ::close(saved);
        }
    }
    return ::renameat(fromFolder, from, toFolder, to);
}

// Both the item and what the other program saved are whole at the end, the
// item at its name, the save beside it, and the caller is told where.
TEST_F(OnAnExfatHome, ASaveAtTheNameAsTheItemArrivesIsKeptBesideIt) {
    const bool isOtherDisk = other.isOnAnotherDeviceThan(home.path());
    const struct {
        const char* what;
        bool needsOtherDisk;
        // Makes the item, moves it to its name and returns what was kept beside.
        std::function<std::vector<std::string>(const std::string& name)> move;
    } cases[] = {
        {"a put-back within the disk", false,
         [&](const std::string& name) {
             writeFile(home / name, "mine");
             const UUID id = trash(home / name);
             const RenameCallsOverride disk({RenameCalls::system().renameNoReplace,
                                             RenameCalls::system().link, &saveThenRename});
             savedAt = name;
             return CleanupHistory(CleanupHistory::defaultURL()).restoreAll({id}).keptFromOthers;
         }},
        {"a sorting move within the disk", false,
         [&](const std::string& name) {
             writeFile(home / ("inbox/" + name), "mine");
             const RenameCallsOverride disk({RenameCalls::system().renameNoReplace,
                                             RenameCalls::system().link, &saveThenRename});
             savedAt = name;
             return SortingStore(SortingStore::defaultURL())
                 .move(home / ("inbox/" + name), 1, home.path(), std::nullopt, someDay)
                 .keptFromOthers;
         }},
        {"a sorting move from another disk", true,
         [&](const std::string& name) {
             writeFile(other / name, "mine");
             const RenameCallsOverride disk({RenameCalls::system().renameNoReplace,
                                             RenameCalls::system().link, &saveThenRename});
             savedAt = name;
             return SortingStore(SortingStore::defaultURL())
                 .move(other / name, 1, home.path(), std::nullopt, someDay)
                 .keptFromOthers;
         }},
    };
    int number = 0;
    for (const auto& each : cases) {
        if (each.needsOtherDisk && !isOtherDisk) {
            continue;
        }
        SCOPED_TRACE(each.what);
        const std::string name = "report " + std::to_string(++number) + ".txt";
        const std::string beside = "report " + std::to_string(number) + " 2.txt";

        const auto kept = each.move(name);

        EXPECT_TRUE(savedAt.empty()) << "the other program never saved";
        EXPECT_EQ(contentsOf(home / name), "mine");
        EXPECT_EQ(contentsOf(home / beside), "theirs");
        EXPECT_THAT(kept, ElementsAre(home / beside));
    }
}

enum class Move { putBack, sort, trash };

// The move of the item at original; killed where it renames onto the name.
void runMove(Move move, const std::string& original, const std::string& sorted, const UUID& id) {
    switch (move) {
        case Move::putBack:
            CleanupHistory(CleanupHistory::defaultURL()).restoreAll({id});
            break;
        case Move::sort:
            SortingStore(SortingStore::defaultURL())
                .move(original, 1, sorted, std::nullopt, someDay);
            break;
        case Move::trash: {
            ReviewPile pile;
            pile.add({original, 1, std::nullopt});
            ReviewCommitter(std::make_shared<SystemTrasher>(),
                            std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
                .commit(pile);
            break;
        }
    }
}

// What the next start settles of the move cut short.
void recoverMove(Move move) {
    switch (move) {
        case Move::putBack:
            CleanupHistory{CleanupHistory::defaultURL()};
            break;
        case Move::sort:
            SortingStore{SortingStore::defaultURL()};
            break;
        case Move::trash:
            HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
            break;
    }
}

std::string killedAt;

int killAtTheName(int fromFolder, const char* from, int toFolder, const char* to) {
    if (fs::path(to).filename() == killedAt) {
        ::raise(SIGKILL);
    }
    return ::renameat(fromFolder, from, toFolder, to);
}

// A move killed right after it made the empty file or folder that holds the
// item's name, at the rename onto it: the next start removes what holds the
// name, known by the journal, or finds nothing made there, and the item,
// whole where it was, moves on the next try.
TEST_F(OnAnExfatHome, AMoveKilledWithTheNameHeldLeavesNothingThere) {
    const struct {
        const char* what;
        bool isFolder;
        Move move;
    } cases[] = {
        {"a file put back", false, Move::putBack}, {"a folder put back", true, Move::putBack},
        {"a file sorted", false, Move::sort},      {"a folder sorted", true, Move::sort},
        {"a folder trashed", true, Move::trash},
    };
    int number = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string name = "item " + std::to_string(++number);
        const std::string original = home / ("inbox/" + name);
        const std::string text = each.isFolder ? original + "/inside.txt" : original;
        writeFile(text, "mine");
        const std::string targets[] = {original, home / ("Sorted/" + name),
                                       home / (".local/share/Trash/files/" + name)};
        const std::string& target = targets[static_cast<int>(each.move)];
        fs::create_directories(home / "Sorted");
        const UUID id = each.move == Move::putBack ? trash(original) : UUID::random();

        const pid_t child = ::fork();
        if (child == 0) {
            killedAt = name;
            const RenameCallsOverride disk({RenameCalls::system().renameNoReplace,
                                            RenameCalls::system().link, &killAtTheName});
            try {
                runMove(each.move, original, home / "Sorted", id);
            } catch (...) {
            }
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the move ended before it held the name";

        recoverMove(each.move);
        EXPECT_FALSE(isThere(target)) << "the name is still held";
        if (each.move != Move::putBack) {
            EXPECT_EQ(contentsOf(text), "mine") << "not whole where it was";
        }
        runMove(each.move, original, home / "Sorted", id);
        EXPECT_EQ(contentsOf(each.isFolder ? target + "/inside.txt" : target), "mine");
    }
}

}  // namespace
}  // namespace tandor
