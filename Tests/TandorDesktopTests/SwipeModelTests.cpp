/*
 * Tests the Swipe model against a fixture home whose Downloads each test fills with real files.
 * Each test builds a matching scanned tree by hand with tree(), makes a fresh model with
 * makeModel(), and waits in refreshNow() for the decks to be published before starting a session.
 * Decisions go through decide() and undo() with a ReviewPile the test owns. The checks then read
 * the session position, the pile, the kept count, the file on disk and the sorting model's
 * message. Because some decisions finish in the background, tests poll isBusy() before they check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SettingsFolder.hpp"
#include "Swipe/SwipeModel.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::swipe_model_tests {
namespace {

using testing::fileNode;
using testing::folderNode;
using namespace std::chrono_literals;
using testing::contentsOf;
using ::testing::ElementsAre;
using testing::isThere;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using testing::writeFile;

// A fixed instant for remembered keeps, so the modification times in the tree sit a known number
// of seconds after it: 1s later still counts as unchanged, 2s later does not.
const Date keptAt{std::chrono::seconds{1'750'000'000}};
// The size every tree() file node claims, whatever is on disk. download() writes only the file's
// name, so deck byte totals come from the tree: three dealt cards sum to 6'000'000.
constexpr std::int64_t twoMegabytes = 2'000'000;

// One file for tree(): its path relative to the tree's folder, split on the first '/', and the
// modification time its node reports, if any.
struct TreeFile {
    std::string relative;
    std::optional<Date> modified;
};

// The scanned tree of folder holding these files, each of two megabytes.
FileNodePtr tree(const std::string& folder, const std::vector<TreeFile>& files) {
    // Files below a subfolder, grouped by that subfolder's name with the first path component
    // stripped. The std::map puts subfolders after the loose files, in name order.
    std::map<std::string, std::vector<TreeFile>> inside;
    std::vector<FileNodePtr> children;
    for (const auto& file : files) {
        const auto slash = file.relative.find('/');
        if (slash == std::string::npos) {
            children.push_back(fileNode(folder + "/" + file.relative, twoMegabytes, file.modified));
        } else {
            inside[file.relative.substr(0, slash)].push_back(
                {file.relative.substr(slash + 1), file.modified});
        }
    }
    // Each subfolder becomes its own subtree by recursion: "Downloads/a.zip" under home gives a
    // Downloads folder node that holds home/Downloads/a.zip.
    for (const auto& [name, below] : inside) {
        children.push_back(tree(folder + "/" + name, below));
    }
    return folderNode(folder, std::move(children));
}

// A fixture home whose Downloads the tests fill; the model is made by each
// test, after what it should find is in place.
class SwipeModelTest : public ::testing::Test {
  protected:
    // The texts the tests compare against are English, so the language is set before any model
    // exists.
    SwipeModelTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    // With a sorting model of its own, which goes with it.
    std::unique_ptr<SwipeModel> makeModel() {
        const auto now = [] { return std::chrono::system_clock::now(); };
        // The sorting model is made without a parent and is then parented to the swipe model, so
        // it is destroyed together with the returned model.
        auto* sorting = new SortingModel({SortingStore::defaultURL(), home.path(), now, nullptr});
        auto model = std::make_unique<SwipeModel>(
            SwipeModel::Services{SwipeMemory::defaultURL(), now}, sorting, nullptr, nullptr);
        sorting->setParent(model.get());
        return model;
    }

    // Writes the file with its own name as its contents, which the moved-file checks compare
    // against, and returns its absolute path.
    std::string download(const std::string& name) {
        writeFile(home / ("Downloads/" + name), name);
        return home / ("Downloads/" + name);
    }

    // Refreshes and waits for the decks.
    void refreshNow(SwipeModel& model, const FileNodePtr& root, const ReviewPile& pile) {
        // The spy is attached before refresh() so that a decksChanged emitted during the call is
        // not missed. The test fails if none arrives within ten seconds.
        QSignalSpy published(&model, &SwipeModel::decksChanged);
        model.refresh(root, HomePlaces(home.path()), pile);
        ASSERT_TRUE(published.wait(10'000));
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
};

TEST_F(SwipeModelTest, StartsWithNothingDealtAndSaysOnceThatKeptFilesCannotBeOpened) {
    {
        const auto model = makeModel();
        EXPECT_TRUE(model->decks().empty());
        EXPECT_FALSE(model->session());
        EXPECT_EQ(model->batchSize(), 20);
        EXPECT_EQ(model->order(), SwipeOrder::largestFirst);
        EXPECT_EQ(model->keptCount(), 0);
        EXPECT_TRUE(model->errorMessage().isEmpty());
    }
    // A damaged kept-files list: the next model reports it once in errorMessage.
    writeFile(SwipeMemory::defaultURL(), "[ not kept files");
    const auto model = makeModel();
    EXPECT_EQ(model->errorMessage(), "Could not open the list of kept files.");

    // Keeping works on without remembering, and says nothing more.
    download("a.zip");
    refreshNow(*model, tree(home.path(), {{"Downloads/a.zip", std::nullopt}}), {});
    model->start(SwipeDeckKind::downloads);
    ReviewPile pile;
    QSignalSpy messages(model.get(), &SwipeModel::errorMessageChanged);
    model->decide(SwipeDecision::keep, pile);
    EXPECT_EQ(model->session()->position(), 1u);
    EXPECT_EQ(messages.count(), 0);
    // The damaged list is left exactly as it was written, so the keep was not saved over it.
    EXPECT_EQ(contentsOf(SwipeMemory::defaultURL()), "[ not kept files");
}

// A card needs a decision unless the pile covers it ("/b" does not cover
// "/bc"), it was kept and has not changed since (by more than a second), or
// nothing is at its path any more (a link whose target is gone still is).
TEST_F(SwipeModelTest, DealsOnlyTheCardsThatStillNeedADecision) {
    for (const char* name : {"b", "bc", "kept", "changed", "deleted"}) {
        download(name);
    }
    // A dangling link still stands at its path, so it is dealt like a file.
    ASSERT_EQ(::symlink("/nowhere", (home / "Downloads/link").c_str()), 0);
    // Removed from disk while the tree below still lists it, so its card is dropped because
    // nothing is at its path.
    std::filesystem::remove(home / "Downloads/deleted");
    {
        // The memory goes out of scope before the model opens the same list.
        SwipeMemory memory(SwipeMemory::defaultURL());
        memory.remember(home / "Downloads/kept", keptAt);
        memory.remember(home / "Downloads/changed", keptAt);
    }
    // kept's time is 1s after keptAt, within the allowance, so it stays kept; changed is 2s after,
    // so it is dealt again.
    const FileNodePtr root = tree(home.path(), {{"Downloads/b", std::nullopt},
                                                {"Downloads/bc", std::nullopt},
                                                {"Downloads/kept", keptAt + 1s},
                                                {"Downloads/changed", keptAt + 2s},
                                                {"Downloads/deleted", std::nullopt},
                                                {"Downloads/link", std::nullopt}});
    ReviewPile pile;
    pile.add({home / "Downloads/b", 1, std::nullopt});
    const auto model = makeModel();

    refreshNow(*model, root, pile);
    // Worked through: the pile covers b, kept is unchanged and deleted is gone. That leaves bc,
    // changed and link, 3 cards of 2'000'000 bytes each.
    ASSERT_EQ(model->decks().size(), 4u);
    EXPECT_EQ(model->decks()[0].kind, SwipeDeckKind::downloads);
    EXPECT_EQ(model->decks()[0].count, 3);
    EXPECT_EQ(model->decks()[0].bytes, 3 * twoMegabytes);
    EXPECT_EQ(model->decks()[1], (SwipeModel::DeckSummary{SwipeDeckKind::installers, 0, 0, 0}));
    // Both remembered entries count, including the one dealt again because it changed.
    EXPECT_EQ(model->keptCount(), 2);
    model->start(SwipeDeckKind::downloads);
    std::vector<std::string> dealt;
    for (const auto& card : model->session()->cards()) {
        dealt.push_back(card.name);
    }
    EXPECT_THAT(dealt, UnorderedElementsAre("bc", "changed", "link"));

    // A refresh after a pile change drops what the pile now covers.
    pile.add({home / "Downloads/bc", 1, std::nullopt});
    refreshNow(*model, root, pile);
    EXPECT_EQ(model->decks()[0].count, 2);
    // The running session keeps its cards.
    EXPECT_EQ(model->session()->cards().size(), 3u);
}

// One row of the decision table: the setup it asks for, then what the decision should leave behind
// (advance, pile size, kept count, whether the top file left its place). The undo must restore all
// of them.
struct DecisionCase {
    const char* name;
    SwipeDecision decision;
    bool pileCoversTheCard;
    bool hasDestination;
    // What the decision did.
    bool advanced;
    std::size_t pileCount;
    int keptCount;
    bool fileMoved;
};

class SwipeDecisions : public SwipeModelTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(SwipeDecisions, EachDecisionAndItsUndo) {
    const DecisionCase& the = GetParam();
    const std::string file = download("report.pdf");
    download("other.pdf");
    const auto model = makeModel();
    if (the.hasDestination) {
        ASSERT_TRUE(model->sorting()->createTemporary("Later", SortingFate::keep()));
    }
    ReviewPile pile;
    // A pile entry for the whole Downloads folder covers the card. The refresh below still gets an
    // empty pile, so the card is dealt anyway.
    if (the.pileCoversTheCard) {
        pile.add({home / "Downloads", 1, std::nullopt});
    }
    refreshNow(*model,
               tree(home.path(), {{"Downloads/report.pdf", std::nullopt},
                                  {"Downloads/other.pdf", std::nullopt}}),
               {});
    model->start(SwipeDeckKind::downloads);
    // The top card is read from the session because the deal order is the model's choice.
    const std::string top = model->session()->currentCard()->path;
    // Copied so the test can check that undo restores the pile entry for entry.
    const ReviewPile before = pile;

    model->decide(the.decision, pile);
    // The wait lets decisions that finish in the background, such as Move, settle before the
    // checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), the.advanced ? 1u : 0u);
    EXPECT_EQ(pile.count(), the.pileCount);
    EXPECT_EQ(model->keptCount(), the.keptCount);
    EXPECT_EQ(isThere(top), !the.fileMoved);
    // Only an uncovered toss adds an entry of its own. In TossCovered the pile stays at 1 entry,
    // the covering folder's.
    if (the.decision == SwipeDecision::toss && !the.pileCoversTheCard) {
        EXPECT_EQ(pile.entries().back().ruleID, "swipe.downloads");
    }

    model->undo(pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), 0u);
    EXPECT_EQ(pile, before);
    EXPECT_EQ(model->keptCount(), 0);
    EXPECT_TRUE(isThere(top));
    EXPECT_TRUE(model->sorting()->message().isEmpty());
}

// After the name the columns are: decision, pile covers the card, a destination exists, then
// advanced, pile count, kept count and file moved. For example, MoveWithoutDestination expects
// nothing to change.
INSTANTIATE_TEST_SUITE_P(
    Table, SwipeDecisions,
    ::testing::Values(DecisionCase{"Toss", SwipeDecision::toss, false, false, true, 1, 0, false},
                      DecisionCase{"TossCovered", SwipeDecision::toss, true, false, true, 1, 0,
                                   false},
                      DecisionCase{"Keep", SwipeDecision::keep, false, false, true, 0, 1, false},
                      DecisionCase{"Later", SwipeDecision::later, false, false, true, 0, 0, false},
                      DecisionCase{"Move", SwipeDecision::move, false, true, true, 0, 0, true},
                      DecisionCase{"MoveWithoutDestination", SwipeDecision::move, false, false,
                                   false, 0, 0, false}),
    [](const ::testing::TestParamInfo<DecisionCase>& shown) {
        // The row's name becomes the test-name suffix, as in
        // Table/SwipeDecisions.EachDecisionAndItsUndo/Keep.
        return std::string(shown.param.name);
    });

// Taking back a Move puts the file back first: when something now stands where
// it came from, the decision stays, and the sorting message says why.
TEST_F(SwipeModelTest, AMoveIsTakenBackOnlyOnceItsFileIsBack) {
    const std::string file = download("report.pdf");
    const auto model = makeModel();
    ASSERT_TRUE(model->sorting()->createTemporary("Later", SortingFate::keep()));
    refreshNow(*model, tree(home.path(), {{"Downloads/report.pdf", std::nullopt}}), {});
    model->start(SwipeDeckKind::downloads);
    ReviewPile pile;
    model->decide(SwipeDecision::move, pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    ASSERT_EQ(model->session()->position(), 1u);

    // Something new now stands at the original path, so putting the moved file back would
    // overwrite it.
    writeFile(file, "new");
    model->undo(pile);
    // The decision waits for its file, and no other is taken meanwhile.
    EXPECT_TRUE(model->isBusy());
    // This keep arrives while the undo is still waiting, so it must not move the position.
    model->decide(SwipeDecision::keep, pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), 1u);
    EXPECT_EQ(model->sorting()->message(),
              "Cannot put back: something new is at ~/Downloads/report.pdf. Tandor never "
              "overwrites files.");
    // The moved file is still in the destination folder with its original contents.
    EXPECT_EQ(contentsOf(home / "Tandor/Later/report.pdf"), "report.pdf");

    // With the path free again, the same undo succeeds and the card is current once more.
    std::filesystem::remove(file);
    model->undo(pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), 0u);
    EXPECT_EQ(contentsOf(file), "report.pdf");
}

// A Move that cannot be recorded first does not happen: the card stays, the
// file stays, and the message says why.
TEST_F(SwipeModelTest, AMoveThatCannotBeRecordedIsNoDecision) {
    const std::string file = download("report.pdf");
    const auto model = makeModel();
    ASSERT_TRUE(model->sorting()->createTemporary("Later", SortingFate::keep()));
    refreshNow(*model, tree(home.path(), {{"Downloads/report.pdf", std::nullopt}}), {});
    model->start(SwipeDeckKind::downloads);
    // A directory at the store's lock path; while it stands, the test expects recording the move
    // to fail.
    const std::string lock = SortingStore::defaultURL() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);

    ReviewPile pile;
    model->decide(SwipeDecision::move, pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), 0u);
    EXPECT_EQ(contentsOf(file), "report.pdf");
    EXPECT_THAT(model->sorting()->message().toStdString(),
                StartsWith("~/Downloads/report.pdf was not moved, because Tandor could not "
                           "record the move first: "));

    // Removing it lets the same Move be recorded and carried out.
    std::filesystem::remove(lock);
    model->decide(SwipeDecision::move, pile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isBusy(); }, 10'000));
    EXPECT_EQ(model->session()->position(), 1u);
    EXPECT_FALSE(isThere(file));
}

}  // namespace
}  // namespace tandor::swipe_model_tests
