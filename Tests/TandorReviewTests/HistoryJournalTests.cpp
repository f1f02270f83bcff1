#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReviewTestSupport.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorReview/TrashInfoFile.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using namespace std::chrono_literals;
using testing::contentsOf;
using testing::FixtureHome;
using testing::handToUnprivileged;
using testing::isThere;
using testing::lines;
using testing::runUnprivileged;
using testing::someDay;
using testing::writeFile;

struct JournalFixture {
    FixtureHome home;
    const std::string historyPath = CleanupHistory::defaultURL();
    const std::string journalPath = HistoryJournal::pathFor(historyPath);
    const std::string trash = home / ".local/share/Trash";
    const SystemTrasher trasher;

    // A file at home/name and its entry as a commit plans it.
    HistoryJournal::Planned plannedFile(const std::string& name) const {
        const std::string path = home / name;
        writeFile(path, name);
        return {HistoryRecord(path, "", 1, std::nullopt, someDay), FileIdentity::of(path)};
    }

    // An info file as a move of originalPath cut short before its rename
    // leaves it, or as another program's pending move does.
    void reserve(const std::string& name, const std::string& originalPath) const {
        writeFile(trash + "/info/" + name + ".trashinfo",
                  "[Trash Info]\nPath=" + originalPath + "\nDeletionDate=2025-06-15T10:00:00\n");
    }
};

// Each entry of a commit cut short, in every state a kill can leave it in,
// and what the next start makes of it.
TEST(HistoryJournal, RecoveryRecordsWhatMovedAndReleasesWhatDidNot) {
    const JournalFixture f;
    HistoryJournal::Planned stayed = f.plannedFile("stayed.txt");
    HistoryJournal::Planned unnoted = f.plannedFile("unnoted.txt");
    HistoryJournal::Planned noted = f.plannedFile("noted.txt");
    HistoryJournal::Planned replaced = f.plannedFile("replaced.txt");
    // Planned by a commit that failed to move it, then by one that did.
    const HistoryJournal::Planned retried = f.plannedFile("retried.txt");
    HistoryJournal::Planned retriedAgain = retried;
    retriedAgain.record = HistoryRecord(retried.record.originalPath, "", 1, std::nullopt, someDay);
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan({stayed, unnoted, noted, replaced, retried});
        unnoted.record.trashedPath = f.trasher.trash(unnoted.record.originalPath).path;
        noted.record.trashedPath = f.trasher.trash(noted.record.originalPath).path;
        noted.record.date = someDay + 1h;
        journal.noteMoved(noted.record);
        replaced.record.trashedPath = f.trasher.trash(replaced.record.originalPath).path;
        journal.plan({retriedAgain});
        retriedAgain.record.trashedPath = f.trasher.trash(retried.record.originalPath).path;
        journal.noteMoved(retriedAgain.record);
    }
    writeFile(replaced.record.originalPath, "made anew since");
    f.reserve("stayed.txt", stayed.record.originalPath);
    f.reserve("pending.txt", f.home / "pending.txt");
    std::ofstream(f.journalPath, std::ios::app) << R"({"step": "moved", "id": ")";

    HistoryJournal::recover(f.historyPath, f.trasher);

    EXPECT_EQ(CleanupHistory(f.historyPath).records(),
              (std::vector<HistoryRecord>{unnoted.record, noted.record, replaced.record,
                                          retriedAgain.record}));
    EXPECT_EQ(contentsOf(f.trash + "/files/unnoted.txt"), "unnoted.txt");
    EXPECT_EQ(contentsOf(stayed.record.originalPath), "stayed.txt");
    EXPECT_FALSE(isThere(f.trash + "/info/stayed.txt.trashinfo"));
    EXPECT_TRUE(isThere(f.trash + "/info/pending.txt.trashinfo"));
    EXPECT_TRUE(isThere(f.trash + "/info/unnoted.txt.trashinfo"));
    EXPECT_EQ(contentsOf(replaced.record.originalPath), "made anew since");
    EXPECT_FALSE(isThere(f.journalPath));
}

// A moved line is only a hint: a journal that names an ordinary file, the
// planned file moved elsewhere, another item of the Trash or a path climbing
// out of files/ gets no record of that path, so no restore can move it.
TEST(HistoryJournal, RecoveryTrustsAMovedLineOnlyForThePlannedItemInTheTrash) {
    const JournalFixture f;
    const std::string ordinary = f.home / "ordinary.txt";
    writeFile(ordinary, "ordinary");
    writeFile(f.home / "other.txt", "other");
    const std::string other = f.trasher.trash(f.home / "other.txt").path;
    HistoryJournal::Planned outside = f.plannedFile("outside.txt");
    HistoryJournal::Planned elsewhere = f.plannedFile("elsewhere.txt");
    HistoryJournal::Planned another = f.plannedFile("another.txt");
    HistoryJournal::Planned climbing = f.plannedFile("climbing.txt");
    const std::string movedAside = f.home / "aside/elsewhere.txt";
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan({outside, elsewhere, another, climbing});
        const auto noteAt = [&](HistoryRecord record, const std::string& path) {
            record.trashedPath = path;
            record.date = someDay + 1h;
            journal.noteMoved(record);
        };
        outside.record.trashedPath = f.trasher.trash(outside.record.originalPath).path;
        noteAt(outside.record, ordinary);
        writeFile(movedAside, "");
        std::filesystem::rename(elsewhere.record.originalPath, movedAside);
        noteAt(elsewhere.record, movedAside);
        another.record.trashedPath = f.trasher.trash(another.record.originalPath).path;
        noteAt(another.record, other);
        climbing.record.trashedPath = f.trasher.trash(climbing.record.originalPath).path;
        noteAt(climbing.record, f.trash + "/files/../../../../ordinary.txt");
    }

    HistoryJournal::recover(f.historyPath, f.trasher);

    CleanupHistory history(f.historyPath);
    EXPECT_EQ(history.records(),
              (std::vector<HistoryRecord>{outside.record, another.record, climbing.record}));
    history.restoreAll({outside.record.id, another.record.id, climbing.record.id});
    EXPECT_EQ(contentsOf(ordinary), "ordinary");
    EXPECT_EQ(contentsOf(other), "other");
    EXPECT_EQ(contentsOf(movedAside), "elsewhere.txt");
    EXPECT_EQ(contentsOf(outside.record.originalPath), "outside.txt");
    EXPECT_EQ(contentsOf(another.record.originalPath), "another.txt");
    EXPECT_EQ(contentsOf(climbing.record.originalPath), "climbing.txt");
}

// Many items of one name in many folders, half of their moved lines lost:
// each record still points at its own file in the Trash.
TEST(HistoryJournal, RecoveryFindsEveryItemWhoseMovedLineWasLost) {
    const JournalFixture f;
    std::vector<HistoryJournal::Planned> entries;
    for (int i = 0; i < 160; ++i) {
        entries.push_back(
            f.plannedFile(std::to_string(i % 8) + "/file " + std::to_string(i / 8) + ".txt"));
    }
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan(entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].record.trashedPath = f.trasher.trash(entries[i].record.originalPath).path;
            if (i % 2 == 0) {
                journal.noteMoved(entries[i].record);
            }
        }
    }

    HistoryJournal::recover(f.historyPath, f.trasher);

    const std::vector<HistoryRecord> records = CleanupHistory(f.historyPath).records();
    ASSERT_EQ(records.size(), entries.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i], entries[i].record);
        EXPECT_EQ(contentsOf(records[i].trashedPath),
                  records[i].originalPath.substr(f.home.path().size() + 1));
    }
}

// An item whose moved line was lost is looked for in the Trash's listing. A
// Trash that cannot be listed says nothing of it: the item is likely there, so
// its line stays for the next start, its info file stays, and the Trash is
// named as what the recovery kept. Dropping the line left the item in the
// Trash with no record to put it back from.
TEST(HistoryJournal, RecoveryDecidesNothingFromATrashItCannotList) {
    const JournalFixture f;
    HistoryJournal::Planned noted = f.plannedFile("noted.txt");
    HistoryJournal::Planned unnoted = f.plannedFile("unnoted.txt");
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan({noted, unnoted});
        noted.record.trashedPath = f.trasher.trash(noted.record.originalPath).path;
        journal.noteMoved(noted.record);
        unnoted.record.trashedPath = f.trasher.trash(unnoted.record.originalPath).path;
    }
    handToUnprivileged(f.home.path());
    const auto recovery = [&] { return lines(HistoryJournal::recover(f.historyPath, f.trasher)); };
    // A commit recovers the lines an earlier one left first, and keeps them
    // the same way.
    const auto commit = [&] {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.remove();
        return lines(journal.keptByRecovery());
    };
    ASSERT_EQ(::chmod((f.trash + "/files").c_str(), 0300), 0);

    EXPECT_EQ(runUnprivileged(recovery), f.trash + "/files");
    EXPECT_EQ(runUnprivileged(commit), f.trash + "/files");
    EXPECT_TRUE(isThere(f.journalPath));
    EXPECT_TRUE(isThere(f.trash + "/info/unnoted.txt.trashinfo"));

    ASSERT_EQ(::chmod((f.trash + "/files").c_str(), 0700), 0);
    EXPECT_EQ(runUnprivileged(recovery), "");
    EXPECT_FALSE(isThere(f.journalPath));
    EXPECT_EQ(CleanupHistory(f.historyPath).records(),
              (std::vector<HistoryRecord>{noted.record, unnoted.record}));
}

// An item's old name that a commit on a disk refusing the no-replace rename
// had set aside when it was cut short, as found at the next start.
struct SetAsideCase {
    const char* name;
    // Makes the entry at aside; the item is at trashed in the Trash.
    void (*make)(const std::string& aside, const std::string& trashed);
    bool isKept;
};

class SetAsideRecovery : public ::testing::TestWithParam<SetAsideCase> {};

TEST_P(SetAsideRecovery, OnlyASpareNameOfTheFileInTheTrashGoes) {
    const JournalFixture f;
    HistoryJournal::Planned entry = f.plannedFile("pile/a.txt");
    const std::string aside = f.home / "pile/.tandor-removing-0123456789ABCDEF0123456789ABCDEF";
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan({entry});
        entry.record.trashedPath = f.trasher.trash(entry.record.originalPath).path;
    }
    GetParam().make(aside, entry.record.trashedPath);

    const std::vector<std::string> kept = HistoryJournal::recover(f.historyPath, f.trasher);

    EXPECT_EQ(isThere(aside), GetParam().isKept);
    EXPECT_EQ(kept,
              GetParam().isKept ? std::vector<std::string>{aside} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetAsideRecovery,
    ::testing::Values(SetAsideCase{"ASecondNameOfTheTrashedFile",
                                   [](const std::string& aside, const std::string& trashed) {
                                       std::filesystem::create_hard_link(trashed, aside);
                                   },
                                   false},
                      SetAsideCase{"ASaveThatLandedAtTheOldName",
                                   [](const std::string& aside, const std::string&) {
                                       writeFile(aside, "saved since");
                                   },
                                   true},
                      SetAsideCase{"TheOnlyNameLeftOnceTheTrashWasEmptied",
                                   [](const std::string& aside, const std::string& trashed) {
                                       std::filesystem::create_hard_link(trashed, aside);
                                       std::filesystem::remove(trashed);
                                   },
                                   true}),
    [](const auto& row) { return std::string(row.param.name); });

// A commit on a disk that refuses the no-replace rename, cut short once it had
// linked the item into files/, before it took the item's own name away.
TEST(HistoryJournal, RecoveryTakesASecondNameOfAFileInPlaceOutOfTheTrash) {
    const JournalFixture f;
    const HistoryJournal::Planned entry = f.plannedFile("a.txt");
    HistoryJournal(CleanupHistory(f.historyPath), f.trasher).plan({entry});
    f.reserve("a.txt", entry.record.originalPath);
    std::filesystem::create_directories(f.trash + "/files");
    std::filesystem::create_hard_link(entry.record.originalPath, f.trash + "/files/a.txt");

    EXPECT_THAT(HistoryJournal::recover(f.historyPath, f.trasher), ::testing::IsEmpty());

    EXPECT_EQ(contentsOf(entry.record.originalPath), "a.txt");
    EXPECT_FALSE(isThere(f.trash + "/files/a.txt"));
    EXPECT_FALSE(isThere(f.trash + "/info/a.txt.trashinfo"));
    EXPECT_THAT(CleanupHistory(f.historyPath).records(), ::testing::IsEmpty());
}

// The info files of a commit are synced by the batch: a power cut before
// the sync can leave one empty or without its name, for an item that moved
// as for one that did not. The next start writes the first kind again from
// the planned line, so the item can be put back, and drops the second kind;
// another program's info files stay as they are.
TEST(HistoryJournal, RecoveryWritesAgainTheInfoFilesAPowerCutLeftUnwritten) {
    const JournalFixture f;
    HistoryJournal::Planned emptied = f.plannedFile("emptied.txt");
    HistoryJournal::Planned unnamed = f.plannedFile("unnamed.txt");
    const HistoryJournal::Planned stayed = f.plannedFile("stayed.txt");
    emptied.record.date = someDay + 1h;
    {
        HistoryJournal journal(CleanupHistory(f.historyPath), f.trasher);
        journal.plan({emptied, unnamed, stayed});
        emptied.record.trashedPath = f.trasher.trash(emptied.record.originalPath).path;
        unnamed.record.trashedPath = f.trasher.trash(unnamed.record.originalPath).path;
        journal.noteMoved(emptied.record);
    }
    writeFile(f.trash + "/info/emptied.txt.trashinfo", "");
    std::filesystem::remove(f.trash + "/info/unnamed.txt.trashinfo");
    writeFile(f.trash + "/info/stayed.txt.trashinfo", "");
    writeFile(f.trash + "/info/other.txt.trashinfo", "");

    HistoryJournal::recover(f.historyPath, f.trasher);

    CleanupHistory history(f.historyPath);
    EXPECT_EQ(history.records(), (std::vector<HistoryRecord>{emptied.record, unnamed.record}));
    EXPECT_EQ(contentsOf(f.trash + "/info/emptied.txt.trashinfo"),
              trashInfo(emptied.record.originalPath, someDay + 1h));
    EXPECT_EQ(contentsOf(f.trash + "/info/unnamed.txt.trashinfo"),
              trashInfo(unnamed.record.originalPath, someDay));
    EXPECT_FALSE(isThere(f.trash + "/info/stayed.txt.trashinfo"));
    EXPECT_EQ(contentsOf(f.trash + "/info/other.txt.trashinfo"), "");
    EXPECT_TRUE(history.restoreAll({emptied.record.id, unnamed.record.id}).failed.empty());
    EXPECT_EQ(contentsOf(emptied.record.originalPath), "emptied.txt");
    EXPECT_EQ(contentsOf(unnamed.record.originalPath), "unnamed.txt");
}

TEST(HistoryJournal, RecoveryLeavesTheJournalOfALiveCommitAlone) {
    const JournalFixture f;
    HistoryJournal::Planned entry = f.plannedFile("a");
    HistoryJournal live(CleanupHistory(f.historyPath), f.trasher);
    live.plan({entry});
    entry.record.trashedPath = f.trasher.trash(entry.record.originalPath).path;
    live.noteMoved(entry.record);
    const std::string lines = contentsOf(f.journalPath);

    HistoryJournal::recover(f.historyPath, f.trasher);

    EXPECT_EQ(contentsOf(f.journalPath), lines);
    EXPECT_FALSE(isThere(f.historyPath));
}

}  // namespace
}  // namespace tandor
