/*
 * Tests the pile, the items queued for the Trash, through its list model, its commit and the
 * commit's pure helpers. PileListTest owns a fixture home, a scan model whose pile the list model
 * shows, and a model tester that fails at once on any inconsistent signal. A commit runs off the
 * window's thread: tests start it and wait on the scan model's changes until it stops. Some tests
 * hold a move partway through with a rename override that waits for the window's thread to run
 * posted work. Tests without a fixture cover the row signals for pile changes, path coverage,
 * suggestion pruning and the commit's sentences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "History/HistoryModel.hpp"
#include "KeptAsideDisk.hpp"
#include "Pile/PileCommit.hpp"
#include "Pile/PileListModel.hpp"
#include "Pile/PileModel.hpp"
#include "Pile/PileText.hpp"
#include "PileCommitWait.hpp"
#include "PutBackWait.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "Swipe/SwipeModel.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// Reads one role of a row in column 0, the only column the tests read.
QVariant rowValue(const QAbstractItemModel& model, int row, int role) {
    return model.data(model.index(row, 0), role);
}

// Whether the window's thread ran its posted work while an item moved: the
// move waits up to a minute for it.
struct WindowWork {
    std::mutex mutex;
    std::condition_variable ran;
    bool isDone = false;
    // Empty until a rename has run. True means the wait ended because the work was done, and false
    // means the minute ran out.
    std::optional<bool> wasDoneBeforeTheMove;
};
// Points at a test's WindowWork only while that test installs the override, and is reset to null
// afterward.
WindowWork* windowWork = nullptr;

int renameOnceTheWindowWorked(int fromFolder, const char* from, int toFolder, const char* to) {
    {
        std::unique_lock lock(windowWork->mutex);
        // The predicate covers a notify that came before the wait and any spurious wakeup.
        windowWork->ran.wait_for(lock, std::chrono::minutes(1), [] { return windowWork->isDone; });
        windowWork->wasDoneBeforeTheMove.emplace(windowWork->isDone);
    }
    // After the wait, the rename runs as the system would.
    return RenameCalls::system().renameNoReplace(fromFolder, from, toFolder, to);
}

class PileListTest : public ::testing::Test {
  protected:
    void addFile(const std::string& name, std::int64_t bytes) {
        const std::string path = home / name;
        // The file holds that many copies of one character, so its size on disk matches the size
        // given to the pile.
        std::ofstream(path) << std::string(std::size_t(bytes), 'x');
        scanModel.pile()->add({path, bytes, std::nullopt});
    }
    QStringList names() const {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            shown << rowValue(model, row, PileListModel::NameRole).toString();
        }
        return shown;
    }

    testing::FixtureHome home;
    ScanModel scanModel;
    PileListModel model;
    // Checks every signal the list model sends as the pile changes, and fails the test at once on
    // an inconsistent one.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PileListTest, EmptyPileOffersNothingToUndoOrCommit) {
    model.setPileModel(scanModel.pile());
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.summary(), "Add suggestions or single items here.");
    // Undo on an empty pile does nothing and leaves no message.
    model.undo();
    EXPECT_TRUE(model.lastCommitMessage().isEmpty());
}

TEST_F(PileListTest, TakesOutOneRowAndUndoesTheLastAddition) {
    model.setPileModel(scanModel.pile());
    addFile("first", 10);
    addFile("second", 20);
    addFile("third", 30);
    // remove(1) takes out second. Undo then takes back the latest addition still on the pile,
    // third, which leaves only first.
    model.remove(1);
    EXPECT_EQ(names(), (QStringList{"first", "third"}));
    model.undo();
    EXPECT_EQ(names(), (QStringList{"first"}));
    EXPECT_EQ(rowValue(model, 0, PileListModel::PathRole).toString(),
              QString::fromStdString(home / "first"));
}

// Undo tells an addition in the words it was told in while they still tell
// what leaves; once one of its entries has left, by the names of the rest.
TEST_F(PileListTest, UndoTellsAnAdditionInItsOwnWordsWhileTheyHold) {
    model.setPileModel(scanModel.pile());
    PileModel& pile = *scanModel.pile();
    const auto addNamed = [&](std::vector<std::string> names, const PileText::Words& words) {
        std::vector<ReviewPile::Entry> entries;
        for (const std::string& name : names) {
            entries.push_back({home / name, 10, std::nullopt});
        }
        pile.add(std::move(entries));
        // Labels the most recent addition with a name and a size line that Undo repeats.
        pile.nameLastAddition(words);
    };
    addNamed({"krita.AppImage", "krita", ".cache/krita"}, {"Krita", "3 items, 30 bytes"});
    addNamed({"notes.txt"}, {"Notes", "1 item, 10 bytes"});
    pile.add({home / "plain.txt", 10, std::nullopt});
    // plain.txt was given no words, so Undo names it by its file name and size.
    EXPECT_EQ(model.undo(), "plain.txt, 10 bytes, off the pile");
    EXPECT_EQ(model.undo(), "Notes, 1 item, 10 bytes, off the pile");
    // Removes row 1, home/krita, which breaks the Krita addition. Undo then names the two entries
    // left, krita.AppImage and .cache/krita, by their file names, with their 20 bytes.
    model.remove(1);
    EXPECT_EQ(model.undo(), "krita.AppImage, krita, 20 bytes, off the pile");
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(PileListTest, RowsOfOneNameShowTheFolderEachLiesIn) {
    model.setPileModel(scanModel.pile());
    for (const char* folder : {".config/Slack", ".config/discord"}) {
        const std::string path = home / (std::string(folder) + "/Cache");
        std::filesystem::create_directories(path);
        scanModel.pile()->add({path, 10, std::nullopt});
    }
    // Both rows are named Cache, so the folder role tells them apart, with the home written as ~.
    EXPECT_EQ(names(), (QStringList{"Cache", "Cache"}));
    EXPECT_EQ(rowValue(model, 0, PileListModel::FolderRole).toString(), "~/.config/Slack");
    EXPECT_EQ(rowValue(model, 1, PileListModel::FolderRole).toString(), "~/.config/discord");
}

TEST_F(PileListTest, SummaryAndConfirmationCountTheWholePile) {
    model.setPileModel(scanModel.pile());
    scanModel.pile()->add({home / "big", 1'500'000, std::nullopt});
    // ByteFormat gives the expected size text, so the test does not depend on its rounding.
    const QString size = QString::fromStdString(ByteFormat::string(1'500'000));
    EXPECT_EQ(model.summary(), "1 item · " + size);
    EXPECT_EQ(model.confirmationTitle(), "Move 1 item (" + size + ") to the Trash?");
}

TEST_F(PileListTest, CommitMovesToTheTrashAndKeepsWhatFailed) {
    model.setPileModel(scanModel.pile());
    addFile("gone", 10);
    // missing was never written, so its move fails and it stays on the pile while gone goes to the
    // Trash.
    scanModel.pile()->add({home / "missing", 5, std::nullopt});
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    EXPECT_FALSE(std::filesystem::exists(home / "gone"));
    EXPECT_EQ(names(), (QStringList{"missing"}));
    EXPECT_FALSE(model.lastCommitMessage().isEmpty());
    // The list model shows the pile model's message as it is.
    EXPECT_EQ(model.lastCommitMessage(), scanModel.pile()->lastCommitMessage());
}

// The message tells of the pile the commit emptied, not of the next one;
// while entries it could not move stay, it still tells of them.
TEST_F(PileListTest, TheLastCommitsMessageGoesWithTheFirstEntryOfANewPile) {
    model.setPileModel(scanModel.pile());
    // Two ways to add, add() and a change() callback that edits the pile. Either one must clear
    // the message of the commit that emptied the pile.
    const std::function<void(const std::string&)> adds[] = {
        [&](const std::string& path) {
            scanModel.pile()->add({path, 10, std::nullopt});
        },
        [&](const std::string& path) {
            scanModel.pile()->change([&](ReviewPile& pile) { pile.add({path, 10, std::nullopt}); });
        }};
    for (const auto& add : adds) {
        addFile("gone", 10);
        scanModel.pile()->commit();
        testing::waitForCommit(scanModel);
        ASSERT_TRUE(model.isEmpty());
        ASSERT_FALSE(model.lastCommitMessage().isEmpty());
        add(home / "next");
        EXPECT_EQ(model.lastCommitMessage(), "");
        // Empties the pile again before the next way is tried.
        model.remove(0);
    }

    // The failed entry keeps the pile from emptying, so the next addition joins that pile and the
    // message stays.
    addFile("gone", 10);
    scanModel.pile()->add({home / "missing", 5, std::nullopt});
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    const QString failed = model.lastCommitMessage();
    ASSERT_FALSE(failed.isEmpty());
    scanModel.pile()->add({home / "next", 10, std::nullopt});
    EXPECT_EQ(model.lastCommitMessage(), failed);
}

// The old name a disk made the commit keep aside is said with the commit,
// not only on the standard error.
TEST_F(PileListTest, TheCommitSaysWhereItKeptTheOldNameOfAFile) {
    model.setPileModel(scanModel.pile());
    addFile("gone", 10);
    {
        // Scoped so the override keeps old names aside during this commit only, and the disk works
        // normally again before the listing.
        const RenameCallsOverride disk(testing::keepingOldNamesAside());
        scanModel.pile()->commit();
        testing::waitForCommit(scanModel);
    }
    std::string aside;
    // Finds the kept name among the home's entries by its set-aside form, and the message must end
    // with its path.
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        if (isSetAsideName(entry.path().filename().string())) {
            aside = entry.path();
        }
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_THAT(model.lastCommitMessage().toStdString(),
                ::testing::EndsWith("Some of it stayed where it was: " + aside));
}

// The items move off the window's thread, and commit() returns before they
// have: the window's posted work, its frames among it, runs while an item is
// on its way, and never inside the commit's call.
TEST_F(PileListTest, TheCommitReturnsBeforeItsItemsMoveAndPostedWorkRunsOutsideIt) {
    model.setPileModel(scanModel.pile());
    addFile("gone", 10);
    WindowWork work;
    windowWork = &work;
    bool insideCommit = false;
    std::optional<bool> ranInsideCommit;
    // Posted with zero delay on the window's thread, it runs only when the event loop turns, and
    // it records whether commit() was still running at that moment.
    QTimer::singleShot(0, &model, [&] {
        ranInsideCommit = insideCommit;
        const std::lock_guard lock(work.mutex);
        work.isDone = true;
        work.ran.notify_all();
    });
    {
        // Every rename waits for that posted work. If commit() moved items inside its own call,
        // the wait would last the full minute and wasDoneBeforeTheMove would be false.
        const RenameCallsOverride disk({&renameOnceTheWindowWorked, RenameCalls::system().link});
        insideCommit = true;
        scanModel.pile()->commit();
        insideCommit = false;
        // Right after commit() returns, the move is still pending: the commit is running and the
        // file is still in place.
        EXPECT_TRUE(scanModel.changes()->isCommitting());
        EXPECT_TRUE(std::filesystem::exists(home / "gone"));
        // Waiting turns the event loop, which runs the posted work and lets the held rename go on.
        testing::waitForCommit(scanModel);
    }
    windowWork = nullptr;
    EXPECT_EQ(ranInsideCommit, std::optional(false));
    EXPECT_EQ(work.wasDoneBeforeTheMove, std::optional(true));
    EXPECT_FALSE(std::filesystem::exists(home / "gone"));
    EXPECT_TRUE(model.isEmpty());
}

// What must wait for a commit waits by the state it is in: while one runs, a
// second commit, a put-back from History, a swipe decision and anything that
// would take an entry off the pile are refused; an addition goes on beside
// the commit and stays once it ends.
TEST_F(PileListTest, WhileACommitRunsNothingLeavesThePileAndNoOtherMoveStarts) {
    model.setPileModel(scanModel.pile());
    // A first commit gives History a row that it can try to put back.
    addFile("earlier", 5);
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    HistoryModel history(HistoryModel::Services::standard());
    history.setChanges(scanModel.changes());
    history.reload();
    ASSERT_GT(history.rowCount(), 0);
    addFile("first", 10);
    addFile("second", 20);
    // Counts the commits that end; the refused second commit must not add one.
    QSignalSpy committed(scanModel.pile(), &PileModel::committed);
    WindowWork work;
    windowWork = &work;
    {
        const RenameCallsOverride disk({&renameOnceTheWindowWorked, RenameCalls::system().link});
        scanModel.pile()->commit();
        ASSERT_TRUE(scanModel.changes()->isCommitting());

        // Each call from here to the change callback runs while the first commit holds its rename,
        // and each is refused.
        scanModel.pile()->commit();
        history.restoreRow(0);
        EXPECT_FALSE(history.isRestoring());
        EXPECT_TRUE(scanModel.swipe()->isBusy());
        model.remove(0);
        model.undo();
        bool changed = false;
        scanModel.pile()->change([&](ReviewPile&) { changed = true; });
        EXPECT_FALSE(changed);
        EXPECT_EQ(names(), (QStringList{"first", "second"}));
        // An addition goes in beside the commit and survives it, because the commit moves only the
        // entries it started with.
        addFile("third", 30);
        EXPECT_EQ(names(), (QStringList{"first", "second", "third"}));

        {
            // Releasing the held rename lets the commit finish.
            const std::lock_guard lock(work.mutex);
            work.isDone = true;
            work.ran.notify_all();
        }
        testing::waitForCommit(scanModel);
    }
    windowWork = nullptr;
    // One commit ran: first and second left, third stayed, and the earlier item was not put back.
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(names(), (QStringList{"third"}));
    EXPECT_FALSE(std::filesystem::exists(home / "first"));
    EXPECT_FALSE(std::filesystem::exists(home / "earlier"));
    EXPECT_FALSE(scanModel.swipe()->isBusy());
}

// A folder added while a commit runs takes in the entries inside it, one the
// commit is moving among them: once that is in the Trash, the folder's Undo
// leaves it there, off the pile.
TEST_F(PileListTest, UndoOfAFolderAddedDuringACommitLeavesWhatTheCommitMovedOffThePile) {
    model.setPileModel(scanModel.pile());
    std::filesystem::create_directories(home / "folder");
    addFile("folder/inner", 10);
    WindowWork work;
    windowWork = &work;
    {
        const RenameCallsOverride disk({&renameOnceTheWindowWorked, RenameCalls::system().link});
        scanModel.pile()->commit();
        ASSERT_TRUE(scanModel.changes()->isCommitting());
        // The folder covers folder/inner, which the commit is still moving, and the addition is
        // accepted anyway.
        ASSERT_TRUE(scanModel.pile()->add({home / "folder", 10, std::nullopt}));
        {
            const std::lock_guard lock(work.mutex);
            work.isDone = true;
            work.ran.notify_all();
        }
        testing::waitForCommit(scanModel);
    }
    windowWork = nullptr;
    // After the commit, inner is in the Trash and the pile holds only the folder.
    ASSERT_FALSE(std::filesystem::exists(home / "folder/inner"));
    ASSERT_EQ(names(), (QStringList{"folder"}));
    // Undo of the folder's addition must not bring inner back onto the pile, because inner is
    // already in the Trash.
    model.undo();
    EXPECT_EQ(names(), QStringList()) << "after Undo: " << names().join(", ").toStdString();
}

// Work queued on the background pool before the commit, a long list's
// thumbnails for one, does not hold it up: the commit goes first.
TEST_F(PileListTest, ACommitGoesAheadOfWorkQueuedOnTheBackgroundPool) {
    model.setPileModel(scanModel.pile());
    addFile("gone", 10);
    QThreadPool& pool = *BackgroundPool::shared();
    const int threads = pool.maxThreadCount();
    QSemaphore started;
    QSemaphore busy;
    QSemaphore queued;
    // Fills every pool thread with a task blocked on busy. As many tasks again are then queued
    // behind them, each blocked on queued.
    for (int index = 0; index < threads; ++index) {
        pool.start([&] {
            started.release();
            busy.acquire();
        });
    }
    // Waits until every thread is occupied, so the second batch really waits in the queue.
    ASSERT_TRUE(started.tryAcquire(threads, 10'000));
    for (int index = 0; index < threads; ++index) {
        pool.start([&] { queued.acquire(); });
    }
    // Frees the running tasks once the loop turns, after commit() has been called. The queued
    // tasks then take the threads, so the commit can end only if it was placed ahead of them.
    QTimer::singleShot(0, &model, [&] { busy.release(threads); });
    // Held up behind the queued work, the commit would never end: a minute
    // lets it go and the test fail.
    bool heldUp = false;
    QTimer::singleShot(60'000, &model, [&] {
        heldUp = true;
        queued.release(threads);
    });

    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);

    EXPECT_FALSE(heldUp);
    // Lets the queued tasks end, so the pool is idle before the next test.
    queued.release(threads);
    pool.waitForDone();
    EXPECT_FALSE(std::filesystem::exists(home / "gone"));
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(PileListTest, AFailedRowSaysWhyUntilItLeavesThePile) {
    model.setPileModel(scanModel.pile());
    const std::string missing = home / "missing";
    scanModel.pile()->add({missing, 5, std::nullopt});
    // Made before the commit, so every dataChanged the commit causes is recorded.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);

    // Nothing moved, so only the reasons tell the view something changed.
    ASSERT_FALSE(changed.isEmpty());
    // The third argument of dataChanged is the list of roles, and it must include ReasonRole.
    EXPECT_TRUE(changed.last().at(2).value<QList<int>>().contains(PileListModel::ReasonRole));
    EXPECT_EQ(rowValue(model, 0, PileListModel::ReasonRole).toString(), "It is no longer there.");
    // The reason follows the current language each time it is read.
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(rowValue(model, 0, PileListModel::ReasonRole).toString(), "Non è più lì.");
    ui::Texts::setLanguage(QStringLiteral("en"));

    model.remove(0);
    // Removed and added again, the entry starts with no reason.
    scanModel.pile()->add({missing, 5, std::nullopt});
    EXPECT_EQ(rowValue(model, 0, PileListModel::ReasonRole).toString(), "");

    // Committed while still missing, it fails again. Once the file is written, a later commit
    // moves it and clears its failure.
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    std::ofstream(missing) << "back";
    addFile("other", 1);
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(scanModel.pile()->failure(missing), nullptr);
}

// History's Put Back and Restore All take what comes back out of the message
// of the commit that moved it.
TEST_F(PileListTest, WhatIsPutBackLeavesTheLastCommitsMessage) {
    model.setPileModel(scanModel.pile());
    addFile("first", 1'000);
    addFile("second", 2'000);
    addFile("third", 4'000);
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    // 1000 + 2000 + 4000 bytes make the 7 KB.
    ASSERT_EQ(model.lastCommitMessage(),
              "Moved 3 items (7 KB) to the Trash. Empty the Trash to get the space back.");
    HistoryModel history(HistoryModel::Services::standard());
    history.setChanges(scanModel.changes());
    history.reload();
    const auto rowOf = [&](const char* name) {
        for (int row = 0; row < history.rowCount(); ++row) {
            if (rowValue(history, row, HistoryModel::NameRole).toString() == name) {
                return row;
            }
        }
        return -1;
    };

    // Putting back second, 2000 bytes, leaves 2 items and 5 KB in the message.
    history.restoreRow(rowOf("second"));
    testing::waitForPutBack(history);
    EXPECT_EQ(model.lastCommitMessage(),
              "Moved 2 items (5 KB) to the Trash. Empty the Trash to get the space back.");
    // The session's header row puts back all that is left.
    history.restoreRow(0);
    testing::waitForPutBack(history);
    EXPECT_TRUE(std::filesystem::exists(home / "third"));
    // Once everything the commit moved is back, the message is cleared.
    EXPECT_EQ(model.lastCommitMessage(), "");
}

// An earlier cleanup's item put back at the path of the item the last commit
// moved leaves that item, still in the Trash, in the commit's message.
TEST_F(PileListTest, AnEarlierCleanupsItemComingBackLeavesTheLastCommitsMessage) {
    model.setPileModel(scanModel.pile());
    addFile("notes", 1'000);
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    // A second file at the same path is committed, this time of 2000 bytes.
    addFile("notes", 2'000);
    scanModel.pile()->commit();
    testing::waitForCommit(scanModel);
    const QString message = model.lastCommitMessage();
    ASSERT_EQ(message, "Moved 1 item (2 KB) to the Trash. Empty the Trash to get the space back.");
    std::vector<UUID> earlier;
    // Finds the earlier cleanup's record in the history file by its 1000 bytes.
    for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
        if (record.bytes == 1'000) {
            earlier.push_back(record.id);
        }
    }
    ASSERT_EQ(earlier.size(), 1u);
    HistoryModel history(HistoryModel::Services::standard());
    history.setChanges(scanModel.changes());
    history.reload();

    // Putting it back returns the 1000-byte file to the path. The last commit's item is still in
    // the Trash, so its message must not change.
    history.restore(earlier);
    testing::waitForPutBack(history);
    EXPECT_EQ(std::filesystem::file_size(home / "notes"), 1'000u);
    EXPECT_EQ(model.lastCommitMessage(), message);
}

TEST(PileFailureReason, AnUnknownErrorShowsTheEnginesSentenceInEitherLanguage) {
    const std::string path = "/h/caf\xC3\xA9";
    // The engine's sentence, path included, follows the localized lead-in in either language, and
    // the path's bytes pass through unchanged.
    const CommitResult::Failure failure{path,
                                        "Cannot move to the Trash " + path + ": Input/output error",
                                        CommitResult::Failure::Reason::other};
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(PileCommit::failureReason(failure),
              "Non è stato possibile spostarlo: Cannot move to the Trash /h/café: Input/output "
              "error");
    ui::Texts::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(PileCommit::failureReason(failure),
              "It could not be moved: Cannot move to the Trash /h/café: Input/output error");
}

TEST_F(PileListTest, ShowsANameThatIsNotUtf8AndRemovesThatVeryEntry) {
    model.setPileModel(scanModel.pile());
    const std::string odd = home / "caf\xE9";
    // The first name is not valid UTF-8 and the second is. remove(0) must take out the entry at
    // exactly the first path and keep the other.
    scanModel.pile()->add({odd, 1, std::nullopt});
    scanModel.pile()->add({home / "caf\xC3\xA9", 1, std::nullopt});
    model.remove(0);
    ASSERT_EQ(scanModel.pile()->entries().count(), 1u);
    EXPECT_EQ(scanModel.pile()->entries().entries()[0].path, home / "caf\xC3\xA9");
}

TEST_F(PileListTest, NamesThatDifferInAControlAreTwoRowsOnOneLineEach) {
    model.setPileModel(scanModel.pile());
    // A newline shows as U+21B5 and a carriage return as its code point in angle brackets, so each
    // name stays on one line and the two remain separate rows.
    addFile("line\nbreak.txt", 1);
    addFile("line\rbreak.txt", 1);
    EXPECT_EQ(names(), (QStringList{QString::fromUtf16(u"line\u21B5break.txt"),
                                    QStringLiteral("line<U+000D>break.txt")}));
}

// Each pile change reaches the view as the rows that left, joined or changed;
// only an order the rows cannot follow resets them.
TEST(PileListRows, FollowAPileChangeRowByRow) {
    using Entries = std::vector<ReviewPile::Entry>;
    // signalsSent lists the signals in the order sent, each as its kind followed by the first and
    // last rows.
    struct Case {
        const char* name;
        Entries before, after;
        QStringList signalsSent;
    };
    const auto entry = [](const char* path, std::int64_t bytes = 1) {
        return ReviewPile::Entry{path, bytes, std::nullopt};
    };
    // In the folder case, rows 2 to 3 (/h/d/y and /h/d/z) leave first and then row 0 (/h/d/x).
    // Removing from the end keeps the earlier row numbers valid, and the folder then joins at row
    // 2. Swapping two rows cannot be followed row by row, so it resets.
    const Case cases[] = {
        {"add one",
         {entry("/h/a"), entry("/h/b")},
         {entry("/h/a"), entry("/h/b"), entry("/h/c")},
         {"inserted 2-2"}},
        {"remove one",
         {entry("/h/a"), entry("/h/b"), entry("/h/c")},
         {entry("/h/a"), entry("/h/c")},
         {"removed 1-1"}},
        {"add several",
         {entry("/h/a")},
         {entry("/h/a"), entry("/h/b"), entry("/h/c"), entry("/h/d")},
         {"inserted 1-3"}},
        {"into an empty pile", {}, {entry("/h/a"), entry("/h/b")}, {"inserted 0-1"}},
        {"a folder that covers files",
         {entry("/h/d/x"), entry("/h/a"), entry("/h/d/y"), entry("/h/d/z"), entry("/h/b")},
         {entry("/h/a"), entry("/h/b"), entry("/h/d", 3)},
         {"removed 2-3", "removed 0-0", "inserted 2-2"}},
        {"removed and added at once",
         {entry("/h/a"), entry("/h/b")},
         {entry("/h/b"), entry("/h/c")},
         {"removed 0-0", "inserted 1-1"}},
        {"a new size",
         {entry("/h/a"), entry("/h/b")},
         {entry("/h/a"), entry("/h/b", 7)},
         {"changed 1-1"}},
        {"cleared", {entry("/h/a"), entry("/h/b")}, {}, {"removed 0-1"}},
        {"the same pile", {entry("/h/a")}, {entry("/h/a")}, {}},
        {"moved to the end",
         {entry("/h/a"), entry("/h/b")},
         {entry("/h/b"), entry("/h/a")},
         {"reset"}},
    };
    for (const Case& c : cases) {
        const auto pileOf = [](const Entries& entries) {
            ReviewPile pile;
            for (const ReviewPile::Entry& e : entries) {
                pile.add(e);
            }
            return pile;
        };
        PileListModel model;
        model.setPile(pileOf(c.before));
        // Attached after the starting pile is set, the tester checks only the transition's
        // signals.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QStringList sent;
        // Records rows signals as text such as "inserted 2-2".
        const auto rows = [&](const char* what) {
            return [&sent, what](const QModelIndex&, int first, int last) {
                sent << QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last);
            };
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, rows("inserted"));
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, rows("removed"));
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { sent << "reset"; });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged,
            [&](const QModelIndex& first, const QModelIndex& last) {
                sent << QStringLiteral("changed %1-%2").arg(first.row()).arg(last.row());
            });

        const ReviewPile after = pileOf(c.after);
        model.setPile(after);

        EXPECT_EQ(sent, c.signalsSent) << c.name;
        ASSERT_EQ(model.rowCount(), int(after.count())) << c.name;
        for (int row = 0; row < model.rowCount(); ++row) {
            const ReviewPile::Entry& e = after.entries()[std::size_t(row)];
            EXPECT_EQ(rowValue(model, row, PileListModel::PathRole).toString(),
                      ui::displayPath(e.path))
                << c.name;
            EXPECT_EQ(rowValue(model, row, PileListModel::SizeTextRole).toString(),
                      ui::Texts::byteCount(e.bytes))
                << c.name;
        }
        // A model given the final pile directly must have the same summary as one that reached it
        // step by step.
        PileListModel fresh;
        fresh.setPile(after);
        EXPECT_EQ(model.summary(), fresh.summary()) << c.name;
    }
}

// Pruning drops every item equal to or inside a moved path.
struct CoverCase {
    const char* item;
    bool covered;
};

class PruningByFolderBoundary : public ::testing::TestWithParam<CoverCase> {};

TEST_P(PruningByFolderBoundary, AnItemIsCoveredByAMovedPathOrAMovedFolderAboveIt) {
    const std::set<std::string> moved = {"/h/Library/Caches/App", "/h/Downloads/a.dmg"};
    // Covered means equal to a moved path or below it by whole folder steps. App 2 and Apple only
    // share a prefix with App, a parent such as /h/Library/Caches is not inside what moved, and
    // the empty path matches nothing.
    EXPECT_EQ(PileCommit::isCovered(GetParam().item, moved), GetParam().covered) << GetParam().item;
}

INSTANTIATE_TEST_SUITE_P(Table, PruningByFolderBoundary,
                         ::testing::Values(CoverCase{"/h/Library/Caches/App", true},
                                           CoverCase{"/h/Library/Caches/App/data/blob", true},
                                           CoverCase{"/h/Library/Caches/App 2", false},
                                           CoverCase{"/h/Library/Caches/Apple", false},
                                           CoverCase{"/h/Library/Caches", false},
                                           CoverCase{"/h/Downloads/a.dmg", true},
                                           CoverCase{"/h/Downloads/a.dmg.part", false},
                                           CoverCase{"/h/Downloads", false}, CoverCase{"/", false},
                                           CoverCase{"", false}));

TEST(PileCommitPruning, TheRootFolderCoversEverything) {
    // With / moved, every path counts as inside it, / included.
    EXPECT_TRUE(PileCommit::isCovered("/h/a", {"/"}));
    EXPECT_TRUE(PileCommit::isCovered("/", {"/"}));
}

TEST(PileCommitPruning, ASuggestionKeepsItsEvidenceAndLosesOnlyTheMovedItems) {
    const std::vector<Evidence> evidence = {Evidence::observed("Last opened 3 days ago")};
    const Suggestion partly("rule.a", "A", StorageCategory::caches, std::nullopt,
                            SafetyLevel::regenerable, "reason", evidence,
                            {{"/h/x", 5, {}, {}}, {"/h/y/z", 6, {}, {}}, {"/h/yz", 7, {}, {}}});
    const Suggestion wholly("rule.b", "B", StorageCategory::downloads, std::nullopt,
                            SafetyLevel::needsReview, "reason", {}, {{"/h/y", 9, {}, {}}});
    const Suggestion untouched("rule.c", "C", StorageCategory::media, std::nullopt,
                               SafetyLevel::needsReview, "reason", {}, {{"/h/w", 1, {}, {}}});

    // /h/y and /h/x are moved. partly loses /h/x and /h/y/z but keeps /h/yz, which only shares a
    // prefix. wholly loses its only item and is dropped. untouched stays equal, and the order is
    // kept.
    const auto result = PileCommit::pruned({partly, wholly, untouched}, {"/h/y", "/h/x"});

    ASSERT_EQ(result.size(), 2U);
    EXPECT_EQ(result[0].ruleID, "rule.a");
    EXPECT_EQ(result[0].evidence, evidence);
    ASSERT_EQ(result[0].items.size(), 1U);
    EXPECT_EQ(result[0].items[0].path, "/h/yz");
    EXPECT_EQ(result[0].totalBytes(), 7);
    EXPECT_EQ(result[1], untouched);
    // With nothing moved, a suggestion comes back unchanged.
    EXPECT_EQ(PileCommit::pruned({partly}, {}), std::vector<Suggestion>{partly});
}

// What stayed of an item moved in part, then what the loads before kept.
TEST(PileCommitMessage, TheReportSaysWhatStayedWhere) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    CommitResult result;
    result.moved.emplace_back("/h/photos", "/t/photos", 10, std::nullopt,
                              std::chrono::system_clock::now());
    // Two files of /h/photos stayed behind after it moved, and the report lists them after the
    // usual sentences.
    result.partiallyMoved.push_back({"/h/photos", {"/h/photos/a.jpg", "/h/photos/b.jpg"}});
    EXPECT_EQ(PileCommit::report(result, {}).toStdString(),
              "Moved 1 item (10 bytes) to the Trash. Empty the Trash to get the space back. Some "
              "of it stayed where it was: /h/photos/a.jpg, /h/photos/b.jpg");
    // With nothing moved but a path left by a cut-short move, the report names where that was
    // kept.
    EXPECT_EQ(PileCommit::report(CommitResult{}, {"/h/.tandor-moving-x"}).toStdString(),
              "Nothing was moved to the Trash. A move was cut short. Tandor kept what it left at "
              "/h/.tandor-moving-x");
}

TEST(PileCommitMessage, TheSentencesFollowEachOtherWithOneSpace) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    // The arguments are the items moved, their bytes, the items that failed and an optional
    // history error; each appears as its own sentence when it applies.
    EXPECT_EQ(PileCommit::message(3, 2'500'000, 0, std::nullopt).toStdString(),
              "Moved 3 items (" + ByteFormat::string(2'500'000) +
                  ") to the Trash. Empty the Trash to get the space back.");
    EXPECT_EQ(
        PileCommit::message(1, 10, 2, std::string("Cannot write /s/history.json")).toStdString(),
        "Moved 1 item (10 bytes) to the Trash. Empty the Trash to get the space back. 2 could "
        "not be moved "
        "and stay in the pile. Could not update the cleanup history: Cannot write "
        "/s/history.json");
    // Nothing moved: only what happened, no word of emptying the Trash.
    EXPECT_EQ(PileCommit::message(0, 0, 1, std::nullopt).toStdString(),
              "Nothing was moved to the Trash. 1 could not be moved and stays in the pile.");
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(PileCommit::message(0, 0, 2, std::nullopt).toStdString(),
              "Nulla è stato spostato nel Cestino. 2 non sono stati spostati e restano nella "
              "pila.");
    // Set back to English, so later tests read English texts.
    ui::Texts::setLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace tandor
