#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "History/HistoryModel.hpp"
#include "History/RuleTitle.hpp"
#include "Pile/PileModel.hpp"
#include "PileCommitWait.hpp"
#include "PutBackWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Sorting/FolderChooser.hpp"
#include "Sorting/SortingModel.hpp"
#include "Support/DiskChanges.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/StoreLock.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/TrashCli.hpp"

namespace tandor::history_model_tests {
namespace {

using namespace std::chrono_literals;
using testing::contentsOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::isThere;
using ::testing::StartsWith;
using testing::trashRestore;
using testing::waitForPutBack;
using testing::writeFile;
using Role = HistoryModel::Role;

const Date someDay{std::chrono::seconds{1'750'000'000}};

QVariant cell(const HistoryModel& model, int row, Role role) {
    return model.data(model.index(row), role);
}

// The status of every record row, top to bottom.
std::vector<std::string> statuses(const HistoryModel& model) {
    std::vector<std::string> shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!cell(model, row, Role::IsSessionRole).toBool()) {
            shown.push_back(cell(model, row, Role::StatusRole).toString().toStdString());
        }
    }
    return shown;
}

// A fixture home whose Trash and history are built by hand, read by a model
// on the default history file.
class HistoryModelTest : public ::testing::Test {
  protected:
    HistoryModelTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    // A record of name moved at date, its item in the Trash.
    HistoryRecord trashed(const std::string& name, std::int64_t bytes, Date date,
                          std::optional<std::string> ruleID = std::nullopt) {
        const std::string inTrash = home / (".local/share/Trash/files/" + name);
        writeFile(inTrash, name);
        return HistoryRecord(home / ("Documents/" + name), inTrash, bytes, std::move(ruleID), date);
    }

    void write(const std::vector<HistoryRecord>& records) {
        CleanupHistory(CleanupHistory::defaultURL()).append(records);
    }

    testing::FixtureHome home;
    HistoryModel model{HistoryModel::Services::standard()};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(HistoryModelTest, NoHistoryFileIsAnEmptyHistory) {
    model.reload();
    EXPECT_FALSE(model.hasSessions());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.totalMovedBytes(), 0);
    EXPECT_TRUE(model.loadError().isEmpty());
    EXPECT_EQ(model.summary(), "Nothing moved yet.");
    // Nothing to put back from before a reload, or from an empty list.
    model.restore({});
    EXPECT_TRUE(model.message().isEmpty());
}

struct SessionGap {
    int secondsAfterThird;
    std::size_t sessions;
    const char* summary;
};

class HistorySessionGap : public HistoryModelTest,
                          public ::testing::WithParamInterface<SessionGap> {};

TEST_P(HistorySessionGap, RecordsMoreThanAMinuteApartAreTwoCleanups) {
    const auto [gap, sessions, summary] = GetParam();
    write({trashed("a", 1'000'000, someDay), trashed("b", 1'000'000, someDay + 30s),
           trashed("c", 1'000'000, someDay + 60s),
           trashed("d", 1'000'000, someDay + 60s + std::chrono::seconds(gap))});
    model.reload();

    ASSERT_EQ(model.sessions().size(), sessions);
    EXPECT_EQ(model.summary(), summary);
    // Newest session first, each a header then its records oldest first.
    EXPECT_EQ(model.sessions().front().records.back().originalPath, home / "Documents/d");
    EXPECT_TRUE(cell(model, 0, Role::IsSessionRole).toBool());
    EXPECT_EQ(model.rowCount(), int(4 + sessions));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistorySessionGap,
    ::testing::Values(
        SessionGap{60, 1,
                   "4 MB moved to the Trash in 1 cleanup. Restoring never overwrites anything."},
        SessionGap{61, 2,
                   "4 MB moved to the Trash in 2 cleanups. Restoring never overwrites anything."}));

TEST(HistoryRuleTitle, ARecordNamesTheRuleItCameFromByItsTitle) {
    struct Case {
        const char* language;
        const char* ruleID;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"en", "downloads.installers", "Old installers in Downloads"},
        {"en", "swipe.downloads", "Downloads"},
        {"en", "similar-photos", "Similar photos"},
        {"en", "duplicates", "Duplicate files"},
        {"en", "assistant", "Proposed by your assistant"},
        {"it", "downloads.installers", "Vecchi programmi di installazione in Download"},
        {"it", "swipe.largeVideos", "Video grandi"},
        {"it", "duplicates", "File duplicati"},
        // No title to give: nothing rather than the raw id.
        {"en", "swipe.nothing", ""},
        {"en", "uninstall.org.example.Editor", ""},
        {"en", "sorting.Later", ""},
    };
    for (const auto& item : cases) {
        ui::Texts::setLanguage(QString::fromUtf8(item.language));
        EXPECT_EQ(RuleTitle::shown(item.ruleID), QString::fromUtf8(item.shown))
            << item.language << ": " << item.ruleID;
    }
    ui::Texts::setLanguage(QStringLiteral("en"));
}

TEST_F(HistoryModelTest, EachRecordShowsWhatTheTrashHeldAtTheLastReload) {
    HistoryRecord restored = trashed("restored", 4'000, someDay + 1s);
    restored.restored = true;
    const HistoryRecord taken = trashed("taken", 3'000, someDay + 2s, "cache.npm");
    writeFile(taken.originalPath, "new");
    const HistoryRecord missing = trashed("missing", 2'000, someDay + 3s);
    std::filesystem::remove(missing.trashedPath);
    const HistoryRecord restorable = trashed("restorable", 1'000, someDay + 4s);
    write({restored, taken, missing, restorable});
    model.reload();

    EXPECT_THAT(statuses(model),
                ElementsAre("restored", "originalPathTaken", "missingFromTrash", "restorable"));
    EXPECT_EQ(cell(model, 0, Role::ItemsTextRole), "4 items · 10 KB");
    EXPECT_EQ(cell(model, 0, Role::RestoredTextRole), "· 1 put back");
    EXPECT_EQ(cell(model, 0, Role::RestorableCountRole), 1);
    // Only what is still in the Trash: the missing item is not.
    EXPECT_EQ(model.totalMovedBytes(), 4'000);
    EXPECT_EQ(cell(model, 2, Role::RuleTitleRole), "npm cache");
    EXPECT_EQ(cell(model, 1, Role::RuleTitleRole), "");
    // The place it came from with the home folder as "~", as elsewhere.
    EXPECT_EQ(cell(model, 2, Role::PathRole), "~/Documents/taken");
    EXPECT_EQ(cell(model, 2, Role::HelpRole),
              "Something new is at ~/Documents/taken. Move or rename it first; Tandor never "
              "overwrites files.");
    EXPECT_EQ(cell(model, 4, Role::HelpRole),
              "In the Trash. Put Back moves it to "
              "~/Documents/restorable.");
    const std::vector<bool> inTrash{false, true, false, true};
    for (int record = 0; record < 4; ++record) {
        EXPECT_EQ(cell(model, record + 1, Role::CanShowInTrashRole).toBool(),
                  inTrash[std::size_t(record)]);
    }

    // The Trash is checked again only by a reload.
    std::filesystem::remove(restorable.trashedPath);
    EXPECT_EQ(statuses(model).back(), "restorable");
    model.reload();
    EXPECT_EQ(statuses(model).back(), "missingFromTrash");
    EXPECT_TRUE(model.restorableIDs(model.sessions().front()).empty());
}

TEST_F(HistoryModelTest, ANameWithANewlineShowsItOnOneLine) {
    write({trashed("line\nbreak.txt", 1'000, someDay)});
    model.reload();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, Role::NameRole), QString::fromUtf16(u"line\u21B5break.txt"));
    EXPECT_EQ(cell(model, 1, Role::PathRole),
              QString::fromUtf16(u"~/Documents/line\u21B5break.txt"));
}

TEST_F(HistoryModelTest, APutBackKeepsTheRowsAndANewCleanupMakesThemAgain) {
    const HistoryRecord first = trashed("first", 1'000, someDay);
    const HistoryRecord second = trashed("second", 2'000, someDay + 1s);
    write({first, second});
    model.reload();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The rows, and the controls on them, stay; what they say changes.
    model.restoreRow(2);
    waitForPutBack(model);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_THAT(statuses(model), ElementsAre("restorable", "restored"));

    write({trashed("third", 3'000, someDay + 1h)});
    model.reload();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 5);
}

// The put-back runs on the pool: the main thread goes on at once, with the
// message saying so, and learns what came back once it has ended.
TEST_F(HistoryModelTest, APutBackRunsOnThePoolAndEndsOnTheMainThread) {
    DiskChanges changes;
    model.setChanges(&changes);
    const HistoryRecord record = trashed("report.pdf", 2'400'000, someDay);
    write({record});
    model.reload();

    model.restoreRow(1);
    EXPECT_TRUE(model.isRestoring());
    EXPECT_TRUE(changes.isPuttingBack());
    EXPECT_EQ(model.message(), "Putting back…");
    EXPECT_THAT(statuses(model), ElementsAre("restorable"));

    waitForPutBack(model);
    EXPECT_FALSE(changes.isPuttingBack());
    EXPECT_EQ(model.message(), "Put back report.pdf (2.4 MB). Scan again to see it in Browse.");
    EXPECT_THAT(statuses(model), ElementsAre("restored"));
    EXPECT_EQ(contentsOf(record.originalPath), "report.pdf");
}

// A put-back goes on when its screen closes, and until it ends nothing acts on
// the history again: not a new History screen's Put Back or Restore All, not
// a commit of the pile. Then the record of changes and that screen learn what
// came back.
TEST_F(HistoryModelTest, WhileAPutBackRunsNothingActsOnTheHistoryAgain) {
    const testing::SettingsFolder settings;
    ScanModel scan;
    std::vector<std::string> files;
    for (const std::string name : {"first.txt", "second.txt", "third.txt"}) {
        files.push_back(home / ("Documents/" + name));
        writeFile(files.back(), name);
    }
    scan.pile()->add({files[0], 9, std::nullopt});
    scan.pile()->add({files[1], 10, std::nullopt});
    testing::commitPile(scan);
    auto started = std::make_unique<HistoryModel>(HistoryModel::Services::standard());
    started->setChanges(scan.changes());
    started->reload();
    started->restoreRow(1);
    started.reset();

    model.setChanges(scan.changes());
    model.reload();
    EXPECT_TRUE(model.isRestoring());
    model.restoreRow(0);
    model.restoreRow(2);
    scan.pile()->add({files[2], 9, std::nullopt});
    testing::commitPile(scan);
    EXPECT_EQ(scan.pile()->count(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.changes()->isPuttingBack(); }, 10'000));
    EXPECT_FALSE(model.isRestoring());
    EXPECT_FALSE(scan.changes()->isTrashed(files[0]));
    EXPECT_TRUE(scan.changes()->isTrashed(files[1]));
    EXPECT_THAT(statuses(model), ElementsAre("restored", "restorable"));
    EXPECT_EQ(contentsOf(files[0]), "first.txt");
    EXPECT_FALSE(isThere(files[1]));
    testing::commitPile(scan);
    EXPECT_EQ(scan.pile()->count(), 0);
}

// While the pile merges a commit cut short into the history at start, the
// model puts nothing back, and reads the history once that has ended.
TEST_F(HistoryModelTest, WhileThePileRecoversNothingIsPutBackAndItReadsOnceItEnds) {
    write({trashed("shown.txt", 1'000, someDay)});
    model.reload();
    const std::string letter = home / "Documents/letter.txt";
    writeFile(letter, "letter");
    const SystemTrasher trasher;
    HistoryJournal(CleanupHistory(CleanupHistory::defaultURL()), trasher)
        .plan({{HistoryRecord(letter, "", 6, std::nullopt, std::chrono::system_clock::now()),
                FileIdentity::of(letter)}});
    trasher.trash(letter);
    // The history's lock, held here, keeps the recovery from ending.
    auto historyLock = std::make_unique<StoreLock>(CleanupHistory::defaultURL());
    std::binary_semaphore letGo(0);
    std::jthread releaser([&] {
        letGo.try_acquire_for(std::chrono::seconds(10));
        historyLock.reset();
    });
    DiskChanges changes;
    PileModel pile(changes);
    pile.recoverInterruptedCommit();
    model.setChanges(&changes);

    EXPECT_TRUE(model.isRecovering());
    model.restoreRow(1);
    EXPECT_FALSE(model.isRestoring());
    EXPECT_TRUE(model.message().isEmpty());

    letGo.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isRecovering(); }, 60'000));
    // The cleanup shown before, and the one the recovery merged.
    EXPECT_EQ(model.sessions().size(), 2U);
}

struct RestoreCase {
    const char* name;
    std::vector<bool> restorable;
    // With "%E" standing for the error of the first record that fails.
    std::string message;
};

class HistoryRestore : public HistoryModelTest,
                       public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(HistoryRestore, TheMessageSaysWhatCameBackAndWhatDidNot) {
    std::vector<HistoryRecord> records;
    std::string error;
    for (std::size_t i = 0; i < GetParam().restorable.size(); ++i) {
        records.push_back(trashed("report" + std::to_string(i) + ".pdf", 2'400'000, someDay));
        if (!GetParam().restorable[i]) {
            writeFile(records.back().originalPath, "taken");
            if (error.empty()) {
                error = ReviewError::restoreTargetExists(records.back().originalPath).what();
            }
        }
    }
    write(records);
    model.reload();
    std::vector<UUID> ids;
    for (const auto& record : records) {
        ids.push_back(record.id);
    }

    model.restore(ids);
    waitForPutBack(model);
    std::string expected = GetParam().message;
    if (const auto at = expected.find("%E"); at != std::string::npos) {
        expected.replace(at, 2, error);
    }
    EXPECT_EQ(model.message().toStdString(), expected);
    // The model read back what the restore wrote; a reload keeps the message.
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(statuses(model)[i], GetParam().restorable[i] ? "restored" : "originalPathTaken");
    }
    model.reload();
    EXPECT_EQ(model.message().toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryRestore,
    ::testing::Values(
        RestoreCase{
            "One", {true}, "Put back report0.pdf (2.4 MB). Scan again to see it in Browse."},
        RestoreCase{"Several",
                    {true, true, false},
                    "Put back 2 items (4.8 MB). 1 could not be restored: %E Scan again to see "
                    "them in Browse."},
        RestoreCase{"NothingCameBack", {false}, "1 could not be restored: %E"}),
    [](const ::testing::TestParamInfo<RestoreCase>& shown) {
        return std::string(shown.param.name);
    });

// Moves the files, each standing for so many bytes, to the real Trash in one
// cleanup at date, as a commit of the pile does.
void commit(const std::vector<std::pair<std::string, std::int64_t>>& files, Date date) {
    ReviewPile pile;
    for (const auto& [path, bytes] : files) {
        pile.add({path, bytes, std::nullopt});
    }
    const ReviewCommitter committer(std::make_shared<SystemTrasher>(),
                                    std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()),
                                    [date] { return date; });
    ASSERT_EQ(committer.commit(pile).moved.size(), files.size());
}

// The header and each cleanup's line say what the rows say: an item that
// trash-restore put back is put back, and a file trashed again counts once.
TEST_F(HistoryModelTest, TheFiguresFollowPutBacksByAnotherProgramAndCountAFileOnce) {
    const std::string movie = home / "Videos/movie.mkv";
    const std::string report = home / "Documents/report.pdf";
    writeFile(movie, "movie");
    writeFile(report, "report");
    const auto summary = [](const char* total, const char* cleanups) {
        return QString::fromUtf8(total) + " moved to the Trash in " + cleanups +
               ". Restoring never overwrites anything.";
    };
    commit({{movie, 25'400'000}, {report, 4'200'000}}, someDay);
    model.reload();
    EXPECT_EQ(model.summary(), summary("29.6 MB", "1 cleanup"));

    trashRestore(movie);
    model.reload();
    EXPECT_THAT(statuses(model), ElementsAre("putBackElsewhere", "restorable"));
    EXPECT_EQ(model.summary(), summary("4.2 MB", "1 cleanup"));
    EXPECT_EQ(cell(model, 0, Role::ItemsTextRole), "2 items · 29.6 MB");
    EXPECT_EQ(cell(model, 0, Role::RestoredTextRole), "· 1 put back");

    commit({{movie, 25'400'000}}, someDay + 1h);
    model.reload();
    EXPECT_THAT(statuses(model), ElementsAre("restorable", "putBackElsewhere", "restorable"));
    EXPECT_EQ(model.summary(), summary("29.6 MB", "2 cleanups"));
    EXPECT_EQ(cell(model, 0, Role::RestoredTextRole), "");
    EXPECT_EQ(cell(model, 2, Role::RestoredTextRole), "· 1 put back");

    trashRestore(movie);
    model.reload();
    EXPECT_THAT(statuses(model), ElementsAre("putBackElsewhere", "putBackElsewhere", "restorable"));
    EXPECT_EQ(model.summary(), summary("4.2 MB", "2 cleanups"));
    EXPECT_EQ(cell(model, 0, Role::RestoredTextRole), "· 1 put back");
    EXPECT_EQ(cell(model, 2, Role::RestoredTextRole), "· 1 put back");

    // What is no longer in the Trash is not counted as moved there.
    std::filesystem::remove(home / ".local/share/Trash/files/report.pdf");
    model.reload();
    EXPECT_EQ(model.summary(), summary("0 bytes", "2 cleanups"));
}

// Once every item is back, by Tandor or by another program, the header says
// so, where it said that nothing was moved to the Trash.
TEST_F(HistoryModelTest, TheHeaderSaysSoOnceEverythingIsPutBack) {
    const std::string movie = home / "Videos/movie.mkv";
    const std::string report = home / "Documents/report.pdf";
    writeFile(movie, "movie");
    writeFile(report, "report");
    commit({{movie, 25'400'000}}, someDay);
    commit({{report, 4'200'000}}, someDay + 1h);
    trashRestore(report);
    model.reload();
    EXPECT_EQ(model.summary(),
              "25.4 MB moved to the Trash in 2 cleanups. Restoring never "
              "overwrites anything.");
    // The older cleanup, after the newer one and its item.
    ASSERT_TRUE(cell(model, 2, Role::IsSessionRole).toBool());
    model.restoreRow(2);
    waitForPutBack(model);
    EXPECT_THAT(statuses(model), ElementsAre("putBackElsewhere", "restored"));
    EXPECT_EQ(model.summary(), "Everything moved in 2 cleanups was put back.");
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(model.summary(),
              "Tutto ciò che era stato spostato in 2 pulizie è stato ripristinato.");
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// An item that trash-restore put back and a swipe then moved into a sorting
// folder is put back, and its row says where it went.
TEST_F(HistoryModelTest, AnItemPutBackOutsideAndThenSortedSaysWhereItWent) {
    const testing::SettingsFolder settings;
    const std::string report = home / "Documents/report.pdf";
    writeFile(report, "report");
    commit({{report, 4'200'000}}, someDay);
    trashRestore(report);
    SortingModel sorting({SortingStore::defaultURL(), home.path(),
                          [] { return std::chrono::system_clock::now(); }, nullptr});
    const auto folder = sorting.createTemporary("Paperwork", SortingFate::keep());
    ASSERT_TRUE(folder);
    sorting.setDestinationID(folder->id);
    bool moved = false;
    sorting.move(report, 4'200'000,
                 [&](std::optional<MoveRecord> record) { moved = record.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }, 10'000));

    model.setSorting(&sorting);
    model.reload();
    EXPECT_THAT(statuses(model), ElementsAre("putBackThenMoved"));
    const QString where = "~/" + QString::fromStdString(
                                     std::filesystem::relative(folder->path, home.path()).string());
    EXPECT_EQ(cell(model, 1, Role::MovedToRole), where);
    EXPECT_EQ(cell(model, 1, Role::HelpRole),
              "Put back from the Trash outside Tandor, then moved to " + where + ".");
    EXPECT_EQ(cell(model, 0, Role::RestoredTextRole), "· 1 put back");
    EXPECT_EQ(model.summary(), "Everything moved in 1 cleanup was put back.");
}

// Without a cleanup, the header does not say that nothing moved above the
// moves into folders.
TEST_F(HistoryModelTest, WithoutACleanupButWithAMoveNothingHasGoneToTheTrash) {
    const testing::SettingsFolder settings;
    const std::string report = home / "Documents/report.pdf";
    writeFile(report, "report");
    SortingModel sorting({SortingStore::defaultURL(), home.path(),
                          [] { return std::chrono::system_clock::now(); }, nullptr});
    model.setSorting(&sorting);
    model.reload();
    EXPECT_EQ(model.summary(), "Nothing moved yet.");
    const auto folder = sorting.createTemporary("Paperwork", SortingFate::keep());
    ASSERT_TRUE(folder);
    sorting.setDestinationID(folder->id);
    bool moved = false;
    sorting.move(report, 6, [&](std::optional<MoveRecord> record) { moved = record.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }, 10'000));
    EXPECT_EQ(model.summary(), "Nothing has gone to the Trash yet.");
}

// Answers every request for a folder with the one set beforehand.
struct GivenFolder : FolderChooser {
    explicit GivenFolder(std::string path) : path(std::move(path)) {}
    void choose(const QString&, Done done) override { done(path); }
    std::string path;
};

// The same when the swipe moved it to another disk, where the moved item is a
// copy with an identity of its own: the row said "Trash emptied".
TEST_F(HistoryModelTest, AnItemPutBackOutsideAndThenSortedOntoAnotherDiskSaysWhereItWent) {
    const testing::SettingsFolder settings;
    const std::string report = home / "Documents/report.pdf";
    writeFile(report, "report");
    struct stat homeDisk {};
    struct stat shmDisk {};
    if (::stat(report.c_str(), &homeDisk) != 0 || ::stat("/dev/shm", &shmDisk) != 0 ||
        homeDisk.st_dev == shmDisk.st_dev) {
        GTEST_SKIP() << "/dev/shm is not another disk here";
    }
    const testing::TemporaryFolder otherDisk = [] {
        testing::EnvironmentOverride memory;
        memory.set("TMPDIR", "/dev/shm");
        return testing::TemporaryFolder();
    }();
    commit({{report, 4'200'000}}, someDay);
    trashRestore(report);
    SortingModel sorting({SortingStore::defaultURL(), home.path(),
                          [] { return std::chrono::system_clock::now(); },
                          std::make_shared<GivenFolder>(otherDisk.path())});
    sorting.chooseOwnFolder();
    ASSERT_TRUE(sorting.destination());
    bool moved = false;
    sorting.move(report, 4'200'000,
                 [&](std::optional<MoveRecord> record) { moved = record.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }, 10'000));
    ASSERT_TRUE(isThere(otherDisk / "report.pdf"));

    model.setSorting(&sorting);
    model.reload();
    EXPECT_THAT(statuses(model), ElementsAre("putBackThenMoved"));
    const QString where = QString::fromStdString(otherDisk.path());
    EXPECT_EQ(cell(model, 1, Role::HelpRole),
              "Put back from the Trash outside Tandor, then moved to " + where + ".");
    EXPECT_EQ(model.summary(), "Everything moved in 1 cleanup was put back.");
}

// The item came back although the history could not be saved after it: the
// message says both.
TEST_F(HistoryModelTest, ARestoreWhoseSaveFailedSaysTheItemCameBack) {
    const HistoryRecord record = trashed("report.pdf", 2'400'000, someDay);
    write({record});
    model.reload();
    const std::string lock = CleanupHistory::defaultURL() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);

    model.restore({record.id});
    waitForPutBack(model);
    EXPECT_THAT(model.message().toStdString(),
                StartsWith("Put back report.pdf (2.4 MB). Could not save the cleanup history: "));
    EXPECT_THAT(model.message().toStdString(), EndsWith(" Scan again to see it in Browse."));
    EXPECT_EQ(contentsOf(record.originalPath), "report.pdf");
}

TEST_F(HistoryModelTest, AFileThatCannotBeReadKeepsTheLastSessionsAndStaysAsItIs) {
    write({trashed("a", 1, someDay)});
    model.reload();
    const std::string file = CleanupHistory::defaultURL();
    writeFile(file, "{ not a history");

    model.reload();
    EXPECT_THAT(model.loadError().toStdString(),
                StartsWith("Could not read the cleanup history: Cannot decode " + file));
    EXPECT_EQ(model.sessions().size(), 1u);
    EXPECT_EQ(contentsOf(file), "{ not a history");

    std::filesystem::remove(file);
    model.reload();
    EXPECT_TRUE(model.loadError().isEmpty());
    EXPECT_FALSE(model.hasSessions());
}

// A commit made after the model read the history, then a reload that fails:
// putting back an older record must not drop the newer one. A name that is not
// UTF-8 comes back at its very bytes.
TEST_F(HistoryModelTest, ARestoreKeepsRecordsWrittenSinceTheLastGoodReload) {
    const testing::SettingsFolder settings;
    ScanModel scanModel;
    const std::string first = home / "Documents/caf\xE9.txt";
    const std::string second = home / "Documents/second.txt";
    writeFile(first, "first");
    writeFile(second, "second");
    scanModel.pile()->add({first, 5, std::nullopt});
    testing::commitPile(scanModel);
    model.reload();
    ASSERT_EQ(model.sessions().size(), 1u);

    scanModel.pile()->add({second, 6, std::nullopt});
    testing::commitPile(scanModel);
    const std::string file = CleanupHistory::defaultURL();
    std::filesystem::rename(file, file + ".aside");
    std::filesystem::create_directory(file);
    model.reload();
    ASSERT_FALSE(model.loadError().isEmpty());
    std::filesystem::remove(file);
    std::filesystem::rename(file + ".aside", file);

    model.restoreRow(1);
    waitForPutBack(model);
    EXPECT_THAT(model.message().toStdString(), StartsWith("Put back caf"));
    EXPECT_EQ(contentsOf(first), "first");
    const auto records = CleanupHistory(file).records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].restored);
    EXPECT_EQ(records[1].originalPath, second);
    EXPECT_THAT(statuses(model), ElementsAre("restored", "restorable"));
}

}  // namespace
}  // namespace tandor::history_model_tests
