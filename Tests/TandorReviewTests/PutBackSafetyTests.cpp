#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/QuarantineTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// What put-backs from another disk cut short by a kill leave behind, judged
// after the next load of the store that records them.
namespace tandor {
namespace {

using testing::FixtureHome;
using ::testing::IsEmpty;
using testing::isThere;
using testing::OtherDeviceFolder;
using testing::privateEntriesIn;
using testing::QuarantineTrasher;
using testing::someDay;
using testing::writeFile;

std::uintmax_t sizeAt(const std::string& path) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(path, missing);
    return missing ? 0 : size;
}

// A way to take an item away to another disk and put it back, with the store
// that records both.
struct PutBackKind {
    const char* name;
    // Moves the item at original into folder on the other disk; returns the
    // id of its record and the path it went to.
    std::function<std::pair<UUID, std::string>(const std::string& original,
                                               const std::string& folder)>
        takeAway;
    // Puts the item of the record back.
    std::function<void(const UUID& id)> putBack;
    // Loads the store as the next start does and tells whether it records the
    // item as back.
    std::function<bool(const UUID& id)> isRecordedBack;
};

void PrintTo(const PutBackKind& kind, std::ostream* out) {
    *out << kind.name;
}

const PutBackKind sortingUndo{
    "SortingUndo",
    [](const std::string& original, const std::string& folder) {
        const MoveRecord moved = SortingStore(SortingStore::defaultURL())
                                     .move(original, 1, folder, std::nullopt, someDay)
                                     .record;
        return std::pair{moved.id, moved.movedPath};
    },
    [](const UUID& id) { SortingStore(SortingStore::defaultURL()).undo(id); },
    [](const UUID& id) {
        for (const auto& move : SortingStore(SortingStore::defaultURL()).moves()) {
            if (move.id == id) {
                return move.undone;
            }
        }
        return false;
    }};

const PutBackKind historyPutBack{
    "HistoryPutBackFromAQuarantine",
    [](const std::string& original, const std::string& folder) {
        const std::string trashed = QuarantineTrasher(folder).trash(original).path;
        HistoryRecord record(original, trashed, 1, std::nullopt, someDay);
        record.identity = FileIdentity::of(trashed);
        CleanupHistory(CleanupHistory::defaultURL()).append({record});
        return std::pair{record.id, trashed};
    },
    [](const UUID& id) { CleanupHistory(CleanupHistory::defaultURL()).restore(id); },
    [](const UUID& id) {
        for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
            if (record.id == id) {
                return record.restored;
            }
        }
        return false;
    }};

class PutBackSafety : public testing::OnTwoDisks<::testing::TestWithParam<PutBackKind>> {
  protected:
    // Takes the item away into away and kills its put-back at random moments.
    void killPutBacks(const std::string& away);
};

// Every kill leaves the item whole at the place its record names, no copy of
// it under a private name or in its place, and a record that a second
// put-back can act on.
TEST_P(PutBackSafety, APutBackKilledAtAnyMomentLeavesNothingHiddenAndTheRecordTrue) {
    killPutBacks(other / "away");
}

// On a disk where no rename refuses a taken name, a file is put back by a copy
// into its name: a kill leaves no part of it there.
TEST_P(PutBackSafety, APutBackOnADiskWithoutTheFlagOrLinksKilledAtAnyMomentLeavesNothing) {
    const RenameCallsOverride disk({&testing::refuseFlag, &testing::refuseLink});
    killPutBacks(home / "away");
}

void PutBackSafety::killPutBacks(const std::string& away) {
    constexpr std::size_t size = 32 << 20;
    constexpr int kills = 8;
    // The home stays on the disk: the kill test's memory folder is the other one.
    testing::KillTestSetting setting;
    const PutBackKind& kind = GetParam();
    const std::string original = home / "files/big.bin";
    UUID id = UUID::random();
    std::string moved;
    const auto freshStart = [&] {
        std::filesystem::remove_all(home / "files");
        std::filesystem::remove_all(home / ".local");
        std::filesystem::remove_all(away);
        writeFile(original, std::string(size, 'b'));
        std::tie(id, moved) = kind.takeAway(original, away);
    };
    const auto expectTheTruth = [&] {
        std::vector<std::string> problems;
        const bool isBack = kind.isRecordedBack(id);
        const std::string recorded = isBack ? original : moved;
        if (sizeAt(recorded) != size) {
            problems.push_back("not whole where its record puts it: " + recorded);
        }
        if (!isBack && isThere(original)) {
            problems.push_back("something left at its place: " + original);
        }
        for (const auto& folder : {home / "files", away}) {
            for (const auto& path : privateEntriesIn(folder)) {
                problems.push_back("left hidden: " + path);
            }
        }
        if (!isBack) {
            try {
                kind.putBack(id);
            } catch (const std::exception& error) {
                problems.push_back(std::string("a second put-back refused: ") + error.what());
            }
            if (sizeAt(original) != size || !kind.isRecordedBack(id)) {
                problems.push_back("not back after a second put-back");
            }
        }
        EXPECT_THAT(problems, IsEmpty());
    };

    testing::killAtRandomMoments(
        setting.random, kills, freshStart, [&] { kind.putBack(id); },
        [&] {
            EXPECT_TRUE(kind.isRecordedBack(id));
            EXPECT_FALSE(isThere(moved));
            expectTheTruth();
        },
        expectTheTruth);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PutBackSafety, ::testing::Values(sortingUndo, historyPutBack),
                         [](const auto& row) { return std::string(row.param.name); });

// The rename of a put-back within one disk, after which the process dies
// before its store is saved.
int renameThenDie(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) {
        ::_exit(0);
    }
    return -1;
}

// A put-back from the Trash killed between its rename and the history's
// save: the item is at its place, the same file, so the next load reads it
// as put back, not as put back by another program.
TEST(PutBackKilledAfterItsRename, TheNextLoadReadsTheItemAsPutBack) {
    const FixtureHome home;
    const std::string original = home / "Documents/report.txt";
    writeFile(original, "report");
    ReviewPile pile;
    pile.add(ReviewPile::Entry{original, 6, std::nullopt});
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    ASSERT_EQ(history->records().size(), 1U);
    const UUID id = history->records().front().id;

    const pid_t child = ::fork();
    if (child == 0) {
        const RenameCallsOverride disk({&renameThenDie, RenameCalls::system().link});
        CleanupHistory(CleanupHistory::defaultURL()).restore(id);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rename did not happen";
    ASSERT_TRUE(isThere(original));

    const CleanupHistory loaded(CleanupHistory::defaultURL());
    EXPECT_EQ(loaded.status(loaded.records().front()), RestoreStatus::restored);
}

// A commit into a quarantine folder on another disk, killed at random
// moments, most of them while it copies: once the next start has recovered
// the history, nothing is left hidden in either folder, the file is whole in
// its place or in the quarantine, and a record holds its whole item.
TEST(QuarantineSafety, ACommitToAnotherDiskKilledAtAnyMomentLeavesNothingHidden) {
    constexpr std::size_t size = 32 << 20;
    constexpr int kills = 8;
    // The home stays on the disk: the kill test's memory folder is the other one.
    const FixtureHome home;
    testing::KillTestSetting setting;
    const OtherDeviceFolder other;
    if (!other.isOnAnotherDeviceThan(home.path())) {
        GTEST_SKIP() << "/dev/shm is not another device than the temporary folder here";
    }
    const std::string original = home / "files/big.bin";
    const std::string quarantine = other / "quarantine";
    const auto expectTheTruth = [&] {
        HistoryJournal::recover(CleanupHistory::defaultURL(), QuarantineTrasher(quarantine));
        std::vector<std::string> problems;
        for (const auto& folder : {home / "files", quarantine}) {
            for (const auto& path : privateEntriesIn(folder)) {
                problems.push_back("left hidden: " + path);
            }
        }
        const auto records = CleanupHistory(CleanupHistory::defaultURL()).records();
        for (const auto& record : records) {
            if (sizeAt(record.trashedPath) != size) {
                problems.push_back("not whole where its record puts it: " + record.trashedPath);
            }
        }
        bool isWhole = sizeAt(original) == size;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(quarantine, missing)) {
            isWhole = isWhole || sizeAt(entry.path()) == size;
        }
        if (!isWhole) {
            problems.push_back("lost: whole neither in its place nor in the quarantine");
        }
        EXPECT_THAT(problems, IsEmpty());
    };

    testing::killAtRandomMoments(
        setting.random, kills,
        [&] {
            std::filesystem::remove_all(home / "files");
            std::filesystem::remove_all(home / ".local");
            std::filesystem::remove_all(quarantine);
            writeFile(original, std::string(size, 'q'));
        },
        [&] {
            ReviewPile pile;
            pile.add({original, static_cast<std::int64_t>(size), std::nullopt});
            ReviewCommitter(std::make_shared<QuarantineTrasher>(quarantine),
                            std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
                .commit(pile);
        },
        expectTheTruth, expectTheTruth);
}

// A commit into a quarantine on another disk cut short after the move, before
// the history was saved: the moved line names the copy, which the next start
// records.
TEST(QuarantineSafety, TheNextStartRecordsAnItemCopiedToAnotherDisk) {
    const FixtureHome home;
    const OtherDeviceFolder other;
    if (!other.isOnAnotherDeviceThan(home.path())) {
        GTEST_SKIP() << "/dev/shm is not another device than the temporary folder here";
    }
    const QuarantineTrasher quarantine(other / "quarantine");
    const std::string original = home / "files/a.txt";
    writeFile(original, "contents");
    HistoryRecord record(original, "", 8, std::nullopt, someDay);
    {
        HistoryJournal journal(CleanupHistory(CleanupHistory::defaultURL()), quarantine);
        journal.plan({{record, FileIdentity::of(original)}});
        record.trashedPath = quarantine.trash(original).path;
        record.identity = FileIdentity::of(record.trashedPath);
        journal.noteMoved(record);
    }

    HistoryJournal::recover(CleanupHistory::defaultURL(), quarantine);

    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(),
              std::vector<HistoryRecord>{record});
}

nlohmann::json identityJSON(const std::string& path) {
    const auto identity = FileIdentity::of(path);
    return identity ? nlohmann::json{{"device", identity->device}, {"inode", identity->inode}}
                    : nlohmann::json();
}

// An undo from another disk killed during its removal, as the kill leaves it:
// the copy took the item's original name, and the item is still in the
// sorting folder, or set aside there to be removed.
class UndoRemovalSettling : public testing::OnTwoDisks<::testing::TestWithParam<bool>> {};

TEST_P(UndoRemovalSettling, TheNextLoadRecordsTheItemBackAndLeavesNothingHidden) {
    const bool setAside = GetParam();
    const std::string original = home / "files/a.txt";
    writeFile(original, "contents");
    const MoveRecord moved = SortingStore(SortingStore::defaultURL())
                                 .move(original, 1, other / "Sorting", std::nullopt, someDay)
                                 .record;
    writeFile(original, "contents");
    testing::copyDates(moved.movedPath, original);
    const std::string key = UUID::random().string();
    std::string lines = StoreJournal::line({{"putBack", key},
                                            {"record", moved.id.string()},
                                            {"from", moved.movedPath},
                                            {"to", original},
                                            {"item", identityJSON(moved.movedPath)}});
    for (const char* step : {"copying", "copied"}) {
        lines += StoreJournal::line({{step, key}, {"copy", identityJSON(original)}});
    }
    writeFile(home / ".local/share/Tandor/sorting.putback", lines);
    if (setAside) {
        std::filesystem::rename(moved.movedPath, other / ("Sorting/.tandor-removing-" + key + "-" +
                                                          UUID::random().string()));
    }

    SortingStore store(SortingStore::defaultURL());
    ASSERT_EQ(store.moves().size(), 1u);
    EXPECT_TRUE(store.moves()[0].undone);
    EXPECT_NO_THROW(store.undo(moved.id));
    EXPECT_EQ(testing::contentsOf(original), "contents");
    EXPECT_THAT(privateEntriesIn(other / "Sorting"), IsEmpty());
    // Still in the sorting folder, the item may have been written since: it
    // stays for the user to judge.
    EXPECT_EQ(isThere(moved.movedPath), !setAside);
}

INSTANTIATE_TEST_SUITE_P(Table, UndoRemovalSettling, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "WhileTheItemWasSetAside" : "BeforeItsRemoval");
});

}  // namespace
}  // namespace tandor
