/*
 * Tests AutomationModel: previewing rules over a file tree, turning a rule on only after a fresh
 * preview of the same rule, saving enabled rules to automations.json, and running them into a
 * ReviewPile through a sink, with results reported in message(). The fixture builds each model
 * from the store path, a history loader that gives the fixture's history and keptByLoad, a reader
 * with no last-used dates, a clock that reads `now`, and the test home. Tests move `now` to make
 * previews stale, replace the support folder with a file so writes fail, and call make() again to
 * see what reached the store. A run may also be split into evaluation() and a later applyRun().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "Smart/AutomationModel.hpp"
#include "TandorReview/ReviewPile.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorSmartTests/SmartTestSupport.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::daysBefore;
using testing::file;
using testing::filesRule;
using testing::filterOn;
using testing::fixedNow;
using testing::folder;
using ::testing::HasSubstr;
using testing::homeTree;
using ::testing::IsEmpty;
using testing::secondsBefore;
using ::testing::SizeIs;

// Decimal units, so 1 MB plus 1 MB plus 0.5 MB is reported as 2.5 MB.
constexpr std::int64_t megabytes = 1'000'000;
constexpr std::int64_t gigabytes = 1'000'000'000;

// Gives a reader with no dates for every node.
std::shared_ptr<const LastUsedReader> noDates(const FileNodePtr&) {
    return testing::readerOf();
}

// A sink that adds a run's items to pile one by one.
AutomationModel::PileSink sinkInto(ReviewPile& pile) {
    // Gives one flag per entry, in order, taken from pile.add. Entries the pile already covers
    // give false, and the run messages count only the true ones.
    return [&pile](std::vector<ReviewPile::Entry> entries) {
        std::vector<bool> taken;
        for (auto& entry : entries) {
            taken.push_back(pile.add(std::move(entry)));
        }
        return taken;
    };
}

// Both rules match files by extension in Downloads. Their ids are rule.dmg and rule.zip.
const AutomationRule dmgRule = filesRule(filterOn("Downloads", {"dmg"}), "rule.dmg");
const AutomationRule zipRule = filesRule(filterOn("Downloads", {"zip"}), "rule.zip");

// Downloads with the given files.
FileNodePtr downloads(std::vector<testing::Node> files) {
    return homeTree({folder("Downloads", std::move(files))});
}

// The dmg rule matches three files of 1, 1 and 0.5 MB (2.5 MB in all). The zip rule matches the
// single 1 MB zip.
const FileNodePtr smallTree = downloads({file("a.dmg", 1 * megabytes), file("b.dmg", megabytes),
                                         file("c.dmg", megabytes / 2), file("d.zip", megabytes)});

// The model over a store in a folder of its own, with a clock the test moves.
class AutomationModelTest : public ::testing::Test {
  protected:
    // Sets English so that messages can be compared word for word.
    AutomationModelTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    std::string supportFolder() const { return folder_ / "Tandor"; }
    std::string storeURL() const { return supportFolder() + "/automations.json"; }

    // Every call builds a new model on the same store, so a second make() sees only what the first
    // one wrote to disk.
    AutomationModel make() {
        return AutomationModel(
            {storeURL(),
             [this] {
                 // A load that settled lets what it settled go.
                 return AutomationModel::LoadedHistory{history, std::exchange(keptByLoad, {})};
             },
             noDates, [this] { return now; }, testing::home});
    }

    // Later writes into the support folder fail: a regular file takes its place.
    void breakSupportFolder() const {
        // With a regular file at the support folder's path, later writes into that folder fail.
        std::filesystem::remove_all(supportFolder());
        testing::writeFile(supportFolder(), "not a folder");
    }

    testing::TemporaryFolder folder_;
    // Handed to the model on each load. keptByLoad is emptied by the first load, and now is the
    // clock every model reads.
    std::vector<HistoryRecord> history;
    std::vector<std::string> keptByLoad;
    Date now = fixedNow();
};

TEST_F(AutomationModelTest, SaysOnceWhatTheLoadOfTheHistoryKept) {
    // The second refresh loads with keptByLoad already empty. The message must still name the kept
    // path once, neither replaced nor doubled.
    keptByLoad = {"/h/Documents/.tandor-moving-x"};
    auto model = make();
    model.refresh({});
    model.refresh({});
    EXPECT_EQ(model.message(), QStringLiteral("A move was cut short. Tandor kept what it left at "
                                              "/h/Documents/.tandor-moving-x"));
}

struct CanEnableCase {
    const char* name;
    // Seconds between the preview and the question; none for no preview.
    std::optional<std::int64_t> previewAge;
    bool changeCondition;
    bool expected;
};

class CanEnable : public AutomationModelTest,
                  public ::testing::WithParamInterface<CanEnableCase> {};

TEST_P(CanEnable, OnlyAFreshPreviewOfTheSameRuleAllowsTurningOn) {
    const auto& parameter = GetParam();
    auto model = make();
    if (parameter.previewAge) {
        // The preview is taken `previewAge` seconds in the past, then the clock goes back to now.
        now = secondsBefore(fixedNow(), *parameter.previewAge);
        model.preview(dmgRule, smallTree);
        now = fixedNow();
    }
    AutomationRule asked = dmgRule;
    if (parameter.changeCondition) {
        asked.condition = AutomationRule::Condition::files(filterOn("Downloads", {"dmg", "pkg"}));
    }
    // Per the cases, 86,400 seconds is still fresh and 86,401 is not. A preview of a rule whose
    // condition changed since does not count either.
    EXPECT_EQ(model.canEnable(asked), parameter.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Previews, CanEnable,
    ::testing::Values(CanEnableCase{"NeverPreviewed", std::nullopt, false, false},
                      CanEnableCase{"PreviewedJustNow", 0, false, true},
                      CanEnableCase{"PreviewedADayAgo", 86'400, false, true},
                      CanEnableCase{"PreviewedADayAndASecondAgo", 86'401, false, false},
                      CanEnableCase{"ConditionChangedSince", 0, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutomationModelTest, TurningOnAFreshPreviewListsItAndSaysSo) {
    auto model = make();
    model.preview(dmgRule, smallTree);
    model.enable(dmgRule);
    ASSERT_THAT(model.enabled(), SizeIs(1));
    // The count comes from the preview: three dmg files in smallTree.
    EXPECT_EQ(model.enabled()[0].previewedCount, 3);
    EXPECT_TRUE(model.previews().contains("rule.dmg"));
    EXPECT_EQ(model.message().toStdString(),
              "A rule is on. It fills the pile; nothing moves until you confirm.");
    // A second model reads the rule back from the store.
    EXPECT_THAT(make().enabled(), SizeIs(1));
}

// Automations are evaluated without the installed applications or packages:
// an installer of a package dpkg lists (bash is on every Debian system) is
// none of the installers of installed apps.
TEST_F(AutomationModelTest, PreviewsLeaveTheInstalledPackagesOut) {
    const AutomationRule installers = testing::ruleWith(
        AutomationRule::Condition::builtInRule("installers.installedApps"), "rule.installers");
    auto model = make();
    // The .deb is named after bash, which dpkg lists as installed. Yet the rule still finds no
    // installer of an installed app.
    model.preview(installers, downloads({file("bash_9.9.9-1_amd64.deb", 20 * megabytes)}));
    EXPECT_THAT(model.previews().at("rule.installers").items, IsEmpty());
}

TEST_F(AutomationModelTest, TurningOnAStalePreviewSaysToPreviewAgain) {
    auto model = make();
    // A preview taken two days ago is past the one-day limit.
    now = daysBefore(fixedNow(), 2);
    model.preview(dmgRule, smallTree);
    now = fixedNow();
    model.enable(dmgRule);
    EXPECT_THAT(model.enabled(), IsEmpty());
    EXPECT_EQ(model.message().toStdString(),
              "Preview the rule rule.dmg again before turning it on.");
}

TEST_F(AutomationModelTest, TurningOnWithoutAPreviewChangesNothing) {
    auto model = make();
    model.enable(dmgRule);
    EXPECT_THAT(model.enabled(), IsEmpty());
    EXPECT_TRUE(model.message().isEmpty());
}

TEST_F(AutomationModelTest, AFailedWriteWhenTurningOnIsSaidAndNothingIsListed) {
    auto model = make();
    model.preview(dmgRule, smallTree);
    // The preview succeeds first, so only the write of the store can fail. Its message names the
    // support folder.
    breakSupportFolder();
    model.enable(dmgRule);
    EXPECT_THAT(model.enabled(), IsEmpty());
    EXPECT_THAT(model.message().toStdString(), HasSubstr(supportFolder()));
}

TEST_F(AutomationModelTest, TurningOffForgetsThePausedReason) {
    auto model = make();
    model.preview(dmgRule, downloads({file("a.dmg", megabytes)}));
    model.enable(dmgRule);
    ReviewPile pile;
    // a.dmg was approved at 1 MB and has grown to 20 GB, which pauses the rule.
    model.run(downloads({file("a.dmg", 20 * gigabytes)}), sinkInto(pile), false);
    ASSERT_TRUE(model.paused().contains("rule.dmg"));
    model.disable("rule.dmg");
    EXPECT_THAT(model.enabled(), IsEmpty());
    EXPECT_THAT(model.paused(), IsEmpty());
    EXPECT_THAT(make().enabled(), IsEmpty());
}

TEST_F(AutomationModelTest, AFailedWriteWhenTurningOffKeepsTheRowAndSaysWhy) {
    auto model = make();
    model.preview(dmgRule, smallTree);
    model.enable(dmgRule);
    breakSupportFolder();
    // The store write fails, so the rule stays on in memory to match the disk.
    model.disable("rule.dmg");
    ASSERT_THAT(model.enabled(), SizeIs(1));
    EXPECT_THAT(model.message().toStdString(), HasSubstr(supportFolder()));
}

TEST_F(AutomationModelTest, AnUnreadableStoreIsSaidAndNeverWritten) {
    // With a store that is not JSON, the model keeps no store: turning a rule on or off does
    // nothing, and the file keeps its text.
    testing::writeFile(storeURL(), "not json");
    auto model = make();
    EXPECT_THAT(model.message().toStdString(), HasSubstr("automations.json could not be read: "));
    EXPECT_FALSE(model.hasStore());
    model.preview(dmgRule, smallTree);
    EXPECT_FALSE(model.canEnable(dmgRule));
    model.enable(dmgRule);
    model.disable("rule.dmg");
    EXPECT_THAT(model.enabled(), IsEmpty());
    EXPECT_EQ(testing::contentsOf(storeURL()), "not json");
}

TEST_F(AutomationModelTest, RefreshNeverProposesARuleThatIsOn) {
    const std::string downloadsFolder = std::string(testing::home) + "/Downloads/";
    for (int index = 0; index < 3; ++index) {
        // Three dmg files in Downloads, moved to /trash 10, 11 and 12 days ago, give exactly one
        // proposed rule.
        history.emplace_back(downloadsFolder + std::to_string(index) + ".dmg",
                             "/trash/" + std::to_string(index), megabytes, std::nullopt,
                             daysBefore(fixedNow(), 10 + index));
    }
    auto model = make();
    model.refresh({});
    ASSERT_THAT(model.proposals(), SizeIs(1));
    const AutomationRule proposed = model.proposals()[0];
    model.preview(proposed, smallTree);
    model.enable(proposed);
    // Turning the proposed rule on removes it from the proposals, and a later refresh does not
    // bring it back.
    EXPECT_THAT(model.proposals(), IsEmpty());
    model.refresh({});
    EXPECT_THAT(model.proposals(), IsEmpty());
}

TEST_F(AutomationModelTest, AnUnreadableHistoryProposesFromTheScanAlone) {
    // The loader throws, yet building the model and refreshing both carry on. With an empty scan
    // there is nothing to propose.
    auto model = AutomationModel(
        {storeURL(),
         []() -> AutomationModel::LoadedHistory { throw std::runtime_error("unreadable"); },
         noDates, [this] { return now; }, testing::home});
    model.refresh({});
    EXPECT_THAT(model.proposals(), IsEmpty());
}

struct RunCase {
    const char* name;
    // Paths below the home folder already on the pile before the run.
    std::vector<std::string> onPile;
    std::string message;
};

class RunMessage : public AutomationModelTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunMessage, CountsOnlyWhatThePileTook) {
    auto model = make();
    model.preview(dmgRule, smallTree);
    model.enable(dmgRule);
    ReviewPile pile;
    for (const auto& path : GetParam().onPile) {
        // Entries placed on the pile beforehand have size 1 and no date.
        pile.add({std::string(testing::home) + "/" + path, 1, std::nullopt});
    }
    model.run(smallTree, sinkInto(pile), false);
    EXPECT_EQ(model.message().toStdString(), GetParam().message);
    ASSERT_THAT(model.enabled(), SizeIs(1));
    // lastRun is set even when the run finds nothing new.
    EXPECT_EQ(model.enabled()[0].lastRun, fixedNow());
}

// With a.dmg already on the pile, b and c give 2 items and 1.5 MB. With the Downloads folder
// there, the pile takes none of the three.
INSTANTIATE_TEST_SUITE_P(
    Pile, RunMessage,
    ::testing::Values(
        RunCase{"EmptyPile",
                {},
                "Automations added 3 items (2.5 MB) to the pile. Review them, then move them to "
                "the Trash."},
        RunCase{"OneAlreadyThere",
                {"Downloads/a.dmg"},
                "Automations added 2 items (1.5 MB) to the pile. Review them, then move them to "
                "the Trash."},
        RunCase{"FolderAlreadyThere", {"Downloads"}, "Automations found nothing new."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AutomationModelTest, ARunPausesWhatGrewAndRecordsOnlyTheOthers) {
    auto model = make();
    const auto approved = downloads({file("a.dmg", megabytes), file("d.zip", megabytes)});
    model.preview(dmgRule, approved);
    model.enable(dmgRule);
    model.preview(zipRule, approved);
    model.enable(zipRule);
    ReviewPile pile;
    const auto sink = sinkInto(pile);

    // The zip grew from 1 MB to 20 GB, so only a.dmg reaches the pile. rule.zip is paused with a
    // reason that mentions 20, and its lastRun stays unset.
    model.run(downloads({file("a.dmg", megabytes), file("d.zip", 20 * gigabytes)}), sink, false);
    EXPECT_EQ(pile.count(), 1U);
    ASSERT_THAT(model.enabled(), SizeIs(2));
    EXPECT_EQ(model.enabled()[0].lastRun, fixedNow());
    EXPECT_EQ(model.enabled()[1].lastRun, std::nullopt);
    ASSERT_TRUE(model.paused().contains("rule.zip"));
    EXPECT_THAT(model.paused().at("rule.zip"), HasSubstr("20"));

    // Running over the approved sizes again lifts the pause.
    model.run(approved, sink, false);
    EXPECT_THAT(model.paused(), IsEmpty());
}

// The evaluation runs on a worker; the user may turn an automation off before
// its results are applied.
TEST_F(AutomationModelTest, AnAutomationTurnedOffBeforeItsRunIsAppliedAddsNothing) {
    auto model = make();
    for (const auto& rule : {dmgRule, zipRule}) {
        model.preview(rule, smallTree);
        model.enable(rule);
    }
    // The evaluation is captured while both rules are on. rule.dmg is turned off before applyRun,
    // so only the 1 MB zip is added and only rule.zip stays on.
    const auto evaluation = model.evaluation(smallTree, false);
    model.disable("rule.dmg");
    ReviewPile pile;
    model.applyRun(evaluation(), sinkInto(pile));
    ASSERT_EQ(pile.count(), 1U);
    EXPECT_EQ(pile.entries()[0].path, std::string(testing::home) + "/Downloads/d.zip");
    EXPECT_EQ(model.message().toStdString(),
              "Automations added 1 item (1 MB) to the pile. Review it, then move it to the "
              "Trash.");
    ASSERT_THAT(model.enabled(), SizeIs(1));
    EXPECT_EQ(model.enabled()[0].rule.id, "rule.zip");
}

TEST_F(AutomationModelTest, ARunWithNothingOnFindsNothingNew) {
    auto model = make();
    ReviewPile pile;
    // With no rule on, the run adds nothing and says so.
    model.run(smallTree, sinkInto(pile), false);
    EXPECT_EQ(model.message().toStdString(), "Automations found nothing new.");
    EXPECT_TRUE(pile.isEmpty());
}

}  // namespace
}  // namespace tandor
