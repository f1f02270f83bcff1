#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LoopStick.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorCore/FileSystemUUID.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// A stick plugged in again comes back under the next free device number: the
// same file system with another st_dev. What Tandor wrote down of the items on
// it must still know them, whether the file system tells its UUID in its
// statfs id (ext4), only through udev's links (XFS, exFAT), or, on a machine
// without udev, not at all.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::IsEmpty;
using testing::isThere;
using testing::someDay;
using testing::writeFile;

dev_t deviceNumberOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_dev;
}

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Takes the file system's identity out of every record of a store or
// journal, as versions that did not keep it wrote them.
void writeAsBefore(const std::string& path) {
    const std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& value) {
        if (value.is_object()) {
            value.erase("volume");
        }
        if (value.is_structured()) {
            for (auto& member : value) {
                strip(member);
            }
        }
    };
    if (!isThere(path)) {
        return;
    }
    std::string written;
    std::istringstream lines(contentsOf(path));
    for (std::string line; std::getline(lines, line);) {
        auto value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_discarded()) {
            value = nlohmann::json::parse(contentsOf(path));
            strip(value);
            writeFile(path, value.dump());
            return;
        }
        strip(value);
        written += value.dump() + "\n";
    }
    writeFile(path, written);
}

struct Stick {
    testing::StickKind kind;
    // Whether the machine keeps links to its disks by their UUID, as udev does.
    bool hasLinks;
};

class RenumberedStick : public ::testing::TestWithParam<Stick> {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(stick);
        // Whether or not udev runs here, the test keeps its own links, or
        // shows none.
        lookForDiskLinksIn(GetParam().hasLinks ? links.path() : noLinks.path());
        disk.emplace(kind(), stick, links.path());
        if (disk->failure()) {
            GTEST_SKIP() << "no " << testing::nameOf(kind()) << " stick here (" << *disk->failure()
                         << ")";
        }
    }

    testing::StickKind kind() const { return GetParam().kind; }

    void TearDown() override { lookForDiskLinksIn(defaultDiskLinksFolder); }

    void replug() {
        const dev_t before = deviceNumberOf(stick);
        const auto failure = disk->replugUnderAnotherNumber();
        ASSERT_FALSE(failure) << *failure;
        ASSERT_NE(deviceNumberOf(stick), before);
    }

    // The stick's own Trash, as root has it.
    std::string trash() const { return stick + "/.Trash-" + std::to_string(::getuid()); }

    FixtureHome home;
    const std::string stick = home / "stick";
    testing::TemporaryFolder links;
    testing::TemporaryFolder noLinks;
    std::optional<testing::LoopStick> disk;
};

TEST_P(RenumberedStick, ItemsInItsTrashStayRestorableAndComeBack) {
    writeFile(stick + "/files/note.txt", "note");
    writeFile(stick + "/files/album/inside.jpg", "album");
    ReviewPile pile;
    pile.add({stick + "/files/note.txt", 1, std::nullopt});
    pile.add({stick + "/files/album", 1, std::nullopt});
    ReviewCommitter(std::make_shared<SystemTrasher>(),
                    std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
        .commit(pile);

    replug();
    CleanupHistory history(CleanupHistory::defaultURL());
    std::vector<UUID> ids;
    for (const auto& record : history.records()) {
        EXPECT_EQ(history.status(record), RestoreStatus::restorable) << record.originalPath;
        ids.push_back(record.id);
    }
    ASSERT_EQ(ids.size(), 2U);
    EXPECT_THAT(history.restoreAll(ids).failed, IsEmpty());
    EXPECT_EQ(contentsOf(stick + "/files/note.txt"), "note");
    EXPECT_EQ(contentsOf(stick + "/files/album/inside.jpg"), "album");
    EXPECT_THAT(entriesOf(trash() + "/files"), IsEmpty());
}

// Sorted into a folder on the stick from the home, which copies, and within
// the stick: the folder is still found, and each item comes back.
TEST_P(RenumberedStick, ItemsSortedOntoItCanBeTakenBack) {
    const std::vector<std::string> items{home / "files/photo.jpg", home / "files/album",
                                         stick + "/files/note.txt"};
    writeFile(items[0], "photo");
    writeFile(items[1] + "/inside.jpg", "album");
    writeFile(items[2], "note");
    std::filesystem::create_directories(stick + "/Sorting");
    const UUID folder =
        SortingStore(SortingStore::defaultURL()).addFolder(stick + "/Sorting", someDay).id;
    std::vector<UUID> ids;
    for (const auto& item : items) {
        ids.push_back(
            SortingStore(SortingStore::defaultURL()).move(item, 1, folder, someDay).record.id);
    }

    replug();
    SortingStore store(SortingStore::defaultURL());
    EXPECT_TRUE(SortingStore::isThere(store.folder(folder).value()));
    for (const auto& id : ids) {
        EXPECT_NO_THROW(store.undo(id));
    }
    EXPECT_EQ(contentsOf(items[0]), "photo");
    EXPECT_EQ(contentsOf(items[1] + "/inside.jpg"), "album");
    EXPECT_EQ(contentsOf(items[2]), "note");
    EXPECT_THAT(entriesOf(stick + "/Sorting"), IsEmpty());
}

// A commit of files on the stick killed after some of them moved, at either
// side of a save of the history; the stick is plugged in again before the next
// start recovers: each item in its Trash has its record, and comes back.
TEST_P(RenumberedStick, ACommitCutShortIsRecoveredAfterTheReplug) {
    constexpr int items = 130;
    for (const int killedAfter : {1, 65}) {
        SCOPED_TRACE("killed after item " + std::to_string(killedAfter));
        std::filesystem::remove_all(stick + "/pile");
        std::filesystem::remove_all(trash());
        std::filesystem::remove_all(home / ".local");
        ReviewPile pile;
        for (int i = 0; i < items; ++i) {
            const std::string path = stick + "/pile/file " + std::to_string(i) + ".txt";
            writeFile(path, std::to_string(i));
            pile.add({path, 1, std::nullopt});
        }
        const pid_t child = ::fork();
        if (child == 0) {
            int moved = 0;
            ReviewCommitter(std::make_shared<SystemTrasher>(),
                            std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
                .commit(pile, [&] {
                    if (++moved == killedAfter) {
                        ::raise(SIGKILL);
                    }
                });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        replug();
        HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
        CleanupHistory history(CleanupHistory::defaultURL());
        std::set<std::string> recorded;
        std::vector<UUID> ids;
        for (const auto& record : history.records()) {
            EXPECT_EQ(history.status(record), RestoreStatus::restorable) << record.originalPath;
            recorded.insert(paths::lastComponent(record.trashedPath));
            ids.push_back(record.id);
        }
        EXPECT_EQ(recorded.size(), static_cast<std::size_t>(killedAfter));
        EXPECT_EQ(recorded, entriesOf(trash() + "/files"));
        EXPECT_THAT(history.restoreAll(ids).failed, IsEmpty());
        EXPECT_EQ(entriesOf(stick + "/pile").size(), static_cast<std::size_t>(items));
    }
}

// A commit of files on the stick killed once they moved, one of them written
// to in the Trash before the replug: where the next start cannot tell that
// the entry where the commit noted an item is that item, it says where the
// entry is. Every entry of the Trash has its record or is said, never both.
TEST_P(RenumberedStick, AnItemTheNextStartCannotTellIsSaid) {
    ReviewPile pile;
    for (const auto* name : {"a.txt", "b.txt"}) {
        writeFile(stick + "/pile/" + name, name);
        pile.add({stick + "/pile/" + name, 1, std::nullopt});
    }
    const pid_t child = ::fork();
    if (child == 0) {
        int moved = 0;
        ReviewCommitter(std::make_shared<SystemTrasher>(),
                        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
            .commit(pile, [&] {
                if (++moved == 2) {
                    ::raise(SIGKILL);
                }
            });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::set<std::string> inTheTrash = entriesOf(trash() + "/files");
    ASSERT_EQ(inTheTrash.size(), 2U);
    writeFile(trash() + "/files/" + *inTheTrash.begin(), "changed in the Trash");

    replug();
    const auto said = HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
    std::multiset<std::string> told(said.begin(), said.end());
    for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
        told.insert(record.trashedPath);
    }
    std::multiset<std::string> expected;
    for (const auto& name : inTheTrash) {
        expected.insert(trash() + "/files/" + name);
    }
    EXPECT_EQ(told, expected);
}

// Kills at random moments of a commit of files on the stick, each followed by
// a replug and the next start's recovery: every item is in its place or in the
// stick's Trash with its record, never both, never neither.
TEST_P(RenumberedStick, ACommitKilledAtAnyMomentLosesNoRecordAcrossTheReplug) {
    if (kind() == testing::StickKind::exfat) {
        GTEST_SKIP() << "exFAT numbers its items anew on each mount: they are known by their "
                        "look, whatever the device number";
    }
    constexpr int items = 200;
    constexpr int kills = 20;
    testing::KillTestSetting setting;
    std::vector<std::string> pile;
    for (int i = 0; i < items; ++i) {
        pile.push_back(stick + "/pile/" + std::to_string(i / 100) + "/file " + std::to_string(i) +
                       ".txt");
    }
    const auto freshStart = [&] {
        std::filesystem::remove_all(stick + "/pile");
        std::filesystem::remove_all(trash());
        std::filesystem::remove_all(home / ".local");
        for (const auto& path : pile) {
            writeFile(path, "");
        }
    };
    const auto commit = [&] {
        ReviewPile reviewed;
        for (const auto& path : pile) {
            reviewed.add({path, 0, std::nullopt});
        }
        ReviewCommitter(std::make_shared<SystemTrasher>(),
                        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
            .commit(reviewed);
    };
    const auto expectAccountedFor = [&] {
        std::set<std::string> recordedNames;
        std::set<std::string> recordedOriginals;
        for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
            EXPECT_TRUE(isThere(record.trashedPath)) << record.trashedPath;
            recordedNames.insert(paths::lastComponent(record.trashedPath));
            recordedOriginals.insert(record.originalPath);
        }
        EXPECT_EQ(recordedNames, entriesOf(trash() + "/files"));
        std::vector<std::string> problems;
        for (const auto& path : pile) {
            if (isThere(path) == recordedOriginals.contains(path)) {
                problems.push_back("in its place and recorded, or neither: " + path);
            }
        }
        EXPECT_THAT(problems, IsEmpty());
    };
    testing::killAtRandomMoments(
        setting.random, kills, freshStart, commit, expectAccountedFor, [&] {
            replug();
            HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
            expectAccountedFor();
        });
}

// Records written before disks were known by their file system still know
// their items while the stick keeps its number.
TEST_P(RenumberedStick, RecordsWrittenBeforeStillKnowTheirItems) {
    writeFile(stick + "/files/note.txt", "note");
    writeFile(stick + "/files/photo.jpg", "photo");
    ReviewPile pile;
    pile.add({stick + "/files/note.txt", 1, std::nullopt});
    ReviewCommitter(std::make_shared<SystemTrasher>(),
                    std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
        .commit(pile);
    std::filesystem::create_directories(stick + "/Sorting");
    const UUID sorted =
        SortingStore(SortingStore::defaultURL())
            .move(stick + "/files/photo.jpg", 1, stick + "/Sorting", std::nullopt, someDay)
            .record.id;
    for (const auto& path : {CleanupHistory::defaultURL(), SortingStore::defaultURL(),
                             home / ".local/share/Tandor/sorting.journal"}) {
        writeAsBefore(path);
    }
    ASSERT_THAT(contentsOf(CleanupHistory::defaultURL()),
                ::testing::Not(::testing::HasSubstr("volume")));

    CleanupHistory history(CleanupHistory::defaultURL());
    ASSERT_EQ(history.records().size(), 1U);
    const HistoryRecord record = history.records().front();
    EXPECT_EQ(history.status(record), RestoreStatus::restorable);
    EXPECT_NO_THROW(history.restore(record.id));
    EXPECT_NO_THROW(SortingStore(SortingStore::defaultURL()).undo(sorted));
    EXPECT_EQ(contentsOf(stick + "/files/note.txt"), "note");
    EXPECT_EQ(contentsOf(stick + "/files/photo.jpg"), "photo");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RenumberedStick,
                         ::testing::Values(Stick{testing::StickKind::ext4, true},
                                           Stick{testing::StickKind::xfs, true},
                                           Stick{testing::StickKind::exfat, true},
                                           Stick{testing::StickKind::xfs, false},
                                           Stick{testing::StickKind::exfat, false}),
                         [](const auto& stick) {
                             return std::string(testing::nameOf(stick.param.kind)) +
                                    (stick.param.hasLinks ? "" : "WithoutLinks");
                         });

}  // namespace
}  // namespace tandor
