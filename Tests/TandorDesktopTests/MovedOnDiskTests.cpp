/*
 * Tests that Browse, the duplicates search, the History put-back and the Swipe review follow a
 * file as it moves on disk: into a sorting folder, to the Trash and back again. The fixture writes
 * three identical files, scans the home and points the browse state at that scan. Each test starts
 * only after SetUp's scan has finished. The sort helper moves a file the way Swipe's Move does and
 * returns where it went. putBackTheOnlyCleanup builds a fresh History model over the scan's
 * changes and restores the single cleanup in it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "Browse/BrowseState.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "History/HistoryModel.hpp"
#include "PileCommitWait.hpp"
#include "PutBackWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::UnorderedElementsAre;

// A scanned fixture home holding three copies of one return, one of them in
// Downloads, large enough for the Swipe screen's Downloads deck.
class MovedOnDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Texts::setLanguage(QStringLiteral("en"));
        for (const std::string& path :
             {download, home / "Documents/return.pdf", home / "Desktop/return copy.pdf"}) {
            // All three files have the same 2,000,000 bytes, so the duplicates search groups them
            // together.
            testing::writeFile(path, std::string(2'000'000, 'r'));
        }
        ASSERT_TRUE(scan.scanHome());
        // The scan runs asynchronously, so the test waits up to 60 s for it to stop before it
        // reads the scan's root.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 60'000));
        ASSERT_NE(scan.root(), nullptr);
        browse.setScanModel(&scan);
    }

    SortingModel& sorting() { return *scan.sorting(); }

    // Moves path into a new sorting folder the way Swipe's Move does.
    std::string sort(const std::string& path) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        const auto folder = sorting().createTemporary("Taxes", SortingFate::keep());
        EXPECT_TRUE(folder);
        std::optional<MoveRecord> moved;
        bool done = false;
        // The callback stores the record and sets done, and the wait below polls done. A timeout
        // or a failed move leaves moved empty, so the empty string returned makes the caller's
        // ASSERT_FALSE fail.
        sorting().move(path, 2'000'000, [&](std::optional<MoveRecord> record) {
            moved = std::move(record);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
        EXPECT_TRUE(moved) << sorting().message().toStdString();
        return moved ? moved->movedPath : std::string();
    }

    // Puts back every item of the one cleanup in the history from the History
    // model, which stays for what it said. Call it under
    // ASSERT_NO_FATAL_FAILURE.
    void putBackTheOnlyCleanup() {
        // The model is rebuilt on every call, and it must receive the scan's changes before
        // reload() so that it can list the cleanup.
        history = std::make_unique<HistoryModel>(HistoryModel::Services::standard());
        history->setChanges(scan.changes());
        history->reload();
        // This is an ASSERT in a void helper, so the caller's ASSERT_NO_FATAL_FAILURE stops the
        // test when the count is not 1.
        ASSERT_EQ(history->sessions().size(), 1u);
        history->restore(history->restorableIDs(history->sessions()[0]));
        testing::waitForPutBack(*history);
    }

    bool browsed(const std::string& path) {
        // A browse state with no root yet counts as not showing the path.
        return browse.root() != nullptr && browse.root()->nodeAt(path) != nullptr;
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    // This is declared after home, so home is already built when the initializer runs, because
    // members are initialized in declaration order.
    const std::string download = home / "Downloads/2023-return.pdf";
    ScanModel scan;
    BrowseState browse;
    std::unique_ptr<HistoryModel> history;
};

TEST_F(MovedOnDiskTest, ASortedFileIsFoundWhereItLiesUntilItsMoveIsTakenBack) {
    const std::string sorted = sort(download);
    ASSERT_FALSE(sorted.empty());
    EXPECT_FALSE(browsed(download));
    EXPECT_TRUE(browsed(sorted));
    // After the move the browse tree's total still matches the scan's, since only the place of the
    // file changed.
    EXPECT_EQ(browse.root()->allocatedSize(), scan.root()->allocatedSize());

    DuplicatesModel duplicates(scan);
    duplicates.run();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return duplicates.phaseName() == QLatin1String("ready"); }, 20'000));
    ASSERT_EQ(duplicates.search().groups().size(), 1u);
    std::vector<std::string> copies;
    for (const auto& file : duplicates.search().groups()[0].files()) {
        copies.push_back(file.path);
    }
    EXPECT_THAT(copies, UnorderedElementsAre(sorted, home / "Documents/return.pdf",
                                             home / "Desktop/return copy.pdf"));
    const QString notes = duplicates.footnotes().join(QLatin1Char('\n'));
    EXPECT_FALSE(notes.contains(QStringLiteral("could not be read"))) << notes.toStdString();

    ASSERT_FALSE(sorting().moves().empty());
    bool back = false;
    // Undoes the first recorded move; the callback's flag tells whether the file went back.
    sorting().undo(sorting().moves().front().id, [&](bool went) { back = went; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }, 10'000));
    EXPECT_TRUE(browsed(download));
    EXPECT_FALSE(browsed(sorted));
    // Once the move is taken back, the scan no longer holds any changes.
    EXPECT_TRUE(scan.changes()->isEmpty());
}

// The Trash and History know a sorted file by its sorted path; the screens
// follow it there and back.
TEST_F(MovedOnDiskTest, ASortedFileMovedToTheTrashAndPutBackIsShownInItsFolder) {
    const std::string sorted = sort(download);
    ASSERT_FALSE(sorted.empty());
    // The file is added to the pile under its sorted path, and committing the pile takes it off
    // disk.
    ASSERT_TRUE(scan.pile()->add({sorted, 2'000'000, std::nullopt}));
    testing::commitPile(scan);
    ASSERT_FALSE(testing::isThere(sorted)) << scan.pile()->lastCommitMessage().toStdString();
    EXPECT_FALSE(browsed(sorted));
    EXPECT_FALSE(browsed(download));

    ASSERT_NO_FATAL_FAILURE(putBackTheOnlyCleanup());
    ASSERT_TRUE(testing::isThere(sorted)) << history->message().toStdString();
    EXPECT_TRUE(browsed(sorted));
    EXPECT_FALSE(browsed(download));
}

TEST_F(MovedOnDiskTest, AnItemHistoryPutsBackIsShownAgainAndItsSwipeCanBeTakenBack) {
    SwipeReview review;
    review.setSwipe(scan.swipe());
    review.refresh();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !scan.swipe()->decks().empty() && scan.swipe()->decks()[0].count > 0; },
        10'000));
    review.start(0);
    ASSERT_EQ(scan.swipe()->session()->currentCard()->path, download);
    // Tossing the first card puts the download on the pile, and cardShown() is called before the
    // pile is committed.
    ASSERT_TRUE(review.decide(QStringLiteral("toss")));
    review.cardShown();
    testing::commitPile(scan);
    ASSERT_FALSE(browsed(download));

    ASSERT_NO_FATAL_FAILURE(putBackTheOnlyCleanup());
    ASSERT_TRUE(testing::isThere(download)) << history->message().toStdString();
    EXPECT_EQ(history->message().toStdString(), "Put back 2023-return.pdf (2 MB).")
        << "Browse shows it without a new scan";

    EXPECT_TRUE(browsed(download));
    // The swipe is taken back after History has already restored the file; no notice is shown and
    // the card returns as the current one.
    review.undo();
    EXPECT_TRUE(review.undoNotice().isEmpty()) << review.undoNotice().toStdString();
    EXPECT_TRUE(scan.swipe()->session()->moves().empty());
    EXPECT_EQ(scan.swipe()->session()->currentCard()->path, download);
}

}  // namespace
}  // namespace tandor
