/*
 * Checks the pure logic behind the Swipe view: how a drag offset maps to a stamp and, on release,
 * to a decision. It also checks how SwipeText words a session's batch figures, its progress and
 * the deck's tossed total. Sessions are built from synthetic cards and driven with decide() and
 * startNextBatch() against a local pile, with English texts set by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Swipe/SwipeGesture.hpp"
#include "Swipe/SwipeText.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

struct StampCase {
    double w;
    double h;
    std::optional<SwipeGesture::Stamp> expected;
};

TEST(SwipeGestureTest, StampFollowsTheDominantDirectionAndGrowsToTheThreshold) {
    // w is horizontal and h vertical: right gives KEEP, left PILE, up MOVE and down LATER, and on
    // a tie such as (60, 60) the horizontal direction wins. The second value is the dominant
    // component over 120, capped at 1: 30 gives 0.25, 60 gives 0.5 and 240 gives 1. No drag gives
    // no stamp.
    const std::vector<StampCase> cases{
        {60, 60, SwipeGesture::Stamp{"KEEP", 0.5, -12}},
        {0, -240, SwipeGesture::Stamp{"MOVE", 1, 12}},
        {0, 60, SwipeGesture::Stamp{"LATER", 0.5, 12}},
        {-30, 10, SwipeGesture::Stamp{"PILE", 0.25, 12}},
        {-60, -60, SwipeGesture::Stamp{"PILE", 0.5, 12}},
        {0, 0, std::nullopt},
    };
    for (const auto& [w, h, expected] : cases) {
        EXPECT_EQ(SwipeGesture::stamp(w, h), expected) << w << ", " << h;
    }
}

struct ReleaseCase {
    double w;
    double h;
    std::optional<SwipeDecision> expected;
};

TEST(SwipeGestureTest, ReleaseDecidesOnlyStrictlyBeyondTheThreshold) {
    // 120 in any single direction is exactly the threshold and decides nothing, and neither does
    // 119 on both axes. The dominant axis picks the decision, so the tie (-130, 130) is a toss.
    const std::vector<ReleaseCase> cases{
        {130, 125, SwipeDecision::keep},  {100, 130, SwipeDecision::later},
        {125, -130, SwipeDecision::move}, {-130, 130, SwipeDecision::toss},
        {120, 0, std::nullopt},           {-120, 0, std::nullopt},
        {0, 120, std::nullopt},           {0, -120, std::nullopt},
        {119, 119, std::nullopt},
    };
    for (const auto& [w, h, expected] : cases) {
        EXPECT_EQ(SwipeGesture::release(w, h), expected) << w << ", " << h;
    }
}

// Identical Downloads cards named f0, f1, … each of the given bytes, with no evidence.
std::vector<SwipeCard> cardsOf(int count, std::int64_t bytes) {
    std::vector<SwipeCard> cards;
    for (int i = 0; i < count; ++i) {
        cards.emplace_back("/home/ann/Downloads/f" + std::to_string(i), std::nullopt, bytes, false,
                           std::nullopt, SwipeDeckKind::downloads, std::vector<Evidence>{});
    }
    return cards;
}

// Stops at the first decision the session refuses, with a fatal failure.
void decideAll(SwipeSession& session, const std::vector<SwipeDecision>& decisions,
               ReviewPile& pile) {
    for (const auto decision : decisions) {
        ASSERT_TRUE(session.decide(decision, pile));
    }
}

class SwipeTextTest : public ::testing::Test {
  protected:
    SwipeTextTest() { ui::Texts::setLanguage(QStringLiteral("en")); }
};

TEST_F(SwipeTextTest, BatchFiguresWalkADeckOfTwentyFiveInBatchesOfTen) {
    // 25 cards in batches of 10 make 3 batches, of 10, 10 and 5 cards.
    SwipeSession session(SwipeDeckKind::downloads, cardsOf(25, 1'000'000), 10);
    ReviewPile pile;
    struct Step {
        int decisions;
        QString headline;
        QString next;
        QString progress;
    };
    // After batch 2 only 25 − 20 = 5 cards remain, hence "Next 5 files"; after the last batch
    // there is no next.
    const std::vector<Step> steps{
        {10, "Batch 1 of 3 done", "Next 10 files", "Batch 1 of 3 · 10 of 10"},
        {10, "Batch 2 of 3 done", "Next 5 files", "Batch 2 of 3 · 10 of 10"},
        {5, "Downloads: all done", "", "Batch 3 of 3 · 5 of 5"},
    };
    for (const auto& step : steps) {
        decideAll(session, std::vector(std::size_t(step.decisions), SwipeDecision::later), pile);
        const auto figures = SwipeText::batchFigures(session, pile, nullptr);
        EXPECT_EQ(figures.headline, step.headline);
        EXPECT_EQ(figures.next, step.next);
        EXPECT_EQ(SwipeText::progress(session), step.progress);
        session.startNextBatch();
    }
}

TEST_F(SwipeTextTest, BatchFiguresCountThisBatchAndSayWhetherAnythingMoved) {
    const QString threeMegabytes = QString::fromStdString(ByteFormat::string(3'000'000));
    // 14 cards of 1'000'000 bytes in batches of 7; the first batch is all tosses.
    SwipeSession session(SwipeDeckKind::downloads, cardsOf(14, 1'000'000), 7);
    ReviewPile pile;
    decideAll(session, std::vector(7u, SwipeDecision::toss), pile);
    session.startNextBatch();
    using enum SwipeDecision;
    decideAll(session, {toss, toss, toss, keep, keep, later, move}, pile);
    const auto figures = SwipeText::batchFigures(session, pile, nullptr);
    // Only this batch counts: its 3 tosses make 3 MB, though the pile holds 7 + 3 entries.
    EXPECT_EQ(figures.figures, "3 on the pile (" + threeMegabytes + ") · 2 kept · 1 for later");
    EXPECT_EQ(figures.moved, "1 moved into a folder");
    EXPECT_EQ(figures.reassurance, "Nothing has gone to the Trash yet.");
    // The tossed line counts the whole deck: 10 tosses of 1'000'000 bytes each.
    EXPECT_EQ(
        SwipeText::tossedLine(session, pile),
        "On the pile from this deck: " + QString::fromStdString(ByteFormat::string(10'000'000)));
}

// The all-done page follows the record of changes: a move put back since,
// from History, is no longer counted as moved, as a toss taken back off the
// pile is no longer on it; but it did move, so the page never says nothing has.
TEST_F(SwipeTextTest, AMovePutBackSinceIsNoLongerCountedAsMoved) {
    SwipeSession session(SwipeDeckKind::downloads, cardsOf(2, 1'000), 2);
    ReviewPile pile;
    decideAll(session, {SwipeDecision::keep, SwipeDecision::move}, pile);
    // The path of the card moved in this batch, which is then recorded as moved away and later
    // back.
    const std::string from = session.movedInBatch().front().path;
    DiskChanges changes;
    changes.moved(from, "/sorted/moved");
    EXPECT_EQ(SwipeText::batchFigures(session, pile, &changes).moved, "1 moved into a folder");

    changes.moved("/sorted/moved", from);
    const auto figures = SwipeText::batchFigures(session, pile, &changes);
    EXPECT_EQ(figures.moved, "");
    // The move did happen, so the reassurance speaks of the Trash rather than saying nothing has
    // moved.
    EXPECT_EQ(figures.reassurance, "Nothing has gone to the Trash yet.");
}

TEST_F(SwipeTextTest, AnEmptyDeckIsAllDoneAtOnce) {
    // With no cards the first batch is also the last, so the deck reads as all done at once.
    const SwipeSession session(SwipeDeckKind::installers, {}, 10);
    const ReviewPile pile;
    const SwipeText::BatchFigures expected{"Installers and disk images: all done",
                                           "Nothing left to review here.", "",
                                           "Nothing has moved yet.", ""};
    EXPECT_EQ(SwipeText::batchFigures(session, pile, nullptr), expected);
    EXPECT_EQ(SwipeText::tossedLine(session, pile), "");
}

}  // namespace
}  // namespace tandor
