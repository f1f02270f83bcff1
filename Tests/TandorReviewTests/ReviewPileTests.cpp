/*
 * Tests ReviewPile, the list of entries a commit will move. Adding keeps no entry inside another,
 * with one path inside another only past a slash. covers and contains answer for a path, and the
 * tests also cover duplicates, removal, undo, suggestions and JSON encoding and decoding.
 * Parameterised tables run each add case through both add and addAll, and the second path also
 * checks how many entries were absorbed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorReview/ReviewPile.hpp"

namespace tandor {
namespace {

using Entry = ReviewPile::Entry;

std::vector<std::string> pathsOf(const ReviewPile& pile) {
    std::vector<std::string> paths;
    for (const auto& entry : pile.entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

// Adds one entry at a time, so its pile is the reference that addAll must match.
ReviewPile pileOf(const std::vector<std::string>& paths) {
    ReviewPile pile;
    for (const auto& path : paths) {
        pile.add(Entry{path, 1, std::nullopt});
    }
    return pile;
}

TEST(ReviewPile, EmptyPileHasNothing) {
    ReviewPile pile;
    EXPECT_TRUE(pile.isEmpty());
    EXPECT_EQ(pile.count(), 0u);
    EXPECT_EQ(pile.totalBytes(), 0);
    EXPECT_FALSE(pile.undoLast());
    EXPECT_FALSE(pile.covers("/"));
    EXPECT_FALSE(pile.contains("/u"));
}

struct AddCase {
    std::vector<std::string> before;
    std::string added;
    bool accepted;
    std::vector<std::string> after;
};

class ReviewPileAdd : public ::testing::TestWithParam<AddCase> {};

// add refuses a path equal to an existing entry or below one, and leaves the pile unchanged. An
// accepted path drops the entries below it and goes to the end: {"/u/a/x", "/u/b", "/u/a/y"} plus
// "/u/a" gives {"/u/b", "/u/a"}.
TEST_P(ReviewPileAdd, KeepsNoEntryInsideAnother) {
    const auto& c = GetParam();
    ReviewPile pile = pileOf(c.before);
    EXPECT_EQ(pile.add(Entry{c.added, 1, std::nullopt}), c.accepted);
    EXPECT_EQ(pathsOf(pile), c.after);
}

// The entries added at once, the pile's among them, end as added one by one.
TEST_P(ReviewPileAdd, AddingAllAtOnceKeepsTheSameEntries) {
    const auto& c = GetParam();
    std::vector<Entry> entries;
    for (const auto& path : c.before) {
        entries.push_back(Entry{path, 1, std::nullopt});
    }
    ReviewPile pile;
    pile.addAll(entries);
    EXPECT_EQ(pathsOf(pile), pathsOf(pileOf(c.before)));
    std::vector<std::vector<Entry>> absorbed;
    EXPECT_EQ(pile.addAll({Entry{c.added, 1, std::nullopt}}, &absorbed),
              std::vector<bool>{c.accepted});
    EXPECT_EQ(pathsOf(pile), c.after);
    ASSERT_EQ(absorbed.size(), 1u);
    // Absorbed entries are those before minus those kept beside the new one. In the three-entry
    // case, kept is 2 − 1 = 1 and absorbed is 3 − 1 = 2; when the path is refused, kept equals the
    // old count, so nothing is absorbed.
    const std::size_t kept = c.accepted ? c.after.size() - 1 : c.after.size();
    EXPECT_EQ(absorbed[0].size(), pileOf(c.before).count() - kept);
}

// "/u/ab" and "/u/a0" are not under "/u/a". "/u/a//x" is, despite the doubled slash, while "/u/a/"
// with its trailing slash stays beside "/u/a". "/" absorbs everything.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ReviewPileAdd,
    ::testing::Values(AddCase{{"/u/a/x"}, "/u/a", true, {"/u/a"}},
                      AddCase{{"/u/a"}, "/u/a/x", false, {"/u/a"}},
                      AddCase{{"/u/a"}, "/u/ab", true, {"/u/a", "/u/ab"}},
                      AddCase{{"/u/ab"}, "/u/a", true, {"/u/ab", "/u/a"}},
                      AddCase{{"/u/a"}, "/u/a", false, {"/u/a"}},
                      AddCase{{"/u/a/x", "/u/b", "/u/a/y"}, "/u/a", true, {"/u/b", "/u/a"}},
                      AddCase{{"/u/a//x"}, "/u/a", true, {"/u/a"}},
                      AddCase{{"/u/a/"}, "/u/a", true, {"/u/a/", "/u/a"}},
                      AddCase{{"/u/a0", "/u/a/x"}, "/u/a", true, {"/u/a0", "/u/a"}},
                      AddCase{{"/u/a", "/v"}, "/", true, {"/"}},
                      AddCase{{"/"}, "/u", false, {"/"}}));

struct CoverCase {
    std::string onPile;
    std::string asked;
    bool covered;
    bool contained;
};

class ReviewPileCovers : public ::testing::TestWithParam<CoverCase> {};

// covers holds for an entry's own path and anything below it past a slash; contains holds for the
// exact path only. "/u/a/" gets neither.
TEST_P(ReviewPileCovers, UsesTheSlashBoundary) {
    const auto& c = GetParam();
    const ReviewPile pile = pileOf({c.onPile});
    EXPECT_EQ(pile.covers(c.asked), c.covered);
    EXPECT_EQ(pile.contains(c.asked), c.contained);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ReviewPileCovers,
                         ::testing::Values(CoverCase{"/u/a", "/u/a", true, true},
                                           CoverCase{"/u/a", "/u/a/x/y", true, false},
                                           CoverCase{"/u/a", "/u/ab", false, false},
                                           CoverCase{"/u/a", "/u", false, false},
                                           CoverCase{"/u/a", "/u/a/", false, false},
                                           CoverCase{"/", "/anything", true, false}));

// The refused duplicate adds no bytes and does not replace the rule ID.
TEST(ReviewPile, RefusedDuplicateKeepsTheFirstValues) {
    ReviewPile pile;
    EXPECT_TRUE(pile.add(Entry{"/u/a", 10, "rule.one"}));
    EXPECT_FALSE(pile.add(Entry{"/u/a", 20, "rule.two"}));
    EXPECT_EQ(pile.totalBytes(), 10);
    EXPECT_EQ(pile.entries().front().ruleID, "rule.one");
}

// Removing "/u/a" leaves "/u/a/x" in place; only an entry with exactly that path goes.
TEST(ReviewPile, RemoveTakesOnlyTheExactPath) {
    ReviewPile pile = pileOf({"/u/a/x", "/u/b"});
    pile.remove("/u/a");
    EXPECT_EQ(pathsOf(pile), (std::vector<std::string>{"/u/a/x", "/u/b"}));
    pile.remove("/u/a/x");
    EXPECT_EQ(pathsOf(pile), (std::vector<std::string>{"/u/b"}));
}

// Absorbed entries are gone for good: undoing "/u/a" empties the pile instead of bringing back
// "/u/a/x" and "/u/a/y".
TEST(ReviewPile, UndoLastDoesNotBringBackAbsorbedEntries) {
    ReviewPile pile = pileOf({"/u/a/x", "/u/a/y"});
    pile.add(Entry{"/u/a", 5, std::nullopt});
    const auto undone = pile.undoLast();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->path, "/u/a");
    EXPECT_TRUE(pile.isEmpty());
}

// Both items take the suggestion's rule ID, and "/u/c/d" is absorbed by "/u/c", so one entry of 7
// bytes remains.
TEST(ReviewPile, SuggestionItemsCarryTheRuleAndAbsorbEachOther) {
    const Suggestion suggestion(
        "caches.user", "Caches", StorageCategory::caches, std::nullopt, SafetyLevel::regenerable,
        "reason", {}, {{"/u/c", 7, std::nullopt, "note"}, {"/u/c/d", 3, std::nullopt, {}}});
    ReviewPile pile;
    pile.add(suggestion);
    EXPECT_EQ(pile.entries(), (std::vector<Entry>{{"/u/c", 7, "caches.user"}}));
}

TEST(ReviewPile, JSONRoundTripKeepsOrderAndNonUTF8Paths) {
    ReviewPile pile;
    pile.add(Entry{"/u/caf\xE9", 3, std::nullopt});
    pile.add(Entry{"/u/b", 4, "rule"});
    const nlohmann::json json = pile;
    // A missing rule ID is left out of the JSON rather than written as null.
    EXPECT_FALSE(json["entries"][0].contains("ruleID"));
    EXPECT_EQ(json.get<ReviewPile>(), pile);
}

// Decoding keeps entries as listed, without add's absorbing, so "/u/a/x" stays beside "/u/a". A
// null rule ID and unknown keys are accepted. Missing "entries", "path" or "bytes", or fractional
// bytes, throw DecodingError.
TEST(ReviewPile, DecodingTakesEntriesAsTheyStandAndRejectsMissingKeys) {
    const auto decoded = nlohmann::json::parse(R"({"entries": [
        {"path": "/u/a", "bytes": 1, "ruleID": null, "extra": true},
        {"path": "/u/a/x", "bytes": 2}]})")
                             .get<ReviewPile>();
    EXPECT_EQ(pathsOf(decoded), (std::vector<std::string>{"/u/a", "/u/a/x"}));
    for (const auto* text :
         {R"({})", R"({"entries": [{"bytes": 1}]})", R"({"entries": [{"path": "/a"}]})",
          R"({"entries": [{"path": "/a", "bytes": 1.5}]})"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<ReviewPile>(), DecodingError) << text;
    }
}

}  // namespace
}  // namespace tandor
