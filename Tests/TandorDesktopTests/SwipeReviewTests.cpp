#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// A scanned fixture home with three large downloads and the Swipe screen's
// model over it, without the window: the screen is made and dropped the way
// the main window loads and unloads it.
class SwipeReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Texts::setLanguage(QStringLiteral("en"));
        for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
            testing::writeFile(home / (std::string("Downloads/") + name),
                               std::string(2'000'000, 'x'));
        }
        model = std::make_unique<ScanModel>();
        ASSERT_NO_FATAL_FAILURE(scan());
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }

    void scan() {
        ASSERT_TRUE(model->scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->phaseName() == "ready"; }, 60'000));
    }

    // Loads the screen as the tab does and waits for its decks.
    void showScreen() {
        review = std::make_unique<SwipeReview>();
        review->setSwipe(model->swipe());
        review->refresh();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !model->swipe()->decks().empty() && model->swipe()->decks()[0].count > 0;
            },
            10'000));
    }

    bool dealt(const std::string& path) const {
        const auto& cards = model->swipe()->session()->cards();
        return std::any_of(cards.begin(), cards.end(),
                           [&](const SwipeCard& card) { return card.path == path; });
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    std::unique_ptr<ScanModel> model;
    std::unique_ptr<SwipeReview> review;
};

// A deck tile counts a folder card as a folder, where a Downloads deck whose
// one card was a folder of many files read "1 file".
TEST_F(SwipeReviewTest, ADeckTileCountsAFolderCardAsAFolder) {
    const auto countText = [&] {
        return review->decks()[0].toMap()["countText"].toString().section(QStringLiteral(" · "), 0,
                                                                          0);
    };
    // A new scan deals again in the background.
    const auto shows = [&](const char* count) {
        return QTest::qWaitFor([&] { return countText() == count; }, 10'000);
    };
    EXPECT_EQ(countText(), "3 files");
    for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
        std::filesystem::remove(home / (std::string("Downloads/") + name));
    }
    for (const char* name : {"one.jpg", "two.jpg"}) {
        testing::writeFile(home / (std::string("Downloads/Trip/") + name),
                           std::string(2'000'000, 'x'));
    }
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(showScreen());
    EXPECT_TRUE(shows("1 folder")) << countText().toStdString();
    ui::Texts::setLanguage(QStringLiteral("it"));
    EXPECT_EQ(countText(), "1 cartella");
    ui::Texts::setLanguage(QStringLiteral("en"));

    testing::writeFile(home / "Downloads/a.zip", std::string(2'000'000, 'x'));
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(showScreen());
    EXPECT_TRUE(shows("2 items")) << countText().toStdString();
}

TEST_F(SwipeReviewTest, ANewScanEndsTheSessionEvenWithTheScreenGone) {
    review->start(0);
    ASSERT_EQ(review->screen(), "stack");

    review.reset();
    ASSERT_NO_FATAL_FAILURE(scan());
    ASSERT_NO_FATAL_FAILURE(showScreen());
    EXPECT_FALSE(model->swipe()->session());
    EXPECT_EQ(review->screen(), "picker");
    EXPECT_TRUE(review->cards().isEmpty());
}

// Back to the decks deals again in the background; a deck opened before that
// deal is in opens on it, not on the one that still held the tossed cards.
TEST_F(SwipeReviewTest, ADeckOpenedRightAfterBackToDecksLeavesOutWhatWentOnThePile) {
    model->swipe()->setBatchSize(1);
    review->start(0);
    ASSERT_EQ(review->screen(), "stack");
    const std::string tossed = model->swipe()->session()->currentCard()->path;
    ASSERT_TRUE(review->decide(QStringLiteral("toss")));
    ASSERT_EQ(review->screen(), "summary");

    review->close();
    review->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->screen() == "stack"; }, 10'000));
    EXPECT_EQ(model->swipe()->session()->cards().size(), 2u);
    EXPECT_FALSE(dealt(tossed));

    // A deck the new deal leaves empty does not open.
    ASSERT_TRUE(review->decide(QStringLiteral("toss")));
    review->startNextBatch();
    ASSERT_TRUE(review->decide(QStringLiteral("toss")));
    review->close();
    review->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->swipe()->decks()[0].count == 0; }, 10'000));
    EXPECT_FALSE(model->swipe()->session());
    EXPECT_EQ(review->screen(), "picker");
}

// A card tossed onto the pile whose file a commit has since moved to the
// Trash does not come back as undecided: Undo says where the file is.
TEST_F(SwipeReviewTest, UndoAfterACommitSaysTheFileIsInTheTrash) {
    review->start(0);
    const SwipeCard tossed = *model->swipe()->session()->currentCard();
    ASSERT_TRUE(review->decide(QStringLiteral("toss")));
    review->cardShown();
    testing::commitPile(*model);
    ASSERT_TRUE(model->changes()->isTrashed(tossed.path));

    review->undo();
    EXPECT_EQ(review->undoNotice().toStdString(),
              tossed.name +
                  " is in the Trash now, so this decision cannot be taken back here. History can "
                  "put it back.");
    EXPECT_EQ(model->swipe()->session()->moves().size(), 1u);
    EXPECT_NE(model->swipe()->session()->currentCard()->path, tossed.path);
    EXPECT_TRUE(model->pile()->entries().isEmpty());

    ASSERT_TRUE(review->decide(QStringLiteral("keep")));
    EXPECT_TRUE(review->undoNotice().isEmpty());
}

// Every card of a finished batch counts once in its figures, also when the
// pile's Undo took its toss off the pile or History put its move back: the
// batch said 2 of its 3 cards, then 1.
TEST_F(SwipeReviewTest, EveryCardOfTheBatchCountsOnceWhateverTookItsDecisionBack) {
    ASSERT_TRUE(model->sorting()->createTemporary("Sorted", SortingFate::keep()));
    review->start(0);
    const auto figures = [&] { return review->summary()["figures"].toString().toStdString(); };
    ASSERT_TRUE(review->decide(QStringLiteral("toss")));
    review->cardShown();
    ASSERT_TRUE(review->decide(QStringLiteral("move")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->swipe()->session()->position() == 2; }, 10'000));
    review->cardShown();
    ASSERT_TRUE(review->decide(QStringLiteral("keep")));
    ASSERT_EQ(review->screen(), "summary");
    EXPECT_EQ(figures(), "1 on the pile (2 MB) · 1 kept · 0 for later");
    EXPECT_EQ(review->summary()["moved"], "1 moved into a folder");

    model->pile()->undoLastAddition();
    EXPECT_EQ(figures(), "0 on the pile (0 bytes) · 1 kept · 0 for later · 1 taken back");
    EXPECT_EQ(review->summary()["moved"], "1 moved into a folder");

    ASSERT_EQ(model->sorting()->moves().size(), 1u);
    bool back = false;
    model->sorting()->undo(model->sorting()->moves()[0].id, [&](bool done) { back = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }, 10'000));
    EXPECT_EQ(figures(), "0 on the pile (0 bytes) · 1 kept · 0 for later · 2 taken back");
    EXPECT_EQ(review->summary()["moved"], "");
    EXPECT_EQ(review->summary()["reassurance"], "Nothing has gone to the Trash yet.");
}

// A commit of an item from elsewhere takes its undecided card out of the
// running deck, where a Move of it was refused as gone; and the refusal of a
// Move whose file was deleted meanwhile does not stay on the next deck.
TEST_F(SwipeReviewTest, ACommitTakesItsCardsOutOfTheDeckAndANewDeckStartsWithoutTheOldMessage) {
    ASSERT_TRUE(model->sorting()->createTemporary("Sorted", SortingFate::keep()));
    review->start(0);
    const auto& cards = model->swipe()->session()->cards();
    ASSERT_EQ(cards.size(), 3u);
    const SwipeCard next = cards[1];
    model->pile()->change([&](ReviewPile& pile) { pile.add({next.path, next.bytes, "test"}); });
    testing::commitPile(*model);
    ASSERT_TRUE(model->changes()->isTrashed(next.path));
    EXPECT_FALSE(dealt(next.path));
    EXPECT_EQ(model->swipe()->session()->cards().size(), 2u);
    EXPECT_EQ(review->cards().size(), 2);

    const SwipeCard top = *model->swipe()->session()->currentCard();
    std::filesystem::remove(top.path);
    ASSERT_TRUE(review->decide(QStringLiteral("move")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->swipe()->isBusy(); }, 10'000));
    EXPECT_EQ(model->sorting()->message().toStdString(),
              "Cannot move: ~/Downloads/" + top.name + " is no longer there.");

    review->close();
    review->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->screen() == "stack"; }, 10'000));
    EXPECT_TRUE(model->sorting()->message().isEmpty());
}

}  // namespace
}  // namespace tandor
