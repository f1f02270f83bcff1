/*
 * Tests ScanModel. A home scan goes from idle through scanning to ready or failed, and each scan
 * carries a generation number that must match for a worker's progress, results or failure to be
 * applied. The tests also cover the PileModel it owns: adding to and undoing the pile, committing
 * it to the Trash, the cleanup history, its journals and recovery at start. ScanModelTestAccess
 * delivers worker posts by hand with a chosen generation, so late, stale and out-of-order arrivals
 * can be tested. The fixture gives each test a settings folder, a fixture home with four files and
 * English texts. Tests that start a real scan wait for it to end with QTest::qWaitFor, which runs
 * the event loop so the worker's queued posts arrive.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ApplicationEngine.hpp"
#include "Pile/PileCommit.hpp"
#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/HomeScan.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/PutBackJournal.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {

// Plays the worker's posts by hand: a late or stale arrival cannot be timed
// through a real scan.
struct ScanModelTestAccess {
    // The counter the model compares each post's generation against; the tests read it to report
    // as the current worker would.
    static std::uint64_t generation(const ScanModel& model) { return model.generation_; }
    // Outdates the running scan's worker as a newer scan would, so that only
    // what the test reports reaches the model; returns the generation to report with.
    static std::uint64_t outdateWorker(ScanModel& model) { return ++model.generation_; }
    // Calls the same handler a worker post reaches; a generation other than the model's own is
    // dropped, as ProgressAndResultsOfAnOlderScanAreDropped shows.
    static void progress(ScanModel& model, std::uint64_t generation, ScanProgress progress) {
        model.applyProgress(generation, progress);
    }
    static void results(ScanModel& model, std::uint64_t generation, HomeScan::Outcome outcome) {
        model.publishResults(generation, std::move(outcome));
    }
    static void failure(ScanModel& model, std::uint64_t generation, const QString& message) {
        model.publishFailure(generation, message);
    }
};

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::folderNode;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using Access = ScanModelTestAccess;
using testing::isThere;

// Decimal megabytes, matching the byte format in commit messages: 60 * megabytes prints as "60
// MB".
constexpr std::int64_t megabytes = 1'000'000;

// A file of `bytes` allocated bytes (reserved, not written, so it is quick).
void makeFile(const std::string& path, std::int64_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Writes one byte "x" so the file exists even when bytes is 1 or less; a one-byte file
    // therefore holds exactly "x".
    std::ofstream(path).put('x');
    if (bytes > 1) {
        // resize_file alone leaves a sparse file with no blocks; posix_fallocate reserves them so
        // the file really takes up `bytes` on disk. A failed ASSERT here only returns from
        // makeFile.
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
        std::FILE* file = std::fopen(path.c_str(), "r+");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(::posix_fallocate(::fileno(file), 0, bytes), 0);
        std::fclose(file);
    }
}

// A home folder with two caches worth suggesting and a few small files, the
// user settings in its own config folder, English texts.
class ScanModelTest : public ::testing::Test {
  protected:
    // Two caches of 60 MB and 70 MB (130 MB together, the floor the ready test checks) and two
    // small documents, so a scan counts four files.
    ScanModelTest() {
        ui::Texts::setLanguage(QStringLiteral("en"));
        makeFile(home / ".npm/_cacache/content-v2/blob", 60 * megabytes);
        makeFile(home / "Library/Caches/com.example.Editor/cache.db", 70 * megabytes);
        makeFile(home / "Documents/notes.txt", 10);
        makeFile(home / "Documents/letter.txt", 20);
    }

    // Starts a scan and waits until it has ended.
    void scanToTheEnd(ScanModel& scanModel) {
        // scanHome returns false when a scan is already running, so this also proves the fixture
        // starts idle.
        ASSERT_TRUE(scanModel.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scanModel.isScanning(); }, 60'000));
        ASSERT_EQ(scanModel.phaseName(), QStringLiteral("ready"))
            << scanModel.failureMessage().toStdString();
    }

    // Linear search by rule; null when no suggestion has it, as after a commit has pruned it.
    const Suggestion* suggestion(const ScanModel& scanModel, const std::string& ruleID) const {
        const auto& list = scanModel.suggestions();
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Suggestion& s) { return s.ruleID == ruleID; });
        return found == list.end() ? nullptr : &*found;
    }

    // A folder where the history's lock file belongs: the history reads, but
    // no save of it succeeds until the folder goes.
    std::string blockHistorySaves() const {
        // Returns the lock path, so a test can remove it and let saves succeed again.
        const std::string lock = CleanupHistory::defaultURL() + ".lock";
        std::filesystem::create_directories(lock);
        return lock;
    }

    // The Trash's files folder inside the fixture home, where a trashed item keeps its own name.
    std::string trashed(const std::string& name) const {
        return home / (".local/share/Trash/files/" + name);
    }

    // Declared before model, so both exist for the model's whole life and are destroyed after it.
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    ScanModel model;
};

TEST_F(ScanModelTest, StartsIdleWithNothingPublished) {
    EXPECT_EQ(model.phase(), ScanModel::Phase::idle);
    EXPECT_EQ(model.phaseName(), QStringLiteral("idle"));
    EXPECT_EQ(model.root(), nullptr);
    EXPECT_THAT(model.suggestions(), IsEmpty());
    EXPECT_FALSE(model.breakdown());
    EXPECT_EQ(model.inaccessibleCount(), 0);
    EXPECT_EQ(model.pile()->count(), 0);
    EXPECT_TRUE(model.pile()->lastCommitMessage().isEmpty());
    EXPECT_THAT(model.changes()->goneFromTree(), IsEmpty());
    EXPECT_FALSE(model.diskUsedBytes());
    // -1 stands for no fraction known yet.
    EXPECT_EQ(model.progressFraction(), -1);
}

TEST_F(ScanModelTest, AScanOfTheHomeFolderEndsReadyWithSuggestionsAndABreakdown) {
    QSignalSpy phases(&model, &ScanModel::phaseChanged);
    ASSERT_TRUE(model.scanHome());
    // The phase, current path and zero file count are set inside scanHome itself, before any
    // progress post arrives.
    EXPECT_EQ(model.phase(), ScanModel::Phase::scanning);
    EXPECT_EQ(model.currentPath(), QString::fromStdString(home.path()));
    EXPECT_EQ(model.filesSeen(), 0);
    EXPECT_TRUE(model.diskUsedBytes());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));

    ASSERT_EQ(model.phase(), ScanModel::Phase::ready) << model.failureMessage().toStdString();
    ASSERT_NE(model.root(), nullptr);
    EXPECT_EQ(model.root()->path(), home.path());
    EXPECT_EQ(model.root()->fileCount(), 4);
    ASSERT_NE(suggestion(model, "cache.npm"), nullptr);
    ASSERT_NE(suggestion(model, "cache.user"), nullptr);
    EXPECT_EQ(suggestion(model, "cache.user")->items.front().path,
              home / "Library/Caches/com.example.Editor");
    // At least the two caches, 60 MB + 70 MB.
    EXPECT_GE(model.recoverableBytes(), 130 * megabytes);
    ASSERT_TRUE(model.breakdown());
    EXPECT_GE(model.breakdown()->totalBytes(), 130 * megabytes);
    EXPECT_EQ(model.inaccessibleCount(), 0);
    // At least one change into scanning and one out of it.
    EXPECT_GE(phases.count(), 2);
}

TEST_F(ScanModelTest, AFinishedScanStoresTheFileCountForTheNextEstimate) {
    scanToTheEnd(model);
    // Read back through a default QSettings, which finds the store the fixture's settings folder
    // provides.
    EXPECT_EQ(QSettings().value("lastScanFileCount").toLongLong(), 4);

    // The next scan estimates against it: 2 of 4 files seen is half way.
    ASSERT_TRUE(model.scanHome());
    // Worked example: 2 files seen of the 4 stored gives 0.5; the expectation takes the larger of
    // that and 10 bytes over the disk's used bytes. With a real disk the byte share is tiny, so
    // 0.5 wins.
    Access::progress(model, Access::generation(model), ScanProgress{home / "Documents", 2, 10});
    EXPECT_DOUBLE_EQ(model.progressFraction(),
                     std::max(0.5, 10.0 / static_cast<double>(*model.diskUsedBytes())));
    // Only the last name of the reported folder is shown.
    EXPECT_EQ(model.progressFolder(), QStringLiteral("Documents"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

TEST_F(ScanModelTest, ASecondScanIsRefusedWhileOneRuns) {
    ASSERT_TRUE(model.scanHome());
    const auto generation = Access::generation(model);
    // A refused start leaves the generation alone, so the running worker's posts still count.
    EXPECT_FALSE(model.scanHome());
    EXPECT_EQ(Access::generation(model), generation);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
    // A new scan may start from ready.
    EXPECT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

TEST_F(ScanModelTest, AHomeFolderThatCannotBeReadFailsWithTheScannersSentence) {
    testing::EnvironmentOverride missingHome;
    missingHome.set("HOME", home / "no such folder");
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    EXPECT_EQ(model.phase(), ScanModel::Phase::failed);
    EXPECT_THAT(model.failureMessage().toStdString(), HasSubstr(home / "no such folder"));
    // A new scan may start from a failure.
    EXPECT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

TEST_F(ScanModelTest, AFailedScanKeepsThePreviousResults) {
    scanToTheEnd(model);
    const FileNodePtr root = model.root();
    const auto count = model.suggestions().size();
    ASSERT_TRUE(model.scanHome());
    // Delivered with the current generation, as the real worker's failure would be.
    Access::failure(model, Access::generation(model), QStringLiteral("Cannot read /x"));
    EXPECT_EQ(model.phase(), ScanModel::Phase::failed);
    EXPECT_EQ(model.failureMessage(), QStringLiteral("Cannot read /x"));
    // The failure changes only phase and message; root and suggestions stay from the scan before.
    EXPECT_EQ(model.root(), root);
    EXPECT_EQ(model.suggestions().size(), count);
}

// progress is applied only while the phase is still scanning.
TEST_F(ScanModelTest, AProgressReportAfterTheResultsLeavesTheModelReady) {
    scanToTheEnd(model);
    // Even with the current generation, 99,999 files reported after ready change nothing.
    Access::progress(model, Access::generation(model), ScanProgress{home.path(), 99'999, 1});
    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
    EXPECT_EQ(model.filesSeen(), 0);
}

// An older scan's progress or result never replaces a newer one.
TEST_F(ScanModelTest, ProgressAndResultsOfAnOlderScanAreDropped) {
    scanToTheEnd(model);
    const FileNodePtr firstRoot = model.root();
    const auto older = Access::generation(model);
    ASSERT_TRUE(model.scanHome());
    // Each accepted scan raises the generation, so the first scan's number is now stale.
    const auto newer = Access::generation(model);
    ASSERT_GT(newer, older);

    // Each stale post below, whether progress, results or failure, leaves files seen, phase and
    // root as they were.
    Access::progress(model, older, ScanProgress{home / "Library", 5000, 1});
    EXPECT_EQ(model.filesSeen(), 0);
    HomeScan::Outcome stale;
    stale.root = folderNode("/stale");
    Access::results(model, older, std::move(stale));
    EXPECT_EQ(model.phase(), ScanModel::Phase::scanning);
    EXPECT_EQ(model.root(), firstRoot);
    Access::failure(model, older, QStringLiteral("stale"));
    EXPECT_EQ(model.phase(), ScanModel::Phase::scanning);

    // The same kind of report with the current generation is applied.
    Access::progress(model, newer, ScanProgress{home / "Library/Caches", 5000, 7});
    EXPECT_EQ(model.filesSeen(), 5000);
    EXPECT_EQ(model.currentPath(), QString::fromStdString(home / "Library/Caches"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
    // The real worker's results, carrying the current generation, replace the first tree.
    EXPECT_NE(model.root(), firstRoot);
    EXPECT_EQ(model.root()->path(), home.path());
}

// The scanner reports from several threads, out of order.
// The header tells how many folders the last scan skipped, and only then.
TEST_F(ScanModelTest, TheHeaderCountsTheFoldersTheScanCouldNotRead) {
    QQmlEngine engine;
    ApplicationEngine::prepare(engine, model);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tandor/Shell/SummaryHeader.qml")));
    const std::unique_ptr<QObject> header(
        component.createWithInitialProperties({{"scanModel", QVariant::fromValue(&model)}}));
    ASSERT_NE(header, nullptr) << component.errorString().toStdString();
    auto* hint = header->findChild<QQuickItem*>(QStringLiteral("headerHint"));
    ASSERT_NE(hint, nullptr);
    auto* text = hint->findChild<QQuickItem*>(QStringLiteral("fullDiskAccessHintText"));
    ASSERT_NE(text, nullptr);

    // Publishes by hand two outcomes, one with no skipped folders and one with three; the hint
    // shows only for the second.
    for (const int skipped : {0, 3}) {
        ASSERT_TRUE(model.scanHome());
        HomeScan::Outcome outcome;
        outcome.root = folderNode(home.path());
        outcome.inaccessibleCount = skipped;
        Access::results(model, Access::generation(model), std::move(outcome));
        EXPECT_EQ(hint->isVisible(), skipped > 0);
    }
    // The sentence uses the count from the last outcome, 3.
    EXPECT_EQ(text->property("text").toString(),
              "3 folders could not be read. Your user account may not have permission to read "
              "them.");
}

TEST_F(ScanModelTest, AReportCountingFewerFilesThanTheOneShownIsDropped) {
    ASSERT_TRUE(model.scanHome());
    const auto generation = Access::generation(model);
    // Two reports of the same scan arrive out of order: the one with 5,000 files, lower than the
    // 10,000 already shown, is dropped, so the folder stays "b".
    Access::progress(model, generation, ScanProgress{home / "b", 10'000, 20});
    Access::progress(model, generation, ScanProgress{home / "a", 5000, 10});
    EXPECT_EQ(model.filesSeen(), 10'000);
    EXPECT_EQ(model.progressFolder(), QStringLiteral("b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

TEST(ScanModelLifetime, DestroyingTheModelDuringAScanStopsTheScan) {
    const testing::SettingsFolder settings;
    const testing::FixtureHome home;
    // 200 folders of 20 one-byte files, 4,000 in all, so the scan is still running when the model
    // is destroyed.
    for (int folder = 0; folder < 200; ++folder) {
        for (int file = 0; file < 20; ++file) {
            makeFile(home / ("f" + std::to_string(folder) + "/" + std::to_string(file)), 1);
        }
    }
    auto model = std::make_unique<ScanModel>();
    QSignalSpy phases(model.get(), &ScanModel::phaseChanged);
    ASSERT_TRUE(model->scanHome());
    model.reset();
    // The destructor joined the worker, so all it posted is queued: none of
    // it reaches the destroyed model.
    QCoreApplication::sendPostedEvents();
    // Only the change into scanning is counted; nothing the worker posted was delivered after the
    // reset.
    EXPECT_EQ(phases.count(), 1);
}

TEST_F(ScanModelTest, CommittingASuggestionMovesItsItemsIntoTheTrashAndPrunesIt) {
    scanToTheEnd(model);
    const Suggestion npm = *suggestion(model, "cache.npm");
    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    // A whole suggestion goes on the pile as one change, and its bytes are the suggestion's total.
    model.pile()->addSuggestion(npm);
    EXPECT_EQ(pileChanges.count(), 1);
    ASSERT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(model.pile()->bytes(), npm.totalBytes());

    testing::commitPile(model);

    // The suggested item is the _cacache folder: it leaves its place and shows up in the Trash
    // with its .trashinfo record, in the desktop Trash layout.
    EXPECT_FALSE(isThere(home / ".npm/_cacache"));
    EXPECT_TRUE(isThere(trashed("_cacache")));
    EXPECT_TRUE(isThere(home / ".local/share/Trash/info/_cacache.trashinfo"));
    EXPECT_EQ(model.pile()->count(), 0);
    // The moved path is remembered against the current tree, cache.npm's suggestion is pruned and
    // the other cache's stays.
    EXPECT_THAT(model.changes()->goneFromTree(), ::testing::ElementsAre(home / ".npm/_cacache"));
    EXPECT_EQ(suggestion(model, "cache.npm"), nullptr);
    EXPECT_NE(suggestion(model, "cache.user"), nullptr);
    EXPECT_EQ(model.pile()->lastCommitMessage(),
              QStringLiteral("Moved 1 item (60 MB) to the Trash. Empty the Trash to get the "
                             "space back."));
    // One record for the one moved item.
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().size(), 1U);
}

TEST_F(ScanModelTest, CommittingAnEmptyPileSaysNothingMoved) {
    QSignalSpy commits(model.pile(), &PileModel::committed);
    testing::commitPile(model);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(model.pile()->lastCommitMessage(), QStringLiteral("Nothing was moved to the Trash."));
    EXPECT_THAT(model.changes()->goneFromTree(), IsEmpty());
}

TEST_F(ScanModelTest, AnItemThatCannotMoveStaysOnThePileAndIsCounted) {
    scanToTheEnd(model);
    // gone.txt is never created, so its move fails while letter.txt moves.
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 20, std::nullopt}));
    ASSERT_TRUE(model.pile()->add({home / "Documents/gone.txt", 5, std::nullopt}));
    testing::commitPile(model);
    EXPECT_EQ(model.pile()->count(), 1);
    EXPECT_TRUE(model.pile()->entries().contains(home / "Documents/gone.txt"));
    EXPECT_THAT(model.changes()->goneFromTree(),
                ::testing::ElementsAre(home / "Documents/letter.txt"));
    EXPECT_EQ(model.pile()->lastCommitMessage(),
              QStringLiteral("Moved 1 item (20 bytes) to the Trash. Empty the Trash to get the "
                             "space back. 1 could not be moved and stays in the pile."));
}

// A large pile takes a while: the window's posted work (its frames among it)
// runs between the items, and a second commit asked for meanwhile does not
// start inside the first.
TEST_F(ScanModelTest, TheWindowsWorkRunsDuringACommitButNoSecondCommit) {
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 20, std::nullopt}));
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 10, std::nullopt}));
    QSignalSpy commits(model.pile(), &PileModel::committed);
    int pileDuringCommit = -1;
    // Posted before the commit starts, so it runs only if the commit lets posted work run. If it
    // runs in time, committed has not been emitted and both items are still on the pile; its own
    // commitPile must not start a second commit. If it runs after the commit, pileDuringCommit is
    // -1.
    QTimer::singleShot(0, model.pile(), [&] {
        pileDuringCommit = commits.count() == 0 ? model.pile()->count() : -1;
        testing::commitPile(model);
    });

    testing::commitPile(model);

    EXPECT_EQ(pileDuringCommit, 2);
    // One commit emitted committed once, and the history holds one record per moved item.
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().size(), 2U);
    EXPECT_EQ(model.pile()->lastCommitMessage(),
              QStringLiteral("Moved 2 items (30 bytes) to the Trash. Empty the Trash to get the "
                             "space back."));
}

// The items moved although the history was not saved.
TEST_F(ScanModelTest, ACommitWhoseHistoryCannotBeSavedStillReportsWhatMoved) {
    scanToTheEnd(model);
    // The lock folder stays for the whole test, so every history save here fails.
    blockHistorySaves();
    const Suggestion caches = *suggestion(model, "cache.user");
    model.pile()->addSuggestion(caches);

    testing::commitPile(model);

    EXPECT_TRUE(isThere(trashed("com.example.Editor")));
    EXPECT_EQ(model.pile()->count(), 0);
    EXPECT_THAT(model.changes()->goneFromTree(),
                ::testing::ElementsAre(home / "Library/Caches/com.example.Editor"));
    EXPECT_EQ(suggestion(model, "cache.user"), nullptr);
    const std::string message = model.pile()->lastCommitMessage().toStdString();
    // The report of what moved comes first, and the history failure is appended to it.
    EXPECT_THAT(message, StartsWith("Moved 1 item (70 MB) to the Trash."));
    EXPECT_THAT(message, HasSubstr(" Could not update the cleanup history: "));
}

TEST_F(ScanModelTest, RecordsAHistoryCouldNotSaveGoOutWithTheNextCommit) {
    scanToTheEnd(model);
    const std::string lock = blockHistorySaves();
    model.pile()->addSuggestion(*suggestion(model, "cache.user"));
    testing::commitPile(model);
    ASSERT_THAT(model.pile()->lastCommitMessage().toStdString(), HasSubstr("Could not update"));

    // With the lock gone, the next commit's save also writes the record the blocked save left
    // unsaved, giving 2.
    std::filesystem::remove(lock);
    model.pile()->addSuggestion(*suggestion(model, "cache.npm"));
    testing::commitPile(model);

    EXPECT_THAT(model.pile()->lastCommitMessage().toStdString(),
                Not(HasSubstr("Could not update")));
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().size(), 2U);
}

// What the application left when it was killed during a commit goes into the
// history at the next start.
TEST_F(ScanModelTest, TheStartRecoversTheRecordsOfACommitCutShort) {
    // Builds what a killed commit leaves: the journal has planned the move and the item is in the
    // Trash, but the journal goes out of scope before any history is written.
    const SystemTrasher trasher;
    HistoryRecord record(home / "Documents/letter.txt", "", 20, std::nullopt,
                         std::chrono::system_clock::now());
    {
        HistoryJournal journal(CleanupHistory(CleanupHistory::defaultURL()), trasher);
        journal.plan({{record, FileIdentity::of(record.originalPath)}});
        record.trashedPath = trasher.trash(record.originalPath).path;
    }

    // Recovery runs in the background; isRecoveringHistory tells when it has ended.
    model.pile()->recoverInterruptedCommit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.changes()->isRecoveringHistory(); }, 10'000));

    const auto records = CleanupHistory(CleanupHistory::defaultURL()).records();
    ASSERT_EQ(records.size(), 1U);
    // The recovered record points at the item's place in the Trash.
    EXPECT_EQ(records[0].trashedPath, trashed("letter.txt"));
    // A recovery that keeps nothing says nothing.
    EXPECT_TRUE(model.pile()->lastCommitMessage().isEmpty());
}

TEST_F(ScanModelTest, AStartThatCannotRecoverSaysSoAndKeepsTheJournal) {
    const std::string journal = HistoryJournal::pathFor(CleanupHistory::defaultURL());
    makeFile(journal, 1);
    makeFile(CleanupHistory::defaultURL(), 1);  // "x": not a history

    model.pile()->recoverInterruptedCommit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.changes()->isRecoveringHistory(); }, 10'000));

    EXPECT_THAT(model.pile()->lastCommitMessage().toStdString(),
                StartsWith("Could not update the cleanup history: "));
    // After the failed recovery the journal is still on disk.
    EXPECT_TRUE(isThere(journal));
}

// A put-back cut short whose copy's private name holds a file that is no part
// of its copy: the next load of the history keeps that file. Returns its path.
std::string leaveAPutBackThatKeepsAFile(const testing::FixtureHome& home) {
    // The journal line names a random put-back key, a file at that key's temporary name holding
    // "mine", and a move from away.txt to Documents/back.txt. The test returns that file's path.
    const std::string key = UUID::random().string();
    const std::string file = home / ("Documents/" + CrossDeviceMove::temporaryName(key));
    makeFile(home / "away.txt", 5);
    testing::writeFile(file, "mine");
    testing::writeFile(PutBackJournal::pathFor(CleanupHistory::defaultURL()),
                       StoreJournal::line({{"putBack", key},
                                           {"record", UUID::random().string()},
                                           {"from", home / "away.txt"},
                                           {"to", home / "Documents/back.txt"},
                                           {"item", {{"device", 1}, {"inode", 2}}}}));
    return file;
}

// Whoever loads the history first says what its load kept, once.
TEST_F(ScanModelTest, ACommitThatLoadsTheHistoryFirstSaysOnceWhatItsLoadKept) {
    const std::string kept = leaveAPutBackThatKeepsAFile(home);
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 20, std::nullopt}));
    testing::commitPile(model);
    // The first load of the history keeps the file, and the commit's message ends with its path;
    // the file is still there afterwards.
    EXPECT_EQ(model.pile()->lastCommitMessage().toStdString(),
              "Moved 1 item (20 bytes) to the Trash. Empty the Trash to get the space back. A "
              "move was cut short. Tandor kept what it left at " +
                  kept);
    EXPECT_TRUE(isThere(kept));

    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 10, std::nullopt}));
    testing::commitPile(model);
    // The second commit does not repeat the note.
    EXPECT_EQ(model.pile()->lastCommitMessage(),
              QStringLiteral("Moved 1 item (10 bytes) to the Trash. Empty the Trash to get the "
                             "space back."));
}

// A commit cut short on a disk that refuses the no-replace rename, while a
// save had landed at the item's old name and been set aside: the start keeps
// the save and says where it is.
TEST_F(ScanModelTest, TheStartSaysWhatItsRecoveryKept) {
    const SystemTrasher trasher;
    const std::string original = home / "Documents/letter.txt";
    const std::string aside = home / "Documents/.tandor-removing-0123456789ABCDEF0123456789ABCDEF";
    {
        HistoryJournal journal(CleanupHistory(CleanupHistory::defaultURL()), trasher);
        journal.plan(
            {{HistoryRecord(original, "", 20, std::nullopt, std::chrono::system_clock::now()),
              FileIdentity::of(original)}});
        // Trashed under the planned journal, which is left unfinished when it goes out of scope.
        trasher.trash(original);
    }
    // The save that landed after the move, at the name the existing comment calls set aside.
    testing::writeFile(aside, "saved since");

    model.pile()->recoverInterruptedCommit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.changes()->isRecoveringHistory(); }, 10'000));

    EXPECT_EQ(model.pile()->lastCommitMessage().toStdString(),
              "A move was cut short. Tandor kept what it left at " + aside);
    EXPECT_EQ(testing::contentsOf(aside), "saved since");
    // The interrupted commit's record is still written to the history.
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().size(), 1U);
}

// A scan that read an item before a commit moved it must not bring it back.
TEST_F(ScanModelTest, ACommitDuringAScanIsNotUndoneByThatScansResults) {
    scanToTheEnd(model);
    const auto before = model.suggestions();
    ASSERT_TRUE(model.scanHome());
    // The results below stand for the scan's; its own could arrive during
    // the commit and take their place.
    const auto generation = Access::outdateWorker(model);
    model.pile()->addSuggestion(*suggestion(model, "cache.npm"));
    testing::commitPile(model);

    HomeScan::Outcome readBeforeTheCommit;
    // These results were read before the commit and still list cache.npm; publishing them must not
    // restore it.
    readBeforeTheCommit.root = model.root();
    readBeforeTheCommit.suggestions = before;
    Access::results(model, generation, std::move(readBeforeTheCommit));

    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
    EXPECT_EQ(suggestion(model, "cache.npm"), nullptr);
    EXPECT_NE(suggestion(model, "cache.user"), nullptr);
}

// The tree of a scan still holds what later commits moved; screens ask the
// model what moved since that tree was made.
TEST_F(ScanModelTest, WhatMovedSinceTheTreeWasMadeIsKeptUntilTheNextTree) {
    scanToTheEnd(model);
    model.pile()->addSuggestion(*suggestion(model, "cache.npm"));
    testing::commitPile(model);
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 20, std::nullopt}));
    testing::commitPile(model);
    EXPECT_THAT(model.changes()->goneFromTree(),
                ElementsAre(home / ".npm/_cacache", home / "Documents/letter.txt"));
    // A path inside a moved folder counts as gone; the folder's parent does not.
    EXPECT_TRUE(model.changes()->isGone(home / ".npm/_cacache/index"));
    EXPECT_FALSE(model.changes()->isGone(home / ".npm"));

    // A commit during the next scan belongs to both trees; the new tree keeps
    // only it. The scan's own report could arrive while the commit runs and
    // make the new tree early: the test reports in its place.
    ASSERT_TRUE(model.scanHome());
    const auto generation = Access::outdateWorker(model);
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 10, std::nullopt}));
    testing::commitPile(model);
    // The two earlier moves plus notes.txt, moved during the new scan.
    EXPECT_EQ(model.changes()->goneFromTree().size(), 3U);
    HomeScan::Outcome next;
    next.root = model.root();
    Access::results(model, generation, std::move(next));
    // The new tree keeps only the move made while its scan ran.
    EXPECT_THAT(model.changes()->goneFromTree(), ElementsAre(home / "Documents/notes.txt"));
}

TEST_F(ScanModelTest, AHistoryThatCannotBeOpenedMovesNothing) {
    scanToTheEnd(model);
    // A file where the support folder belongs, so the history cannot be opened; the commit then
    // moves nothing and the pile and suggestions stay as they were.
    makeFile(supportFolderPath(), 3);  // a file where the folder belongs
    const auto before = model.suggestions();
    model.pile()->addSuggestion(*suggestion(model, "cache.npm"));

    testing::commitPile(model);

    EXPECT_TRUE(isThere(home / ".npm/_cacache"));
    EXPECT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(model.suggestions(), before);
    EXPECT_THAT(model.pile()->lastCommitMessage().toStdString(),
                StartsWith("Could not update the cleanup history: "));
}

// The message of a commit that could not move everything stays with what it
// left on the pile, until a new scan.
TEST_F(ScanModelTest, ANewScanClearsTheCommitMessageAndKeepsThePile) {
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 20, std::nullopt}));
    ASSERT_TRUE(model.pile()->add({home / "Documents/missing.txt", 10, std::nullopt}));
    testing::commitPile(model);
    ASSERT_FALSE(model.pile()->lastCommitMessage().isEmpty());
    ASSERT_EQ(model.pile()->count(), 1);
    QSignalSpy messages(model.pile(), &PileModel::lastCommitMessageChanged);
    ASSERT_TRUE(model.scanHome());
    // Starting a scan clears the message with one signal and leaves the unmoved entry on the pile.
    EXPECT_TRUE(model.pile()->lastCommitMessage().isEmpty());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(model.pile()->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

TEST_F(ScanModelTest, ThePileChangesOnlyThroughTheModelAndAnnouncesEachChange) {
    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    // Trace: /h/a is added; /h/a/b is refused because it is inside /h/a; /h/c is added. That makes
    // 2 changes and 5 + 7 = 12 bytes.
    EXPECT_TRUE(model.pile()->add({"/h/a", 5, std::nullopt}));
    EXPECT_FALSE(model.pile()->add({"/h/a/b", 1, std::nullopt}));  // inside /h/a
    EXPECT_TRUE(model.pile()->add({"/h/c", 7, std::string("rule")}));
    EXPECT_EQ(pileChanges.count(), 2);
    EXPECT_EQ(model.pile()->bytes(), 12);
    // Takes back /h/c, the third change. Removing /h/zzz, which is not on the pile, announces
    // nothing.
    model.pile()->undoLastAddition();
    EXPECT_EQ(model.pile()->count(), 1);
    model.pile()->remove("/h/zzz");
    EXPECT_EQ(pileChanges.count(), 3);
    model.pile()->remove("/h/a");
    EXPECT_EQ(model.pile()->count(), 0);
    EXPECT_EQ(pileChanges.count(), 4);
    // Nothing left to take back: no change is announced.
    model.pile()->undoLastAddition();
    EXPECT_EQ(pileChanges.count(), 4);
}

TEST_F(ScanModelTest, ThePileRefusesThePlacesThatAreNeverMovedToTheTrash) {
    std::filesystem::create_directories(home / ".local/share/Trash/files/old");
    // Each refused path is the Trash, something inside it, a folder that holds it, or the support
    // folder.
    const std::string refused[] = {
        home / ".local/share/Trash",
        home / ".local/share/Trash/files/old",
        home / ".local",
        home.path(),
        std::filesystem::path(home.path()).parent_path(),
        "/",
        supportFolderPath(),
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(model.pile()->add({path, 1, std::nullopt})) << path;
    }
    std::vector<SuggestionItem> items;
    for (const std::string& path : refused) {
        items.push_back({path, 1, std::nullopt, std::nullopt});
    }
    items.push_back({home / "Documents/notes.txt", 10, std::nullopt, std::nullopt});
    // From a suggestion only the acceptable item is added; the refused ones are skipped without
    // rejecting the rest.
    model.pile()->addSuggestion(Suggestion("rule", "title", StorageCategory::caches, std::nullopt,
                                           SafetyLevel::needsReview, "reason", {},
                                           std::move(items)));
    ASSERT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(model.pile()->entries().entries()[0].path, home / "Documents/notes.txt");
}

// One action of many entries: announced once, answered entry by entry, and
// taken back whole by one Undo, which returns what its folders absorbed.
TEST_F(ScanModelTest, AnActionIsAnnouncedOnceAnsweredPerEntryAndTakenBackWhole) {
    // Trace: /h/a absorbs the earlier /h/a/picked; /h/a/inside is refused because it is inside
    // /h/a, which was added earlier in the same action. The other two entries go in, with a single
    // announcement.
    ASSERT_TRUE(model.pile()->add({"/h/a/picked", 1, std::nullopt}));
    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    const std::vector<ReviewPile::Entry> action{{"/h/a", 5, std::nullopt},
                                                {"/h/b", 5, std::nullopt},
                                                {"/h/a/inside", 1, std::nullopt},
                                                {"/h/c", 5, std::nullopt}};
    EXPECT_THAT(model.pile()->add(action), ElementsAre(true, true, false, true));
    EXPECT_EQ(pileChanges.count(), 1);
    // An action in which every entry is refused announces nothing.
    EXPECT_THAT(model.pile()->add(std::vector<ReviewPile::Entry>{{"/h/b/x", 1, std::nullopt}}),
                ElementsAre(false));
    EXPECT_EQ(pileChanges.count(), 1);

    // One Undo removes /h/a, /h/b and /h/c and returns /h/a/picked.
    model.pile()->undoLastAddition();
    ASSERT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(model.pile()->entries().entries()[0].path, "/h/a/picked");
    EXPECT_EQ(pileChanges.count(), 2);
}

TEST_F(ScanModelTest, UndoingAFolderBringsBackThePicksItAbsorbed) {
    const ReviewPile::Entry photo{"/h/trip/a.jpg", 1, std::nullopt};
    const ReviewPile::Entry clip{"/h/trip/day/b.mov", 2, std::string("swipe.videos")};
    const ReviewPile::Entry other{"/h/other", 4, std::nullopt};
    ASSERT_TRUE(model.pile()->add(other));
    ASSERT_TRUE(model.pile()->add(photo));
    ASSERT_TRUE(model.pile()->add(clip));
    // Trace: /h/trip/day absorbs the clip, then /h/trip absorbs the photo and /h/trip/day, which
    // leaves other and /h/trip.
    ASSERT_TRUE(model.pile()->add({"/h/trip/day", 3, std::nullopt}));
    ASSERT_TRUE(model.pile()->add({"/h/trip", 10, std::nullopt}));
    ASSERT_EQ(model.pile()->count(), 2);

    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    // Undoing /h/trip brings back the photo and /h/trip/day but not the clip, which /h/trip/day
    // absorbed.
    model.pile()->undoLastAddition();
    EXPECT_THAT(
        model.pile()->entries().entries(),
        UnorderedElementsAre(other, photo, ReviewPile::Entry{"/h/trip/day", 3, std::nullopt}));
    EXPECT_EQ(pileChanges.count(), 1);
    model.pile()->undoLastAddition();
    EXPECT_THAT(model.pile()->entries().entries(), UnorderedElementsAre(other, photo, clip));
}

// One suggestion is one action: one Undo takes all its items back, and brings
// back what they absorbed, but not its own items that a later one absorbed.
TEST_F(ScanModelTest, OneUndoTakesBackAWholeSuggestion) {
    const ReviewPile::Entry earlier{"/h/cache/old", 1, std::nullopt};
    const ReviewPile::Entry other{"/h/other", 4, std::nullopt};
    ASSERT_TRUE(model.pile()->add(other));
    ASSERT_TRUE(model.pile()->add(earlier));
    // Trace: /h/logs absorbs the suggestion's own a.log and /h/cache absorbs the earlier
    // /h/cache/old, which leaves other, /h/logs and /h/cache.
    model.pile()->addSuggestion(Suggestion("rule", "title", StorageCategory::caches, std::nullopt,
                                           SafetyLevel::needsReview, "reason", {},
                                           {{"/h/logs/a.log", 2, std::nullopt, std::nullopt},
                                            {"/h/logs", 3, std::nullopt, std::nullopt},
                                            {"/h/cache", 5, std::nullopt, std::nullopt}}));
    ASSERT_EQ(model.pile()->count(), 3);

    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    // The Undo removes /h/logs and /h/cache and brings back /h/cache/old, but not a.log, which was
    // the suggestion's own item.
    model.pile()->undoLastAddition();
    EXPECT_THAT(model.pile()->entries().entries(), ElementsAre(other, earlier));
    EXPECT_EQ(pileChanges.count(), 1);
    model.pile()->undoLastAddition();
    EXPECT_THAT(model.pile()->entries().entries(), ElementsAre(other));
}

// A change made in place (a swipe toss, a finished sorting folder) is
// announced once, and one Undo takes it back whole and brings back what its
// additions absorbed.
TEST_F(ScanModelTest, AChangeInPlaceIsAnnouncedOnceAndCanBeUndone) {
    const ReviewPile::Entry photo{"/h/trip/a.jpg", 1, std::nullopt};
    ASSERT_TRUE(model.pile()->add(photo));
    QSignalSpy pileChanges(model.pile(), &PileModel::changed);
    // The only addition is refused because it lies inside the photo already on the pile, so
    // nothing changes and nothing is announced.
    model.pile()->change([](ReviewPile& pile) { pile.add({"/h/trip/a.jpg/x", 1, std::nullopt}); });
    EXPECT_EQ(pileChanges.count(), 0);

    // Both additions are one change: /h/trip absorbs the photo and /h/other is added, leaving two
    // entries.
    model.pile()->change([](ReviewPile& pile) {
        pile.add({"/h/trip", 5, std::string("swipe.downloads")});
        pile.add({"/h/other", 2, std::nullopt});
    });
    EXPECT_EQ(pileChanges.count(), 1);
    EXPECT_EQ(model.pile()->count(), 2);
    // One Undo takes back both additions and returns the photo.
    model.pile()->undoLastAddition();
    EXPECT_THAT(model.pile()->entries().entries(), ElementsAre(photo));
}

}  // namespace
}  // namespace tandor
