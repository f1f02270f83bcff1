/*
 * Checks that records of items sent to the Trash or into a Sorting folder on a FUSE exFAT home
 * still find those items after the disk is remounted and walked. The RemountedDisk fixture mounts
 * the disk in SetUp and skips the test when it cannot, and remountAndWalk remounts and then looks
 * up every entry. The two plain tests move items, remount, then restore or undo each one and
 * compare contents. KilledThenRemounted runs each KilledTrip's prepare, trip and load callbacks,
 * with the trip killed at random moments, and after each kill checks where the item ended up
 * against what load reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuseDisk.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// A home on FUSE exFAT, unmounted and mounted again as a replug does, then
// walked by another program before Tandor looks: every item is numbered anew,
// in another order. The records must still know their items.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::IsEmpty;
using testing::isThere;
using testing::privateEntriesIn;
using testing::someDay;
using testing::writeFile;

// Looks every entry below folder up, the last listed first, as a file manager
// or an indexer might.
void walkBackwards(const std::string& folder) {
    // All paths are collected before any lookup so the lookups can run in the reverse of listing
    // order; an error from the iterator is only stored in error, so a missing folder yields no
    // paths.
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        paths.push_back(entry.path());
    }
    // lstat looks up a symbolic link itself rather than its target; the result is ignored because
    // only the lookup matters.
    std::for_each(paths.rbegin(), paths.rend(), [](const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
    });
}

class RemountedDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Built here rather than as a member initialiser so that a failure can skip the test with
        // GTEST_SKIP.
        exfat.emplace(home.path());
        if (exfat->failure()) {
            GTEST_SKIP() << "no FUSE exFAT disk on the home here (" << *exfat->failure() << ")";
        }
    }

    void remountAndWalk() const {
        const auto failure = exfat->remount();
        // A failed remount records a fatal failure and returns from this helper before the walk.
        ASSERT_FALSE(failure) << *failure;
        walkBackwards(home.path());
    }

    FixtureHome home;
    std::optional<testing::ExfatDisk> exfat;
};

TEST_F(RemountedDisk, EachItemInTheTrashStaysInTheTrashAndComesBack) {
    std::vector<std::string> items;
    ReviewPile pile;
    for (int number = 0; number < 3; ++number) {
        items.push_back(home / ("files/file " + std::to_string(number) + ".txt"));
        items.push_back(home / ("files/folder " + std::to_string(number)));
        // items.size() - 2 is the file pushed this round, since its folder was pushed after it:
        // for number 0, file 0 sits at index 0 and folder 0 at index 1.
        writeFile(items[items.size() - 2], "file " + std::to_string(number));
        writeFile(items.back() + "/inside.txt", "folder " + std::to_string(number));
    }
    for (const auto& item : items) {
        pile.add({item, 1, std::nullopt});
    }
    // Every item must be moved before the remount; the size check below stops the test otherwise.
    const auto committed =
        ReviewCommitter(std::make_shared<SystemTrasher>(),
                        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
            .commit(pile);
    ASSERT_EQ(committed.moved.size(), items.size());

    remountAndWalk();
    // A new CleanupHistory reads its records from the default URL after the remount instead of
    // reusing the one the committer held.
    CleanupHistory history(CleanupHistory::defaultURL());
    std::vector<UUID> ids;
    for (const auto& record : history.records()) {
        EXPECT_EQ(history.status(record), RestoreStatus::restorable) << record.originalPath;
        ids.push_back(record.id);
    }
    // All six items must come back, then each file's contents are checked at its original path.
    EXPECT_EQ(history.restoreAll(ids).restored.size(), items.size());
    for (int number = 0; number < 3; ++number) {
        const std::string name = std::to_string(number);
        EXPECT_EQ(contentsOf(home / ("files/file " + name + ".txt")), "file " + name);
        EXPECT_EQ(contentsOf(home / ("files/folder " + name + "/inside.txt")), "folder " + name);
    }
}

TEST_F(RemountedDisk, EachSortedItemCanBeTakenBack) {
    writeFile(home / "files/photo.jpg", "photo");
    writeFile(home / "files/album/inside.jpg", "album");
    std::filesystem::create_directories(home / "Sorting");
    std::vector<UUID> ids;
    // A new SortingStore is opened for each move, so each move's record is stored before the next
    // one starts.
    for (const char* name : {"photo.jpg", "album"}) {
        ids.push_back(SortingStore(SortingStore::defaultURL())
                          .move(home / ("files/" + std::string(name)), 1, home / "Sorting",
                                std::nullopt, someDay)
                          .record.id);
    }

    remountAndWalk();
    SortingStore store(SortingStore::defaultURL());
    for (const auto& id : ids) {
        EXPECT_NO_THROW(store.undo(id));
    }
    EXPECT_EQ(contentsOf(home / "files/photo.jpg"), "photo");
    EXPECT_EQ(contentsOf(home / "files/album/inside.jpg"), "album");
}

// Where the next start's record of a trip puts the item, the place the
// record does not put it, and what the start's settling told of.
struct Settled {
    std::string recorded;
    std::string other;
    std::vector<std::string> kept;
};

// A trip of an item within the disk, cut short by a kill.
struct KilledTrip {
    const char* name;
    // Sends the item at original on its way back or away; returns the id of
    // its record when there is one before the trip.
    std::function<std::optional<UUID>(const std::string& original, const FixtureHome& home)>
        prepare;
    std::function<void(const std::string& original, const std::optional<UUID>& id,
                       const FixtureHome& home)>
        trip;
    std::function<Settled(const std::string& original, const std::optional<UUID>& id,
                          const FixtureHome& home)>
        load;
};

void PrintTo(const KilledTrip& trip, std::ostream* out) {
    *out << trip.name;
}

// For example an original of home/files/video.bin gives home/Sorting/video.bin.
std::string sortedPath(const std::string& original, const FixtureHome& home) {
    return home / ("Sorting/" + std::filesystem::path(original).filename().string());
}

// Returns the first move whose original path matches, or nullopt when none does.
std::optional<MoveRecord> moveOf(const SortingStore& store, const std::string& original) {
    for (const auto& move : store.moves()) {
        if (move.originalPath == original) {
            return move;
        }
    }
    return std::nullopt;
}

UUID sortAway(const std::string& original, const FixtureHome& home) {
    return SortingStore(SortingStore::defaultURL())
        .move(original, 1, home / "Sorting", std::nullopt, someDay)
        .record.id;
}

// A move that exists and is not undone puts the item at its moved path with the original as the
// other place; with no move, or an undone one, the item belongs at the original and the Sorting
// path is the other place.
Settled sortingSettled(const std::string& original, const FixtureHome& home) {
    const SortingStore store(SortingStore::defaultURL());
    const auto move = moveOf(store, original);
    const std::string sorted = sortedPath(original, home);
    if (move && !move->undone) {
        return {move->movedPath, original, store.keptBySettling()};
    }
    return {original, sorted, store.keptBySettling()};
}

const KilledTrip historyPutBack{
    "HistoryPutBack",
    [](const std::string& original, const FixtureHome&) -> std::optional<UUID> {
        ReviewPile pile;
        pile.add({original, 1, std::nullopt});
        const auto committed =
            ReviewCommitter(std::make_shared<SystemTrasher>(),
                            std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
                .commit(pile);
        // at(0) throws if the commit moved nothing, so prepare never returns an empty id for this
        // trip.
        return committed.moved.at(0).id;
    },
    [](const std::string&, const std::optional<UUID>& id, const FixtureHome&) {
        // Runs inside the kill, so the history may be left with the record either restored or not.
        CleanupHistory(CleanupHistory::defaultURL()).restore(*id);
    },
    [](const std::string& original, const std::optional<UUID>& id, const FixtureHome&) {
        const CleanupHistory history(CleanupHistory::defaultURL());
        for (const auto& record : history.records()) {
            if (record.id == *id) {
                // A restored record puts the item back at original; otherwise it is expected at
                // its trashed path.
                return record.restored
                           ? Settled{original, record.trashedPath, history.keptBySettling()}
                           : Settled{record.trashedPath, original, history.keptBySettling()};
            }
        }
        // With no record the recorded path names no file, so the contents check in the test
        // reports it.
        return Settled{"(no record)", original, history.keptBySettling()};
    }};

const KilledTrip sortingMove{
    "SortingMove", [](const std::string&, const FixtureHome&) { return std::optional<UUID>(); },
    [](const std::string& original, const std::optional<UUID>&, const FixtureHome& home) {
        sortAway(original, home);
    },
    [](const std::string& original, const std::optional<UUID>&, const FixtureHome& home) {
        return sortingSettled(original, home);
    }};

const KilledTrip sortingUndo{
    "SortingUndo",
    [](const std::string& original, const FixtureHome& home) -> std::optional<UUID> {
        // The item is sorted away before the trip, and the trip undoes that move by its id.
        return sortAway(original, home);
    },
    [](const std::string&, const std::optional<UUID>& id, const FixtureHome&) {
        SortingStore(SortingStore::defaultURL()).undo(*id);
    },
    [](const std::string& original, const std::optional<UUID>&, const FixtureHome& home) {
        return sortingSettled(original, home);
    }};

// Inheriting RemountedDisk gives each parameter the same mount in SetUp and the same skip when no
// disk is available.
class KilledThenRemounted : public RemountedDisk,
                            public ::testing::WithParamInterface<KilledTrip> {};

// Each kill leaves the item whole where its record puts it after the next
// start, and nothing of it elsewhere that the start does not tell of: no part
// of a copy, no second whole copy.
TEST_P(KilledThenRemounted, LeavesNoCopyUntold) {
    const KilledTrip& kind = GetParam();
    const std::string original = home / "files/video.bin";
    // 8 << 20 is 8,388,608 bytes, all 'v'.
    const std::string bytes(8 << 20, 'v');
    std::optional<UUID> id;
    testing::KillTestSetting setting;
    const auto freshStart = [&] {
        // Removing these three folders and writing the item again lets each kill start from
        // nothing; id is set here for trip and load to use.
        for (const char* folder : {"files", ".local", "Sorting"}) {
            std::filesystem::remove_all(home / folder);
        }
        std::filesystem::create_directories(home / "Sorting");
        writeFile(original, bytes);
        id = kind.prepare(original, home);
    };
    const auto expectNothingUntold = [&] {
        remountAndWalk();
        const Settled settled = kind.load(original, id, home);
        const auto isTold = [&](const std::string& path) {
            return std::find(settled.kept.begin(), settled.kept.end(), path) != settled.kept.end();
        };
        std::vector<std::string> problems;
        // Any difference from the written bytes, including a missing or partly copied file, counts
        // as not whole.
        if (contentsOf(settled.recorded) != bytes) {
            problems.push_back("not whole where its record puts it: " + settled.recorded);
        }
        // The other place is a problem only when something is there and settling did not list it
        // in kept.
        if (isThere(settled.other) && !isTold(settled.other)) {
            problems.push_back("left untold: " + settled.other + " (" +
                               std::to_string(contentsOf(settled.other).size()) + " bytes)");
        }
        // Every entry privateEntriesIn finds below the home must also be listed in kept.
        for (const auto& path : privateEntriesIn(home.path())) {
            if (!isTold(path)) {
                problems.push_back("left hidden: " + path);
            }
        }
        EXPECT_THAT(problems, IsEmpty());
    };

    // expectNothingUntold is passed as both of the last two callbacks, so the same remount and
    // check run after each of them.
    testing::killAtRandomMoments(
        setting.random, 8, freshStart, [&] { kind.trip(original, id, home); }, expectNothingUntold,
        expectNothingUntold);
}

INSTANTIATE_TEST_SUITE_P(Trips, KilledThenRemounted,
                         ::testing::Values(historyPutBack, sortingMove, sortingUndo),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tandor
