#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Tmpfs.hpp"

// What sorting moves cut short by a kill or a full disk leave behind, judged
// after the next load of the store.
namespace tandor {
namespace {

using testing::FixtureHome;
using ::testing::IsEmpty;
using testing::isThere;
using testing::OtherDeviceFolder;
using testing::someDay;
using testing::writeFile;

std::string numbered(const std::string& folder, int number) {
    return folder + "/" + std::to_string(number);
}

void createFiles(const std::string& folder, int count, std::size_t size) {
    for (int i = 0; i < count; ++i) {
        writeFile(numbered(folder, i), std::string(size, 'x'));
    }
}

// Every file is at its place, or at its moved place with a record that says
// it moved from there; one in both places is recorded with its original as
// left behind. A moved file is whole (size bytes), and nothing is left hidden
// in either folder: no unfinished copy, no original set aside to be removed.
// The store is loaded as the next start loads it.
void expectEveryMoveRecorded(const std::string& from, const std::string& into, int count,
                             std::size_t size = 1) {
    std::map<std::string, MoveRecord> recorded;
    for (auto& move : SortingStore(SortingStore::defaultURL()).moves()) {
        recorded.insert_or_assign(move.movedPath, std::move(move));
    }
    std::vector<std::string> problems;
    for (int i = 0; i < count; ++i) {
        const std::string original = numbered(from, i);
        const std::string moved = numbered(into, i);
        const auto record = recorded.find(moved);
        const bool hasRecord = record != recorded.end() && record->second.originalPath == original;
        if (!isThere(original) && !isThere(moved)) {
            problems.push_back("lost: " + original);
        } else if (isThere(moved) && !hasRecord) {
            problems.push_back("moved without a record: " + moved);
        } else if (!isThere(moved) && hasRecord) {
            problems.push_back("a record without its item: " + moved);
        } else if (isThere(original) && isThere(moved) &&
                   record->second.leftBehind != std::vector<std::string>{original}) {
            problems.push_back("in both places, not recorded as left behind: " + original);
        } else if (isThere(moved) && std::filesystem::file_size(moved) != size) {
            problems.push_back("recorded as moved, but cut short: " + moved);
        }
    }
    for (const auto& folder : {from, into}) {
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
            if (entry.path().filename().string().starts_with(".")) {
                problems.push_back("left hidden: " + entry.path().string());
            }
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

// Kills moves of files at random moments, within one disk or onto another,
// where a move copies the file before it removes it.
void killMovesAtRandom(const std::string& home, const std::string& into, std::mt19937& random,
                       std::size_t fileSize, int files = 60, int kills = 40) {
    const std::string from = home + "/files";
    const auto judge = [&] { expectEveryMoveRecorded(from, into, files, fileSize); };
    testing::killAtRandomMoments(
        random, kills,
        [&] {
            std::filesystem::remove_all(into);
            std::filesystem::remove_all(from);
            std::filesystem::remove_all(home + "/.local");
            createFiles(from, files, fileSize);
        },
        [&] {
            SortingStore store(SortingStore::defaultURL());
            for (int i = 0; i < files; ++i) {
                store.move(numbered(from, i), 1, into, std::nullopt, someDay);
            }
        },
        judge, judge);
}

class SortingMoveSafetyOnTwoDisks : public testing::OnTwoDisks<::testing::Test> {};

TEST(SortingMoveSafety, MovesKilledAtAnyMomentLeaveNoMovedFileWithoutARecord) {
    testing::KillTestSetting setting;
    const FixtureHome home;
    killMovesAtRandom(home.path(), home / "Sorting", setting.random, 1);
}

TEST_F(SortingMoveSafetyOnTwoDisks,
       MovesToAnotherDiskKilledAtAnyMomentLeaveNoFileInBothPlacesUnrecorded) {
    // The home stays on the disk: the kill test's memory folder is the other one.
    testing::KillTestSetting setting;
    killMovesAtRandom(home.path(), other / "Sorting", setting.random, 256 * 1024);
}

// Most kills land while the file is being copied.
TEST_F(SortingMoveSafetyOnTwoDisks, ALargeMoveToAnotherDiskKilledWhileCopyingRecordsNoPartCopy) {
    testing::KillTestSetting setting;
    killMovesAtRandom(home.path(), other / "Sorting", setting.random, 32 << 20, 1, 8);
}

// A move to another disk is killed right as its original is set aside to be
// removed. The mover runs at idle priority on the watcher's processor, so the
// watcher, woken by the rename, stops it before the removal goes on.
TEST_F(SortingMoveSafetyOnTwoDisks, AMoveKilledWhileItsOriginalIsSetAsideLeavesNothingHidden) {
    constexpr int files = 6;
    const testing::OneProcessor processor;
    if (!processor.isKept()) {
        GTEST_SKIP() << "cannot keep the test on one processor";
    }
    const std::string from = home / "files";
    const std::string into = other / "Sorting";
    createFiles(from, files, 4096);

    int caught = 0;
    for (int i = 0; i < files; ++i) {
        caught += testing::killWhenRenamedInto(from, ".tandor-removing-", [&] {
            SortingStore(SortingStore::defaultURL())
                .move(numbered(from, i), 1, into, std::nullopt, someDay);
        });
    }
    EXPECT_EQ(caught, files);
    expectEveryMoveRecorded(from, into, files, 4096);
}

// A folder moved to another disk, killed at random moments: most of them land
// while its files are removed one by one. Each file stays in one place at
// least, and nothing is left hidden in either tree.
TEST_F(SortingMoveSafetyOnTwoDisks, AFolderMovedToAnotherDiskKilledAtAnyMomentLeavesNothingHidden) {
    constexpr int files = 400;
    constexpr int kills = 12;
    testing::KillTestSetting setting;
    const std::string from = home / "folder";
    const std::string into = other / "Sorting";
    const auto freshStart = [&] {
        std::filesystem::remove_all(into);
        std::filesystem::remove_all(from);
        std::filesystem::remove_all(home / ".local");
        createFiles(from, files, 4096);
    };
    const auto expectNothingLostOrHidden = [&] {
        const auto moves = SortingStore(SortingStore::defaultURL()).moves();
        std::vector<std::string> problems;
        for (int i = 0; i < files; ++i) {
            if (!isThere(numbered(from, i)) && !isThere(numbered(into + "/folder", i))) {
                problems.push_back("lost: " + numbered(from, i));
            }
        }
        for (const auto& tree : {home.path(), into}) {
            std::error_code missing;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tree, missing)) {
                if (entry.path().filename().string().starts_with(".tandor-")) {
                    problems.push_back("left hidden: " + entry.path().string());
                }
            }
        }
        EXPECT_THAT(problems, IsEmpty());
    };

    testing::killAtRandomMoments(
        setting.random, kills, freshStart,
        [&] {
            SortingStore(SortingStore::defaultURL()).move(from, 1, into, std::nullopt, someDay);
        },
        [&] {
            EXPECT_FALSE(isThere(from));
            expectNothingLostOrHidden();
        },
        expectNothingLostOrHidden);
}

// The disk fills up while files are moved: moves happen while their records
// fit, and once they do not, nothing more moves, each refusal saying why.
TEST(SortingMoveSafety, OnAFullDiskNoFileMovesWithoutItsRecord) {
    const FixtureHome home;
    const testing::Tmpfs disk(home.path(), "1m");
    if (disk.failure()) {
        GTEST_SKIP() << "cannot mount a tmpfs for a full disk (" << *disk.failure()
                     << "); mounting needs root";
    }
    constexpr int files = 60;
    createFiles(home / "files", files, 1);
    SortingStore store(SortingStore::defaultURL());
    testing::fillLeaving(home / "filler", 2);

    int refused = 0;
    for (int i = 0; i < files; ++i) {
        try {
            store.move(numbered(home / "files", i), 1, home / "Sorting", std::nullopt, someDay);
        } catch (const MoveError& error) {
            ++refused;
            EXPECT_EQ(error.errorCase(), MoveError::Case::notRecorded);
            EXPECT_THAT(error.reason(), ::testing::HasSubstr("No space left on device"));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, files);

    std::filesystem::remove(home / "filler");
    expectEveryMoveRecorded(home / "files", home / "Sorting", files);
}

// A plan the store never confirmed, as a kill leaves it: the journal line
// written before the item moved, into destination (by default the moved
// path's folder). Returns the plan's id.
UUID leavePlan(const std::string& original, const std::string& moved,
               const std::optional<FileIdentity>& identity, std::string destination = {}) {
    const UUID id = UUID::random();
    nlohmann::json record = {
        {"id", id.string()}, {"originalPath", original},       {"movedPath", moved},
        {"bytes", 1},        {"date", "2025-01-02T03:04:05Z"}, {"undone", false}};
    if (identity) {
        record["device"] = identity->device;
        record["inode"] = identity->inode;
    }
    if (destination.empty()) {
        destination = std::filesystem::path(moved).parent_path();
    }
    writeFile(StoreJournal::pathFor(SortingStore::defaultURL()),
              StoreJournal::line({{"planned", record}, {"recent", destination}}));
    return id;
}

// The line of a copy to another disk that announces its top entry, made or
// complete.
void announceCopy(const UUID& id, const std::string& copy, bool complete) {
    const auto identity = FileIdentity::of(copy);
    ASSERT_TRUE(identity) << copy;
    const std::string journal = StoreJournal::pathFor(SortingStore::defaultURL());
    writeFile(journal,
              testing::contentsOf(journal) +
                  StoreJournal::line(
                      {{complete ? "copied" : "copying", id.string()},
                       {"copy", {{"device", identity->device}, {"inode", identity->inode}}}}));
}

struct PlanCase {
    const char* name;
    // What the disk holds when the next load comes: the item moved or not,
    // and anything else put at the moved path.
    bool moved;
    bool otherAtMovedPath;
    bool recorded;
};

class SortingPlanSettling : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SortingPlanSettling, TheNextLoadRecordsTheItemOnlyWhereItIs) {
    const FixtureHome home;
    const std::string original = home / "a.txt";
    const std::string moved = home / "Sorting/a.txt";
    writeFile(original, "a");
    leavePlan(original, moved, FileIdentity::of(original));
    if (GetParam().moved) {
        std::filesystem::create_directories(home / "Sorting");
        std::filesystem::rename(original, moved);
    }
    if (GetParam().otherAtMovedPath) {
        writeFile(moved, "other");
    }

    const SortingStore store(SortingStore::defaultURL());
    const auto moves = store.moves();
    ASSERT_EQ(moves.size(), GetParam().recorded ? 1u : 0u);
    if (GetParam().recorded) {
        EXPECT_EQ(moves[0].originalPath, original);
        EXPECT_EQ(moves[0].movedPath, moved);
        EXPECT_EQ(moves[0].identity, FileIdentity::of(moved));
    }
    EXPECT_EQ(SortingStore(SortingStore::defaultURL()).moves(), moves);
    EXPECT_FALSE(isThere(StoreJournal::pathFor(SortingStore::defaultURL())));
}

INSTANTIATE_TEST_SUITE_P(Table, SortingPlanSettling,
                         ::testing::Values(PlanCase{"NotMoved", false, false, false},
                                           PlanCase{"Moved", true, false, true},
                                           PlanCase{"AnotherItemAtTheMovedPath", false, true,
                                                    false}),
                         [](const auto& row) { return std::string(row.param.name); });

class SortingPlanSettlingOnTwoDisks : public testing::OnTwoDisks<::testing::Test> {};

// A copy to another disk cut short before the item was removed: the item is
// in both places, and the record says which stayed behind.
TEST_F(SortingPlanSettlingOnTwoDisks, ACopyToAnotherDiskIsRecordedWithTheItemLeftBehind) {
    const std::string original = home / "a.txt";
    const std::string copy = other / "Sorting/a.txt";
    writeFile(original, "a");
    const UUID id = leavePlan(original, copy, FileIdentity::of(original));
    writeFile(copy, "a");
    announceCopy(id, copy, true);

    const SortingStore store(SortingStore::defaultURL());
    const auto moves = store.moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].movedPath, copy);
    EXPECT_EQ(moves[0].leftBehind, std::vector<std::string>{original});
    EXPECT_EQ(moves[0].identity, FileIdentity::of(copy));
    EXPECT_EQ(store.keptBySettling(), std::vector<std::string>{original});
}

// Plans whose item is on another disk than their destination, settled by the
// next load: only the copy the move announced counts, and what it left
// unfinished goes, through the identity it announced.
struct Kept {
    // Files that stay as they are.
    std::vector<std::string> files;
    // The names the Sorting folder holds afterwards.
    std::vector<std::string> inSorting;
    // What the load says it kept at the copy's private name.
    std::vector<std::string> reported;
};

struct CopyPlanCase {
    const char* name;
    // Prepares the disk for a plan from original (on the other disk) into the
    // home's Sorting folder.
    std::function<Kept(const FixtureHome& home, const std::string& original)> leave;
};

void PrintTo(const CopyPlanCase& row, std::ostream* out) {
    *out << row.name;
}

class SortingCopyPlanSettling : public testing::OnTwoDisks<::testing::TestWithParam<CopyPlanCase>> {
};

TEST_P(SortingCopyPlanSettling, RecordsNothingTheMoveDidNotCopy) {
    const std::string original = other / "a.txt";
    writeFile(original, "a");
    std::filesystem::create_directories(home / "Sorting");
    const Kept kept = GetParam().leave(home, original);
    std::map<std::string, std::string> before;
    for (const auto& path : kept.files) {
        before[path] = testing::contentsOf(path);
    }

    const SortingStore store(SortingStore::defaultURL());
    EXPECT_THAT(store.moves(), IsEmpty());
    EXPECT_EQ(store.keptBySettling(), kept.reported);
    EXPECT_EQ(testing::contentsOf(original), "a");
    for (const auto& path : kept.files) {
        EXPECT_EQ(testing::contentsOf(path), before[path]) << path;
    }
    std::vector<std::string> inSorting;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Sorting")) {
        inSorting.push_back(entry.path().filename());
    }
    EXPECT_THAT(inSorting, ::testing::UnorderedElementsAreArray(kept.inSorting));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortingCopyPlanSettling,
    ::testing::Values(
        CopyPlanCase{"AMovedPathOutsideTheDestination",
                     [](const FixtureHome& home, const std::string& original) {
                         writeFile(home / "Documents/thesis.pdf", "thesis");
                         leavePlan(original, home / "Documents/thesis.pdf",
                                   FileIdentity::of(original), home / "Sorting");
                         return Kept{{home / "Documents/thesis.pdf"}, {}, {}};
                     }},
        CopyPlanCase{"AFileThatTookTheMovedPathLater",
                     [](const FixtureHome& home, const std::string& original) {
                         leavePlan(original, home / "Sorting/a.txt", FileIdentity::of(original));
                         writeFile(home / "Sorting/a.txt", "saved later");
                         return Kept{{home / "Sorting/a.txt"}, {"a.txt"}, {}};
                     }},
        CopyPlanCase{"AnUnfinishedCopy",
                     [](const FixtureHome& home, const std::string& original) {
                         const UUID id = leavePlan(original, home / "Sorting/a.txt",
                                                   FileIdentity::of(original));
                         const std::string copy =
                             home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string()));
                         writeFile(copy + "/part.txt", "par");
                         announceCopy(id, copy, false);
                         return Kept{};
                     }},
        CopyPlanCase{"AnEmptyCopyNotYetAnnounced",
                     [](const FixtureHome& home, const std::string& original) {
                         const UUID id = leavePlan(original, home / "Sorting/a.txt",
                                                   FileIdentity::of(original));
                         writeFile(
                             home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string())), "");
                         return Kept{};
                     }},
        CopyPlanCase{
            "AFileWithContentsAtAnUnannouncedCopysName",
            [](const FixtureHome& home, const std::string& original) {
                const UUID id =
                    leavePlan(original, home / "Sorting/a.txt", FileIdentity::of(original));
                const std::string name = CrossDeviceMove::temporaryName(id.string());
                writeFile(home / ("Sorting/" + name), "mine");
                return Kept{{home / ("Sorting/" + name)}, {name}, {home / ("Sorting/" + name)}};
            }},
        CopyPlanCase{
            "APartCopyWhoseAnnouncementNamesAnotherFile",
            [](const FixtureHome& home, const std::string& original) {
                const UUID id =
                    leavePlan(original, home / "Sorting/a.txt", FileIdentity::of(original));
                writeFile(home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string())), "a");
                writeFile(home / "elsewhere.txt", "elsewhere");
                announceCopy(id, home / "elsewhere.txt", false);
                return Kept{{home / "elsewhere.txt"}, {}, {}};
            }},
        CopyPlanCase{
            "APartCopyWhoseAnnouncementIsDamaged",
            [](const FixtureHome& home, const std::string& original) {
                const UUID id =
                    leavePlan(original, home / "Sorting/a.txt", FileIdentity::of(original));
                writeFile(home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string())), "a");
                const std::string journal = StoreJournal::pathFor(SortingStore::defaultURL());
                writeFile(journal,
                          testing::contentsOf(journal) +
                              StoreJournal::line({{"copying", "damaged"},
                                                  {"copy", {{"device", 1}, {"inode", 2}}}}));
                return Kept{};
            }},
        CopyPlanCase{"AnotherFolderAtTheCopysPrivateName",
                     [](const FixtureHome& home, const std::string& original) {
                         const UUID id = leavePlan(original, home / "Sorting/a.txt",
                                                   FileIdentity::of(original));
                         const std::string copy =
                             home / ("Sorting/" + CrossDeviceMove::temporaryName(id.string()));
                         writeFile(copy + "/part.txt", "par");
                         announceCopy(id, copy, false);
                         std::filesystem::rename(copy, home / "Sorting/moved away");
                         writeFile(copy + "/mine.txt", "mine");
                         return Kept{{home / "Sorting/moved away/part.txt", copy + "/mine.txt"},
                                     {"moved away", paths::lastComponent(copy)},
                                     {copy}};
                     }}),
    [](const auto& row) { return std::string(row.param.name); });

// A move to another disk killed during its removal, as the kill leaves it:
// the copy took its name, and the original was set aside to be removed, as
// it was copied or written since.
class SortingRemovalSettling : public testing::OnTwoDisks<::testing::TestWithParam<bool>> {};

TEST_P(SortingRemovalSettling, TheNextLoadFinishesTheRemovalOrPutsTheOriginalBack) {
    const bool writtenSince = GetParam();
    const std::string original = home / "a.txt";
    const std::string copy = other / "Sorting/a.txt";
    writeFile(original, "contents");
    writeFile(copy, "contents");
    testing::copyDates(original, copy);
    const UUID id = leavePlan(original, copy, FileIdentity::of(original));
    announceCopy(id, copy, false);
    announceCopy(id, copy, true);
    if (writtenSince) {
        std::ofstream(original, std::ios::app) << " and more";
    }
    const std::string setAside =
        home / (".tandor-removing-" + id.string() + "-" + UUID::random().string());
    std::filesystem::rename(original, setAside);

    const auto moves = SortingStore(SortingStore::defaultURL()).moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].movedPath, copy);
    EXPECT_FALSE(isThere(setAside));
    EXPECT_EQ(testing::contentsOf(copy), "contents");
    if (writtenSince) {
        EXPECT_EQ(testing::contentsOf(original), "contents and more");
        EXPECT_EQ(moves[0].leftBehind, std::vector<std::string>{original});
    } else {
        EXPECT_FALSE(isThere(original));
        EXPECT_THAT(moves[0].leftBehind, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SortingRemovalSettling, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "WrittenSince" : "AsCopied");
});

// The record the moving store writes is the last word on its move, over one
// another store settled from the disk meanwhile; an undone record stays undone.
TEST(SortingPlanSettling, TheMoversRecordReplacesOneSettledMeanwhile) {
    const FixtureHome home;
    MoveRecord moved(home / "a.txt", home / "Sorting/a.txt", 1, std::nullopt, someDay);
    MoveRecord guess = moved;
    guess.leftBehind = {moved.originalPath};
    MoveRecord undone(home / "b.txt", home / "Sorting/b.txt", 1, std::nullopt, someDay);
    undone.undone = true;
    MoveRecord replayed = undone;
    replayed.undone = false;
    std::string lines;
    for (const auto& record : {guess, moved, undone, replayed}) {
        lines += StoreJournal::line({{"move", record}, {"recent", home / "Sorting"}});
    }
    writeFile(StoreJournal::pathFor(SortingStore::defaultURL()), lines);

    EXPECT_EQ(SortingStore(SortingStore::defaultURL()).moves(),
              (std::vector<MoveRecord>{moved, undone}));
}

// One store loads while another is copying an item to another disk: the
// loading store leaves that running move alone, and its record says what
// became of the item.
TEST_F(SortingPlanSettlingOnTwoDisks, ASecondStoreLeavesAMoveInProgressAlone) {
    constexpr std::size_t size = 256 << 20;
    writeFile(home / "big.bin", std::string(size, 'b'));
    const std::string into = other / "Sorting";
    std::filesystem::create_directories(into);
    SortingStore(SortingStore::defaultURL()).addFolder(into, someDay);

    const pid_t mover = ::fork();
    if (mover == 0) {
        SortingStore(SortingStore::defaultURL())
            .move(home / "big.bin", 1, into, std::nullopt, someDay);
        std::_Exit(0);
    }
    while (std::filesystem::is_empty(into)) {
        std::this_thread::yield();
    }
    const SortingStore second(SortingStore::defaultURL());
    int status = 0;
    ASSERT_EQ(::waitpid(mover, &status, 0), mover);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto moves = SortingStore(SortingStore::defaultURL()).moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].movedPath, into + "/big.bin");
    EXPECT_THAT(moves[0].leftBehind, IsEmpty());
    EXPECT_FALSE(isThere(home / "big.bin"));
    EXPECT_EQ(std::filesystem::file_size(into + "/big.bin"), size);
}

}  // namespace
}  // namespace tandor
