// The uninstall plan: measuring, selection and the suggestion's evidence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BundleFixtures.hpp"
#include "TandorApps/UninstallPlan.hpp"
#include "TandorScanner/StaticLastUsedReader.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using Match = Leftover::Match;
using ::testing::ElementsAre;

// A fixed moment, 1'800'000'000 seconds after the Date epoch, so "days ago" does not depend on the
// clock.
const Date now = Date{} + std::chrono::seconds(1'800'000'000);

// All of these leftovers share location, safety and reason. Only the path, size and match type
// change.
Leftover leftover(const std::string& path, std::int64_t bytes, Match match) {
    return Leftover{path, bytes, "Caches", match, SafetyLevel::regenerable, "reason"};
}

// The editor at 250'000'000 bytes with four leftovers: two identifier matches (10'000'000 and
// 100'000) and two name matches (2'000'000 and 400'000).
UninstallPlan plan(std::optional<std::string> version = "2.1", bool fromAppStore = false,
                   std::optional<Date> lastOpened = std::nullopt) {
    return UninstallPlan{
        AppBundle{"/Applications/Editor.app", "com.example.Editor", "Editor", std::move(version),
                  fromAppStore, std::nullopt, AppBundle::Kind::bundle, std::nullopt},
        250'000'000,
        {leftover("/h/Library/Containers/com.example.Editor", 10'000'000, Match::bundleID),
         leftover("/h/Library/Caches/editor", 2'000'000, Match::name),
         leftover("/h/Library/Logs/Editor", 400'000, Match::name),
         leftover("/h/Library/Preferences/com.example.Editor.plist", 100'000, Match::bundleID)},
        lastOpened};
}

// A suggestion item with only path and size; the other two fields are empty.
SuggestionItem item(const std::string& path, std::int64_t bytes) {
    return SuggestionItem{path, bytes, std::nullopt, std::nullopt};
}

// Evidence lines with their kind as a prefix, so one ElementsAre checks kind and text together.
std::vector<std::string> texts(const Suggestion& suggestion) {
    std::vector<std::string> lines;
    for (const auto& line : suggestion.evidence) {
        lines.push_back((line.kind == Evidence::Kind::observed ? "observed: " : "inferred: ") +
                        line.text);
    }
    return lines;
}

TEST(UninstallPlan, DefaultSelectionIsTheIdentifierMatches) {
    const auto uninstall = plan();
    // The default selection is just the identifier matches, in the leftovers' order.
    EXPECT_THAT(uninstall.defaultSelection(),
                ElementsAre("/h/Library/Containers/com.example.Editor",
                            "/h/Library/Preferences/com.example.Editor.plist"));
    // totalBytes counts the app and all four leftovers, selected or not: 250'000'000 + 10'000'000
    // + 2'000'000 + 400'000 + 100'000 = 262'500'000.
    EXPECT_EQ(uninstall.totalBytes(), 262'500'000);

    // With no selection given, the suggestion uses the default selection.
    const auto suggestion = uninstall.suggestion(std::nullopt, now);
    ASSERT_TRUE(suggestion);
    EXPECT_EQ(suggestion->id, "uninstall.com.example.Editor");
    EXPECT_EQ(suggestion->ruleID, "uninstall.com.example.Editor");
    EXPECT_EQ(suggestion->title, "Uninstall Editor");
    EXPECT_EQ(suggestion->category, StorageCategory::apps);
    EXPECT_EQ(suggestion->subcategory, std::nullopt);
    EXPECT_EQ(suggestion->safety, SafetyLevel::needsReview);
    EXPECT_EQ(suggestion->reason, "Removes the app and the files it left in your home folder.");
    // The app comes first, then the selected leftovers in plan order.
    EXPECT_THAT(suggestion->items,
                ElementsAre(item("/Applications/Editor.app", 250'000'000),
                            item("/h/Library/Containers/com.example.Editor", 10'000'000),
                            item("/h/Library/Preferences/com.example.Editor.plist", 100'000)));
    // 250'000'000 + 10'000'000 + 100'000 = 260'100'000.
    EXPECT_EQ(suggestion->totalBytes(), 260'100'000);
    // Sizes are decimal: 10'100'000 bytes shows as 10.1 MB. The version line carries the
    // identifier. Since the app is not from the App Store, the way back is a download from the
    // developer.
    EXPECT_THAT(texts(*suggestion),
                ElementsAre("observed: App 250 MB, 2 leftover items 10.1 MB",
                            "observed: Version 2.1, com.example.Editor",
                            "inferred: To get it back, download it again from the developer. Its "
                            "settings come back from the Trash or the history.",
                            "inferred: Quit the app before uninstalling it."));
}

TEST(UninstallPlan, EvidenceFollowsTheChosenLeftovers) {
    // 24 * 12 + 1 = 289 hours, which is 12.04 days and shows as 12 days.
    const auto lastOpened = now - std::chrono::hours(24 * 12 + 1);
    // No version, from the App Store, opened 12 days ago. The version line gives way to the
    // last-opened line, and the way back changes to the App Store.
    const auto uninstall = plan(std::nullopt, true, lastOpened);
    // "/elsewhere" is not a leftover and is dropped. The rest pick two name matches and one
    // identifier match: 2'000'000 + 400'000 + 10'000'000 = 12.4 MB.
    const auto chosen = uninstall.suggestion(
        std::set<std::string>{"/h/Library/Caches/editor", "/h/Library/Logs/Editor",
                              "/h/Library/Containers/com.example.Editor", "/elsewhere"},
        now);
    EXPECT_THAT(texts(*chosen),
                ElementsAre("observed: App 250 MB, 3 leftover items 12.4 MB",
                            "observed: Last opened 12 days ago",
                            "inferred: 2 of them matched by name only: check they are not used "
                            "by another app",
                            "inferred: From the App Store: you can download it again for free "
                            "from your purchases.",
                            "inferred: Quit the app before uninstalling it."));
    // The app and three leftovers make four items.
    EXPECT_EQ(chosen->items.size(), 4u) << "a path that is no leftover is ignored";

    // An empty selection is kept as empty, unlike nullopt, which uses the default selection.
    const auto none = uninstall.suggestion(std::set<std::string>{}, now);
    EXPECT_EQ(none->evidence.front().text, "App 250 MB, 0 leftover items 0 bytes");
    EXPECT_THAT(none->items, ElementsAre(item("/Applications/Editor.app", 250'000'000)));

    const auto one = uninstall.suggestion(std::set<std::string>{"/h/Library/Logs/Editor"}, now);
    // One item takes the singular, and 400'000 bytes shows as 400 KB.
    EXPECT_EQ(one->evidence.front().text, "App 250 MB, 1 leftover item 400 KB");
}

TEST(UninstallPlan, ProtectedApplicationsGetNoSuggestion) {
    // An identifier under com.apple or a path under /System/Applications blocks the suggestion,
    // whatever the selection.
    for (const auto& [path, bundleID] : std::vector<std::pair<std::string, std::string>>{
             {"/Applications/Notes.app", "com.apple.Notes"},
             {"/System/Applications/Tool.app", "org.example.tool"}}) {
        auto uninstall = plan();
        uninstall.app.path = path;
        uninstall.app.bundleID = bundleID;
        EXPECT_EQ(uninstall.suggestion(uninstall.defaultSelection(), now), std::nullopt);
    }
}

TEST(UninstallPlan, MakeMeasuresTheBundleAndFindsItsLeftovers) {
    testing::FixtureHome home;
    testing::makeApp(home / "Applications/Editor.app", "com.example.Editor", "Editor");
    // A 100'000-byte file inside the bundle sets a size the bundle must at least reach.
    testing::writeText(home / "Applications/Editor.app/Contents/MacOS/editor",
                       std::string(100'000, 'x'));
    testing::writeText(home / "Library/Caches/com.example.Editor/cache", std::string(5'000, 'x'));
    const auto app = AppBundle::read(home / "Applications/Editor.app");
    ASSERT_TRUE(app);
    // The reader returns `now` as the last use of this bundle's path.
    const StaticLastUsedReader reader({{app->path, now}});

    const auto made = UninstallPlan::make(*app, LeftoverFinder(home.path()), reader);
    // Measured on disk, so allocation can make it larger than the bytes written.
    EXPECT_GE(made.appBytes, 100'000);
    // The 5'000-byte cache folder is the only leftover found.
    ASSERT_EQ(made.leftovers.size(), 1u);
    EXPECT_EQ(made.leftovers[0].path, home / "Library/Caches/com.example.Editor");
    EXPECT_GE(made.leftovers[0].bytes, 5'000);
    EXPECT_EQ(made.lastOpened, now);

    auto missing = *app;
    missing.path = home / "Applications/Gone.app";
    // A bundle path that does not exist measures 0 bytes instead of failing.
    EXPECT_EQ(UninstallPlan::make(missing, LeftoverFinder(home.path()), reader).appBytes, 0);
}

}  // namespace
}  // namespace tandor
