/*
 * Tests for RuleAnalyzer with the built-in rules and with rules made here. Each test builds a file
 * tree under a home folder using the tree, folder and file helpers and dates counted back from
 * fixedNow. It then runs analyze with an AnalysisContext that holds the home places, the fixed
 * now, installed application names and, where given, installed packages, and looks up suggestions
 * by rule id. The helpers at the top find rules and suggestions by id and cut item paths down to
 * home-relative ones. The tests fix several rules: what an earlier rule claims is withheld from
 * later ones, minimum sizes apply, results are ordered by size, and evidence and notes are worded
 * exactly. Places resolve on Linux and Mac layouts alike, and every suggested item agrees with
 * StorageBreakdown's categories.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorAnalyzers/RuleAnalyzer.hpp"
#include "TandorAnalyzers/StorageBreakdown.hpp"
#include "TandorCore/Paths.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TreeBuilding.hpp"

namespace tandor {
namespace {

using namespace tandor::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A decimal gigabyte; with decimal units, 1'234'567 bytes is written "1.2 MB" in the evidence
// test.
constexpr std::int64_t GB = 1'000'000'000;
// itemPaths cuts this prefix plus one slash, so every item a test inspects must lie below this
// home.
const std::string home = "/home/ana";

// The search is linear over BuiltInRules::all(); an unknown id throws invalid_argument, so a
// mistyped id fails the test instead of yielding nothing.
const CleanupRule& builtIn(std::string_view id) {
    for (const auto& rule : BuiltInRules::all()) {
        if (rule.id() == id) {
            return rule;
        }
    }
    throw std::invalid_argument("no rule " + std::string(id));
}

// Every hand-made rule shares the title, the other category and kind, needsReview and the reason
// "Reason.", which the evidence test expects word for word.
CleanupRule rule(std::string id, CleanupRule::Target target, std::int64_t minimumBytes = 0,
                 std::optional<std::string> howToRecover = std::nullopt) {
    return CleanupRule(std::move(id), "Title", StorageCategory::other, FileKind::other,
                       SafetyLevel::needsReview, "Reason.", std::move(howToRecover),
                       std::move(target), minimumBytes);
}

// contextHome lets a test analyze a tree rooted somewhere other than the context's home.
std::vector<Suggestion> analyze(const FileNodePtr& root, std::vector<CleanupRule> rules,
                                std::vector<std::string> installedApps = {},
                                const std::string& contextHome = home) {
    return RuleAnalyzer(std::move(rules))
        .analyze(root, AnalysisContext(contextHome, fixedNow(), std::move(installedApps)));
}

std::vector<Suggestion> analyzeBuiltIn(const FileNodePtr& root,
                                       std::vector<std::string> installedApps = {}) {
    return analyze(root, BuiltInRules::all(), std::move(installedApps));
}

// Returns a pointer into the vector, or nullptr when the rule produced no suggestion; itemPaths
// turns nullptr into an empty list, so "no suggestion" compares equal to an empty expectation.
const Suggestion* find(const std::vector<Suggestion>& suggestions, std::string_view id) {
    for (const auto& suggestion : suggestions) {
        if (suggestion.id == id) {
            return &suggestion;
        }
    }
    return nullptr;
}

std::vector<std::string> itemPaths(const Suggestion* suggestion) {
    std::vector<std::string> paths;
    if (suggestion != nullptr) {
        for (const auto& item : suggestion->items) {
            // For "/home/ana/Downloads/a.dmg", the cut leaves "Downloads/a.dmg".
            paths.push_back(item.path.substr(home.size() + 1));
        }
    }
    return paths;
}

std::vector<std::string> ids(const std::vector<Suggestion>& suggestions) {
    std::vector<std::string> found;
    for (const auto& suggestion : suggestions) {
        found.push_back(suggestion.id);
    }
    return found;
}

// A file to create, as a home-relative path and a size.
struct PlacedFile {
    std::string path;
    std::int64_t bytes = 0;
};

// Adds a file at a path relative to the entries' folder, with the folders above it.
void place(std::vector<Entry>& entries, std::string_view path, std::int64_t bytes, Date modified) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        entries.push_back(file(std::string(path), bytes, modified));
        return;
    }
    const std::string name(path.substr(0, slash));
    auto found = std::find_if(entries.begin(), entries.end(), [&name](const Entry& entry) {
        return entry.isDirectory && entry.name == name;
    });
    if (found == entries.end()) {
        entries.push_back(folder(name, {}));
        // found was end() before the push, and push_back may also reallocate, so the new element
        // is reached again from the new end.
        found = std::prev(entries.end());
    }
    place(found->children, path.substr(slash + 1), bytes, modified);
}

// The home holding the files, each last changed days ago.
FileNodePtr homeHolding(const std::vector<PlacedFile>& files, double days = 40) {
    std::vector<Entry> entries;
    for (const auto& placed : files) {
        place(entries, placed.path, placed.bytes, daysBefore(fixedNow(), days));
    }
    return tree(home, std::move(entries));
}

// The item paths of every suggestion, by rule.
std::map<std::string, std::vector<std::string>> itemsByRule(
    const std::vector<Suggestion>& suggestions) {
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& suggestion : suggestions) {
        found[suggestion.id] = itemPaths(&suggestion);
    }
    return found;
}

// An overload for tests that need their own HomePlaces, user dirs or installed packages.
std::vector<Suggestion> analyzeBuiltIn(const FileNodePtr& root, const AnalysisContext& context) {
    return RuleAnalyzer(BuiltInRules::all()).analyze(root, context);
}

// Rules earlier in the built-in list claim first, and later rules do not offer what they took. The
// Yarn and pip caches go to their own rules, so cache.user keeps only the other two. The project
// whose package.json is 200 days old is dormant, while the fresh one goes to dev.nodeModules. The
// 3 GB movie goes to files.large.
TEST(RuleAnalyzerTest, EarlierRulesKeepWhatTheyClaim) {
    const Date old = daysBefore(fixedNow(), 200);
    const auto root = tree(
        home,
        {
            folder("Library",
                   {
                       folder("Caches",
                              {
                                  folder("Yarn", {file("v6", 60 * MB)}),
                                  folder("pip", {file("wheels", 60 * MB)}),
                                  folder("com.apple.Safari", {file("db", 30 * MB)}),
                                  folder("Google", {file("db", 30 * MB)}),
                              }),
                       folder("Developer",
                              {folder("Xcode", {folder("DerivedData",
                                                       {
                                                           folder("App-abc",
                                                                  {file("Index.noindex", 2 * GB)}),
                                                       })})}),
                   }),
            folder("code",
                   {
                       folder("old", {file("package.json", 1, old),
                                      folder("node_modules", {file("m", 70 * MB)})}),
                       folder("new", {file("package.json", 1, fixedNow()),
                                      folder("node_modules", {file("m", 60 * MB)})}),
                   }),
            file("movie.mkv", 3 * GB),
        });
    const auto suggestions = analyzeBuiltIn(root);
    EXPECT_THAT(itemPaths(find(suggestions, "cache.yarn")), ElementsAre("Library/Caches/Yarn"));
    EXPECT_THAT(itemPaths(find(suggestions, "cache.pip")), ElementsAre("Library/Caches/pip"));
    EXPECT_THAT(itemPaths(find(suggestions, "cache.user")),
                ElementsAre("Library/Caches/com.apple.Safari", "Library/Caches/Google"));
    EXPECT_THAT(itemPaths(find(suggestions, "xcode.derivedData")),
                ElementsAre("Library/Developer/Xcode/DerivedData/App-abc"));
    EXPECT_THAT(itemPaths(find(suggestions, "dev.dormantProjects")),
                ElementsAre("code/old/node_modules"));
    EXPECT_THAT(itemPaths(find(suggestions, "dev.nodeModules")),
                ElementsAre("code/new/node_modules"));
    EXPECT_THAT(itemPaths(find(suggestions, "files.large")), ElementsAre("movie.mkv"));
}

// Big totals 2 GB + GB/2. A minimum of exactly that keeps the folder suggestion. One byte more
// drops it, but its items stay withheld, so the large-file rule does not offer a.iso either and
// nothing is suggested; b is only half a GB, below the large-file threshold.
TEST(RuleAnalyzerTest, RuleBelowItsMinimumStillWithholdsItsItems) {
    const auto root = tree(home, {folder("Big", {file("a.iso", 2 * GB), file("b", GB / 2)})});
    const std::vector<std::pair<std::int64_t, std::vector<std::string>>> cases{
        {2 * GB + GB / 2, {"folder"}},
        {2 * GB + GB / 2 + 1, {}},
    };
    for (const auto& [minimum, expected] : cases) {
        const auto suggestions =
            analyze(root, {rule("folder", CleanupRule::HomeFolder{{"Big"}}, minimum),
                           rule("large", CleanupRule::FilesLargerThan{GB})});
        auto found = ids(suggestions);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << minimum;
    }
}

// Library/Cache/x is claimed first. The children rule then skips Library/Cache, which encloses a
// claimed item, but keeps Caches, since "Caches" only shares a name prefix with "Cache". "again"
// names a path inside a claimed folder and one enclosing claimed items, so it yields no
// suggestion.
TEST(RuleAnalyzerTest, EnclosingPathsConflictButNamePrefixesDoNot) {
    const auto root = tree(home, {folder("Library", {
                                                        folder("Cache", {file("x", 10)}),
                                                        folder("Caches", {file("y", 20)}),
                                                        file("Other", 5),
                                                    })});
    const auto suggestions =
        analyze(root, {rule("inner", CleanupRule::HomePaths{{"Library/Cache/x"}}),
                       rule("children", CleanupRule::ChildrenOfHomeFolder{{"Library"}}),
                       rule("again", CleanupRule::HomePaths{{"Library/Caches/y", "Library"}})});
    EXPECT_THAT(itemPaths(find(suggestions, "inner")), ElementsAre("Library/Cache/x"));
    EXPECT_THAT(itemPaths(find(suggestions, "children")),
                ElementsAre("Library/Caches", "Library/Other"));
    EXPECT_EQ(find(suggestions, "again"), nullptr);
}

// d (31) comes first. a, b and c total 30 each and keep their rule order. Z, at zero bytes, and
// the missing folder produce nothing. Inside a, the 10-byte files a2 and a4 precede the 5-byte a1
// and a3, each tie keeping tree order.
TEST(RuleAnalyzerTest, ItemsAndSuggestionsAreLargestFirstAndStable) {
    const auto root =
        tree(home, {
                       folder("A", {file("a1", 5), file("a2", 10), file("a3", 5), file("a4", 10)}),
                       folder("B", {file("b1", 30)}),
                       folder("C", {file("c1", 30)}),
                       folder("D", {file("d1", 31)}),
                       folder("Z", {file("zero", 0)}),
                   });
    const auto suggestions = analyze(
        root, {rule("a", CleanupRule::ChildrenOfHomeFolder{{"A"}}),
               rule("b", CleanupRule::HomeFolder{{"B"}}), rule("c", CleanupRule::HomeFolder{{"C"}}),
               rule("d", CleanupRule::HomeFolder{{"D"}}), rule("z", CleanupRule::HomeFolder{{"Z"}}),
               rule("missing", CleanupRule::HomeFolder{{"Nope"}})});
    EXPECT_THAT(ids(suggestions), ElementsAre("d", "a", "b", "c"));
    EXPECT_THAT(itemPaths(find(suggestions, "a")), ElementsAre("A/a2", "A/a4", "A/a1", "A/a3"));
}

// A file 31 days old is offered but one exactly 30 days old is not, and an undated file is left
// out. A .pkg folder counts as one item, a zip is not an installer, and a zero-byte iso is still
// offered.
TEST(RuleAnalyzerTest, OldInstallersNeedAStrictlyOlderDateAndAnyExtensionCase) {
    const Date now = fixedNow();
    const auto root = tree(
        home, {folder("Downloads",
                      {
                          file("Old.DMG", 10 * MB, daysBefore(now, 31)),
                          file("Boundary.dmg", 10 * MB, daysBefore(now, 30)),
                          file("Undated.pkg", 10 * MB),
                          folder("Package.pkg", {file("Contents", 10 * MB)}, daysBefore(now, 40)),
                          file("Old.zip", 10 * MB, daysBefore(now, 40)),
                          file("Tiny.iso", 0, daysBefore(now, 40)),
                      })});
    const auto suggestions = analyze(root, {builtIn("downloads.installers")});
    EXPECT_THAT(itemPaths(find(suggestions, "downloads.installers")),
                ElementsAre("Downloads/Old.DMG", "Downloads/Package.pkg", "Downloads/Tiny.iso"));
}

// Only files of the screen-recording kind that are old enough count: a folder with such a name, a
// plain video and a fresh recording are all left out.
TEST(RuleAnalyzerTest, OldScreenRecordingsAreFilesOfTheKindOnly) {
    const Date old = daysBefore(fixedNow(), 45);
    const auto root =
        tree(home, {
                       folder("Desktop",
                              {
                                  file("Screen Recording 2025-01-01.mov", 40 * MB, old),
                                  folder("Screen Recording 2.mov", {file("x", 40 * MB)}, old),
                                  file("Holiday.mov", 40 * MB, old),
                              }),
                       folder("Movies", {file("Screen Recording 3.mp4", 20 * MB, old),
                                         file("Screen Recording 4.mp4", 20 * MB, fixedNow())}),
                   });
    const auto suggestions = analyze(root, {builtIn("media.oldScreenRecordings")});
    EXPECT_THAT(
        itemPaths(find(suggestions, "media.oldScreenRecordings")),
        ElementsAre("Desktop/Screen Recording 2025-01-01.mov", "Movies/Screen Recording 3.mp4"));
}

// The first line gives the count and the size. Any change within 24 hours, including a future
// date, gives "Changed in the last 24 hours". Otherwise the newest date gives the days, truncated,
// so 1.5 days reads as 1. 1'000'000 + 234'566 + 1 = 1'234'567 bytes reads as 1.2 MB. Undated items
// add no recency line, and the recovery line appears only when howToRecover is set.
TEST(RuleAnalyzerTest, EvidenceDescribesCountSizeRecencyReasonAndRecovery) {
    const Date now = fixedNow();
    struct Case {
        std::vector<Entry> files;
        std::optional<std::string> howToRecover;
        std::vector<Evidence> expected;
    };
    const std::vector<Case> cases{
        {{file("a", 50 * MB, now - std::chrono::hours(3))},
         "Do it again.",
         {Evidence::observed("1 item, 50 MB on disk"),
          Evidence::observed("Changed in the last 24 hours"), Evidence::inferred("Reason."),
          Evidence::inferred("To get it back: Do it again.")}},
        {{file("a", 1'000'000, daysBefore(now, 400)), file("b", 234'566, daysBefore(now, 1.5)),
          file("c", 1)},
         std::nullopt,
         {Evidence::observed("3 items, 1.2 MB on disk"),
          Evidence::observed("Most recent change 1 days ago (2025-06-14)"),
          Evidence::inferred("Reason.")}},
        {{file("future", 1, now + std::chrono::hours(48))},
         std::nullopt,
         {Evidence::observed("1 item, 1 bytes on disk"),
          Evidence::observed("Changed in the last 24 hours"), Evidence::inferred("Reason.")}},
        {{file("undated", 2)},
         std::nullopt,
         {Evidence::observed("1 item, 2 bytes on disk"), Evidence::inferred("Reason.")}},
    };
    for (const auto& c : cases) {
        // ChildrenOfHomeFolder makes each file in F its own item.
        const auto root = tree(home, {folder("F", c.files)});
        const auto suggestions =
            analyze(root, {rule("r", CleanupRule::ChildrenOfHomeFolder{{"F"}}, 0, c.howToRecover)});
        ASSERT_EQ(suggestions.size(), 1U);
        EXPECT_EQ(suggestions[0].evidence, c.expected);
    }
}

// node_modules needs package.json beside it. A matched folder is not searched further, so dep's
// nested node_modules is not offered. loose has no marker, so the search goes inside it and finds
// pkg/node_modules. An empty node_modules and a file named node_modules are not offered.
TEST(RuleAnalyzerTest, FoldersNamedNeedTheMarkerBesideThemAndAreNotSearchedInside) {
    const auto root = tree(
        home,
        {
            folder("app", {file("package.json", 1),
                           folder("node_modules",
                                  {
                                      folder("dep", {file("package.json", 1),
                                                     folder("node_modules", {file("x", 9)})}),
                                  })}),
            folder("loose", {folder("node_modules",
                                    {
                                        folder("pkg", {file("package.json", 1),
                                                       folder("node_modules", {file("y", 7)})}),
                                    })}),
            folder("empty", {file("package.json", 1), folder("node_modules", {})}),
            folder("file", {file("package.json", 1), file("node_modules", 9)}),
        });
    const auto suggestions =
        analyze(root, {rule("nm", CleanupRule::FolderNamed{"node_modules", "package.json"})});
    EXPECT_THAT(itemPaths(find(suggestions, "nm")),
                ElementsAre("app/node_modules", "loose/node_modules/pkg/node_modules"));
}

// The dmg whose name begins with an installed application goes to installers.installedApps, and
// downloads.installers keeps the other two. The zip sits beside a folder of the same stem, so it
// is already extracted. The project's age comes from its package.json at 100.5 days, shown as 100,
// even though its node_modules changed now.
TEST(RuleAnalyzerTest, NotesNameTheInstalledAppTheExtractedFolderAndTheProjectAge) {
    const Date now = fixedNow();
    const auto root = tree(
        home, {
                  folder("Downloads",
                         {
                             file("PixelForge-4.41.105-macOS.dmg", 20 * MB, daysBefore(now, 40)),
                             folder("Tool.pkg", {file("x", 20 * MB)}, daysBefore(now, 40)),
                             file("Unknown-1.0.dmg", 20 * MB, daysBefore(now, 40)),
                             fileWithLogical("Photos.zip", 20 * MB, 20 * MB),
                             folder("Photos", {fileWithLogical("a.jpg", 15 * MB, 15 * MB)}),
                         }),
                  folder("code",
                         {folder("site",
                                 {
                                     file("package.json", 1, daysBefore(now, 100.5)),
                                     folder("node_modules", {file("m", 60 * MB, now)}),
                                 })}),
              });
    const auto suggestions = analyzeBuiltIn(root, {"Tool", "PixelForge"});

    const auto* installers = find(suggestions, "installers.installedApps");
    ASSERT_NE(installers, nullptr);
    ASSERT_EQ(installers->items.size(), 1U);
    EXPECT_EQ(installers->items[0].note, "PixelForge is installed");
    // The installer already claimed is not offered again as an old installer.
    EXPECT_THAT(itemPaths(find(suggestions, "downloads.installers")),
                ElementsAre("Downloads/Tool.pkg", "Downloads/Unknown-1.0.dmg"));

    const auto* archives = find(suggestions, "archives.extracted");
    ASSERT_NE(archives, nullptr);
    EXPECT_EQ(archives->items[0].note, "Already extracted to \u201CPhotos\u201D");

    const auto* dormant = find(suggestions, "dev.dormantProjects");
    ASSERT_NE(dormant, nullptr);
    EXPECT_EQ(dormant->items[0].note, "Project \u201Csite\u201D last changed 100 days ago");
    EXPECT_EQ(dormant->subcategory, "Build folders");
}

// The tree's root is not the context's home, so rules tied to home places find nothing, while
// large files and node_modules are still found anywhere in the tree. The large-file suggestion has
// no subcategory. An empty home yields no suggestions at all.
TEST(RuleAnalyzerTest, WholeTreeTargetsStillSearchWhenHomeIsMissing) {
    const auto root = tree(
        "/home/other",
        {
            folder("Library", {folder("Caches", {folder("Big", {file("x", 100 * MB)})})}),
            folder("web", {file("package.json", 1), folder("node_modules", {file("m", 60 * MB)})}),
            file("disk.img", 2 * GB),
        });
    const auto suggestions = analyze(root, BuiltInRules::all(), {}, home);
    EXPECT_THAT(ids(suggestions), ElementsAre("files.large", "dev.nodeModules"));
    EXPECT_EQ(find(suggestions, "files.large")->subcategory, std::nullopt);

    EXPECT_THAT(analyzeBuiltIn(tree(home, {})), IsEmpty());
}

TEST(RuleAnalyzerTest, NothingInsideOrHoldingTheTrashIsProposed) {
    const auto old = daysBefore(fixedNow(), 400);
    const auto trashContent = [old] {
        return folder(
            "Trash",
            {folder("files", {file("disk.img", 2 * GB, old),
                              folder("web",
                                     {file("package.json", 1, old),
                                      folder("node_modules", {file("m", 60 * MB, old)}, old)},
                                     old)}),
             folder("info", {file("disk.img.trashinfo", 1, old)})});
    };
    struct TrashCase {
        std::optional<std::string> dataHome;
        std::vector<Entry> children;
    };
    const std::vector<TrashCase> cases{
        {std::nullopt, {folder(".local", {folder("share", {trashContent()})})}},
        {home + "/Data", {folder("Data", {trashContent()})}},
    };
    for (const auto& c : cases) {
        // Each case sets XDG_DATA_HOME through the override; nullopt stands for leaving it unset.
        testing::EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.dataHome);
        EXPECT_THAT(analyzeBuiltIn(tree(home, c.children)), IsEmpty());
        EXPECT_THAT(analyze(tree(home, c.children),
                            {rule("holders", CleanupRule::HomePaths{{"*", "*/share"}})}),
                    IsEmpty());
    }
}

TEST(RuleAnalyzerTest, ANodeTwoPlacesReachIsOneItem) {
    const auto root = tree(home, {folder("A", {folder("x", {file("f", 10)})})});
    const auto suggestions = analyze(root, {rule("twice", CleanupRule::HomePaths{{"A/*", "*/x"}})});
    EXPECT_THAT(itemPaths(find(suggestions, "twice")), ElementsAre("A/x"));
}

// Every place a rule names is one HomePlaces knows, so no analysis throws.
TEST(BuiltInRulesPlacesTest, EveryPlaceOfTheTableResolves) {
    // An empty tree is enough here, because resolving each rule's places is what would throw.
    EXPECT_NO_THROW(
        analyzeBuiltIn(tree(home, {}), AnalysisContext(HomePlaces(home), fixedNow(), {})));
}

// Each rule that has a Linux counterpart finds it, and still finds the place a
// Mac gives it. Downloads is localised, so the English name stands for a Mac's.
TEST(BuiltInRulesPlacesTest, RulesFindTheLinuxPlacesAndStillTheMacOnes) {
    // The rule id, the single item it must offer and the files placed for that case.
    struct Case {
        const char* rule;
        std::string item;
        std::vector<PlacedFile> files;
    };
    const std::vector<Case> cases{
        {"cache.yarn", ".cache/yarn", {{".cache/yarn/v6/blob", 60 * MB}}},
        {"cache.yarn", "Library/Caches/Yarn", {{"Library/Caches/Yarn/v6/blob", 60 * MB}}},
        {"cache.pip", ".cache/pip", {{".cache/pip/http/blob", 60 * MB}}},
        {"cache.pip", "Library/Caches/pip", {{"Library/Caches/pip/http/blob", 60 * MB}}},
        {"cache.user", ".cache/mozilla", {{".cache/mozilla/cache2/entry", 60 * MB}}},
        {"cache.user",
         "Library/Caches/com.apple.Safari",
         {{"Library/Caches/com.apple.Safari/Cache.db", 60 * MB}}},
        {"cache.user",
         ".var/app/org.mozilla.firefox/cache/mozilla",
         {{".var/app/org.mozilla.firefox/cache/mozilla/cache2/entry", 60 * MB}}},
        {"cache.user",
         "snap/chromium/common/.cache/chromium",
         {{"snap/chromium/common/.cache/chromium/Default/Cache/data", 60 * MB}}},
        {"cache.user",
         ".nvm/.cache/bin",
         {{".nvm/.cache/bin/node-v20.11.0-linux-x64/node-v20.11.0-linux-x64.tar.xz", 60 * MB},
          {".nvm/versions/node/v20.11.0/bin/node", 90 * MB}}},
        {"ai.huggingface", ".cache/huggingface", {{".cache/huggingface/hub/model", 60 * MB}}},
        {"archives.extracted",
         "Scaricati/photos.zip",
         {{"Scaricati/photos.zip", 20 * MB}, {"Scaricati/photos/a.jpg", 15 * MB}}},
        {"archives.extracted",
         "Downloads/photos.zip",
         {{"Downloads/photos.zip", 20 * MB}, {"Downloads/photos/a.jpg", 15 * MB}}},
        {"archives.extracted",
         "Desktop/photos.zip",
         {{"Desktop/photos.zip", 20 * MB}, {"Desktop/photos/a.jpg", 15 * MB}}},
        {"archives.extracted",
         "Documents/photos.zip",
         {{"Documents/photos.zip", 20 * MB}, {"Documents/photos/a.jpg", 15 * MB}}},
        {"downloads.installers",
         "Scaricati/tool_1.0_amd64.deb",
         {{"Scaricati/tool_1.0_amd64.deb", 20 * MB}}},
        {"downloads.installers",
         "Downloads/tool-1.0.x86_64.rpm",
         {{"Downloads/tool-1.0.x86_64.rpm", 20 * MB}}},
        {"downloads.installers", "Downloads/Tool.dmg", {{"Downloads/Tool.dmg", 20 * MB}}},
        {"messaging.appCaches",
         ".config/Slack/Service Worker/CacheStorage",
         {{".config/Slack/Service Worker/CacheStorage/blob", 60 * MB}}},
        {"messaging.appCaches",
         ".config/discord/Code Cache",
         {{".config/discord/Code Cache/js", 60 * MB}}},
        {"messaging.appCaches",
         ".config/Microsoft/Microsoft Teams/Cache",
         {{".config/Microsoft/Microsoft Teams/Cache/data", 60 * MB}}},
        {"messaging.appCaches",
         ".var/app/com.slack.Slack/config/Slack/Cache",
         {{".var/app/com.slack.Slack/config/Slack/Cache/data", 60 * MB}}},
        {"messaging.appCaches",
         "Library/Application Support/discord/Cache",
         {{"Library/Application Support/discord/Cache/data", 60 * MB}}},
        {"messaging.appCaches",
         "snap/slack/187/.config/Slack/Cache",
         {{"snap/slack/187/.config/Slack/Cache/data", 60 * MB}}},
        {"messaging.appCaches",
         "snap/discord/common/.config/discord/Code Cache",
         {{"snap/discord/common/.config/discord/Code Cache/js", 60 * MB}}},
        {"messaging.appCaches",
         ".var/app/com.discordapp.Discord/config/discord/Cache",
         {{".var/app/com.discordapp.Discord/config/discord/Cache/data", 60 * MB}}},
        {"messaging.telegramMedia",
         ".local/share/TelegramDesktop/tdata/user_data",
         {{".local/share/TelegramDesktop/tdata/user_data/media", 60 * MB}}},
        {"messaging.telegramMedia",
         ".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data",
         {{".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media", 60 * MB}}},
        {"messaging.telegramMedia",
         "snap/telegram-desktop/6240/.local/share/TelegramDesktop/tdata/user_data",
         {{"snap/telegram-desktop/6240/.local/share/TelegramDesktop/tdata/user_data/media",
           60 * MB}}},
        {"messaging.telegramMedia",
         "Library/Group Containers/6N38VWS5BX.ru.keepcoder.Telegram/stable/account-1/postbox/media",
         {{"Library/Group Containers/6N38VWS5BX.ru.keepcoder.Telegram/stable/account-1/postbox/"
           "media/photo",
           60 * MB}}},
        {"vm.docker",
         ".docker/desktop/vms/0/data/Docker.raw",
         {{".docker/desktop/vms/0/data/Docker.raw", 2 * GB}}},
        {"vm.docker",
         "Library/Containers/com.docker.docker/Data/vms/0/data/Docker.raw",
         {{"Library/Containers/com.docker.docker/Data/vms/0/data/Docker.raw", 2 * GB}}},
        {"vm.machines", "VirtualBox VMs/Ubuntu", {{"VirtualBox VMs/Ubuntu/Ubuntu.vdi", 2 * GB}}},
        {"vm.machines", "vmware/Windows 11", {{"vmware/Windows 11/disk.vmdk", 2 * GB}}},
        {"vm.machines",
         ".local/share/gnome-boxes/images/fedora",
         {{".local/share/gnome-boxes/images/fedora", 2 * GB}}},
        {"vm.machines",
         ".local/share/libvirt/images/debian.qcow2",
         {{".local/share/libvirt/images/debian.qcow2", 2 * GB}}},
        {"vm.machines",
         ".var/app/org.gnome.Boxes/data/gnome-boxes/images/fedora",
         {{".var/app/org.gnome.Boxes/data/gnome-boxes/images/fedora", 2 * GB}}},
        {"vm.machines", "Parallels/Windows.pvm", {{"Parallels/Windows.pvm/disk.hdd", 2 * GB}}},
        {"games.steam",
         ".local/share/Steam/steamapps/common/Portal",
         {{".local/share/Steam/steamapps/common/Portal/game.vpk", 600 * MB}}},
        {"games.steam",
         ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Portal",
         {{".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Portal/game.vpk",
           600 * MB}}},
        {"games.steam",
         ".steam/debian-installation/steamapps/common/Portal",
         {{".steam/debian-installation/steamapps/common/Portal/game.vpk", 600 * MB}}},
        {"games.steam",
         "snap/steam/common/.local/share/Steam/steamapps/common/Portal",
         {{"snap/steam/common/.local/share/Steam/steamapps/common/Portal/game.vpk", 600 * MB}}},
        {"games.steam",
         "Library/Application Support/Steam/steamapps/common/Portal",
         {{"Library/Application Support/Steam/steamapps/common/Portal/game.vpk", 600 * MB}}},
        {"media.oldScreenRecordings",
         "Videos/Screencasts/Screencast from 2025-05-01 10-00-00.webm",
         {{"Videos/Screencasts/Screencast from 2025-05-01 10-00-00.webm", 60 * MB}}},
        {"media.oldScreenRecordings",
         "Videos/Screencast from 2025-05-01 10-00-00.webm",
         {{"Videos/Screencast from 2025-05-01 10-00-00.webm", 60 * MB}}},
        {"media.oldScreenRecordings",
         "Movies/Screen Recording 2025-05-01.mov",
         {{"Movies/Screen Recording 2025-05-01.mov", 60 * MB}}},
    };
    HomePlaces places(home);
    // The download folder is moved to Scaricati through a user-dirs line, and Downloads is still
    // searched as the Mac folder.
    places.applyUserDirs("XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\n");
    const AnalysisContext context(places, fixedNow(), {});
    for (const auto& c : cases) {
        // homeHolding's default age of 40 days applies to every file.
        const auto suggestions = analyzeBuiltIn(homeHolding(c.files), context);
        const auto* found = find(suggestions, c.rule);
        ASSERT_NE(found, nullptr) << c.rule << " " << c.item;
        EXPECT_THAT(itemPaths(found), ElementsAre(c.item)) << c.rule;
        // The expected size is every placed file at or below the item. For the nvm case, only the
        // 60 MB archive under .nvm/.cache/bin counts, not the 90 MB binary beside it. Appending
        // "/" keeps a sibling that only shares a name prefix out of the sum.
        std::int64_t expectedBytes = 0;
        for (const auto& placed : c.files) {
            if (placed.path == c.item || placed.path.starts_with(c.item + "/")) {
                expectedBytes += placed.bytes;
            }
        }
        EXPECT_EQ(found->totalBytes(), expectedBytes) << c.item;
    }
}

// The app caches are the children of each cache folder that no other rule
// names: the tool caches before them and the Hugging Face cache after them
// keep their titles, wherever XDG_CACHE_HOME puts the cache folder.
TEST(BuiltInRulesPlacesTest, AppCachesLeaveTheFoldersOtherRulesName) {
    struct Case {
        std::optional<std::string> cacheHome;
        std::vector<PlacedFile> files;
        std::map<std::string, std::vector<std::string>> expected;
    };
    // With XDG_CACHE_HOME set to home/Cache, its children are app caches. The default
    // .cache/huggingface is still found beside the XDG one, which is why both appear under
    // ai.huggingface. With the cache home set to home itself, nothing is offered.
    const std::vector<Case> cases{
        {std::nullopt,
         {{".cache/yarn/blob", 60 * MB},
          {".cache/pip/blob", 60 * MB},
          {".cache/huggingface/blob", 60 * MB},
          {".cache/mozilla/blob", 60 * MB}},
         {{"cache.yarn", {".cache/yarn"}},
          {"cache.pip", {".cache/pip"}},
          {"cache.user", {".cache/mozilla"}},
          {"ai.huggingface", {".cache/huggingface"}}}},
        {home + "/Cache",
         {{"Cache/huggingface/blob", 60 * MB},
          {"Cache/mozilla/blob", 70 * MB},
          {".cache/huggingface/blob", 50 * MB}},
         {{"cache.user", {"Cache/mozilla"}},
          {"ai.huggingface", {".cache/huggingface", "Cache/huggingface"}}}},
        // The home folder's children are never app caches.
        {home, {{"Documents/thesis.pdf", 60 * MB}, {"Pictures/holiday.jpg", 60 * MB}}, {}},
    };
    for (const auto& c : cases) {
        // The lookup answers only XDG_CACHE_HOME, and only when the case sets it.
        const auto places = HomePlaces::read(home, [&c](const char* name) -> const char* {
            return std::string_view(name) == "XDG_CACHE_HOME" && c.cacheHome ? c.cacheHome->c_str()
                                                                             : nullptr;
        });
        std::map<std::string, std::vector<std::string>> found;
        for (const auto& suggestion :
             analyzeBuiltIn(homeHolding(c.files), AnalysisContext(places, fixedNow(), {}))) {
            auto paths = itemPaths(&suggestion);
            // Paths are sorted so the comparison ignores the size order the analyzer gives.
            std::sort(paths.begin(), paths.end());
            found[suggestion.id] = paths;
        }
        EXPECT_EQ(found, c.expected) << c.cacheHome.value_or("default");
    }
}

// Categories counts every byte that Suggestions files under a category in that
// category, and names the applications that own what lies in their Flatpak
// and Snap homes, not the folders holding those homes.
TEST(BuiltInRulesPlacesTest, CategoriesCountWhatSuggestionsFileOnAFlatpakAndSnapHome) {
    // Every file is 730 days old, so rules that depend on age apply too.
    const auto root = homeHolding(
        {
            {".var/app/org.mozilla.firefox/cache/mozilla/firefox/a1.default/cache2/entries/0A",
             300 * MB},
            {".var/app/org.mozilla.firefox/.mozilla/firefox/a1.default/places.sqlite", 20 * MB},
            {".var/app/com.slack.Slack/cache/fontconfig/a1-le64.cache-8", 2 * MB},
            {".var/app/com.slack.Slack/config/Slack/Cache/Cache_Data/data_1", 80 * MB},
            {".var/app/com.slack.Slack/config/Slack/IndexedDB/db", 5 * MB},
            {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media_cache/0",
             67 * MB},
            {".var/app/org.gnome.Boxes/data/gnome-boxes/images/fedora", 3 * GB},
            {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Portal/game.vpk",
             600 * MB},
            {"snap/firefox/common/.cache/mozilla/firefox/x9.default/cache2/entries/1C", 200 * MB},
            {"snap/firefox/common/.mozilla/firefox/x9.default/places.sqlite", 20 * MB},
            {"snap/firefox/4173/.cache/fontconfig/b2-le64.cache-8", 1 * MB},
            {"snap/spotify/common/.cache/spotify/Data/blob", 150 * MB},
            {"snap/spotify/83/.config/spotify/prefs", 1 * MB},
            {"snap/discord/common/.config/discord/Cache/Cache_Data/data_1", 70 * MB},
            {"snap/telegram-desktop/6240/.local/share/TelegramDesktop/tdata/user_data/media",
             80 * MB},
            {"snap/steam/common/.local/share/Steam/steamapps/common/Portal/game.vpk", 600 * MB},
            {".nvm/nvm.sh", 1 * MB},
            {".nvm/.cache/bin/node-v20.11.0-linux-x64/node-v20.11.0-linux-x64.tar.xz", 25 * MB},
            {".nvm/versions/node/v20.11.0/bin/node", 90 * MB},
            {".cache/thumbnails/large/0a1b.png", 60 * MB},
            {"Downloads/Krita-5.2.2-x86_64.AppImage", 121 * MB},
            {"Downloads/tool_1.0_amd64.deb", 20 * MB},
        },
        730);
    const AnalysisContext context(HomePlaces(home), fixedNow(), {});
    const auto suggestions = analyzeBuiltIn(root, context);
    // IsSupersetOf allows rules beyond these six to produce suggestions as well.
    EXPECT_THAT(ids(suggestions), ::testing::IsSupersetOf({"cache.user", "messaging.appCaches",
                                                           "messaging.telegramMedia", "vm.machines",
                                                           "games.steam", "downloads.installers"}));
    const auto breakdown =
        StorageBreakdown::compute(root, FileClassifier(context.places), 100, 100);

    for (const auto& total : breakdown.kinds()) {
        std::int64_t listed = 0;
        for (const auto& counted : total.largest) {
            listed += counted.bytes;
        }
        // ASSERT stops the test if a kind's largest list is cut short, since the overlap check
        // below walks only those lists.
        ASSERT_EQ(listed, total.bytes) << "every item of " << rawValue(total.kind) << " is listed";
        for (const auto& owner : total.owners) {
            // Owners are applications, never the folders holding their Flatpak, Snap or nvm homes.
            EXPECT_THAT(owner.name, ::testing::Not(::testing::AnyOf("snap", ".var", ".nvm")));
        }
    }
    // Each byte is counted once, so a counted item that overlaps a suggested
    // one must agree with it for every suggested byte to be in its category.
    for (const auto& suggestion : suggestions) {
        for (const auto& item : suggestion.items) {
            for (const auto& total : breakdown.kinds()) {
                for (const auto& counted : total.largest) {
                    // A counted item overlaps a suggested one when the paths are equal or either
                    // lies inside the other.
                    if (counted.path == item.path || paths::isInside(counted.path, item.path) ||
                        paths::isInside(item.path, counted.path)) {
                        EXPECT_EQ(category(total.kind), suggestion.category)
                            << item.path << " is counted as " << rawValue(total.kind) << " at "
                            << counted.path;
                    }
                }
            }
        }
    }
    // All cache bytes fall under one kind. Its owners come largest first. The first has 300 + 200
    // + 1 = 501 MB from its two homes, including the revision folder's cache. It is followed by
    // 150, 60 and 25 MB, and last comes 2 MB, the config cache of 80 MB being counted elsewhere.
    const auto caches = breakdown.kinds(StorageCategory::caches);
    ASSERT_EQ(caches.size(), 1U);
    std::vector<std::string> cacheOwners;
    for (const auto& owner : caches.front().owners) {
        cacheOwners.push_back(owner.name);
    }
    EXPECT_THAT(cacheOwners, ElementsAre("firefox", "Spotify", "thumbnails", "nvm", "Slack"));
}

// Tandor's own cache and the packages of installed Node tools are never
// proposed, by any rule, beside a cache and a project that are.
TEST(BuiltInRulesPlacesTest, TandorsCacheAndInstalledToolsPackagesAreNeverProposed) {
    // Each set places an installed tool's package.json beside its node_modules, and one project
    // that should be the only thing offered.
    const auto toolPackages = [](const std::string& packages) {
        return std::vector<PlacedFile>{{packages + "/npm/package.json", 1},
                                       {packages + "/npm/node_modules/semver/index.js", 60 * MB},
                                       {"code/web/package.json", 1},
                                       {"code/web/node_modules/lib/index.js", 60 * MB}};
    };
    const std::map<std::string, std::vector<std::string>> projectOnly{
        {"dev.dormantProjects", {"code/web/node_modules"}}};
    struct Case {
        std::optional<std::string> cacheHome;
        std::vector<PlacedFile> files;
        std::map<std::string, std::vector<std::string>> expected;
    };
    // The program's own cache is not offered, under the default cache folder or under
    // XDG_CACHE_HOME, while the cache beside it is.
    const std::vector<Case> cases{
        {std::nullopt,
         {{".cache/Tandor/Tandor/qmlcache/Main.qmlc", 60 * MB}, {".cache/mozilla/blob", 60 * MB}},
         {{"cache.user", {".cache/mozilla"}}}},
        {home + "/Cache",
         {{"Cache/Tandor/Tandor/qmlcache/Main.qmlc", 60 * MB}, {"Cache/mozilla/blob", 60 * MB}},
         {{"cache.user", {"Cache/mozilla"}}}},
        {std::nullopt, toolPackages(".nvm/versions/node/v20.11.0/lib/node_modules"), projectOnly},
        {std::nullopt, toolPackages(".local/lib/node_modules"), projectOnly},
        {std::nullopt, toolPackages(".npm-global/lib/node_modules"), projectOnly},
        {std::nullopt, toolPackages(".volta/tools/image/node/20.11.0/lib/node_modules"),
         projectOnly},
        {std::nullopt,
         toolPackages(".local/share/fnm/node-versions/v20.11.0/installation/lib/"
                      "node_modules"),
         projectOnly},
        // pnpm's global folder is itself laid out as a project.
        {std::nullopt,
         {{".local/share/pnpm/global/5/package.json", 1},
          {".local/share/pnpm/global/5/node_modules/typescript/lib/tsc.js", 60 * MB},
          {"code/web/package.json", 1},
          {"code/web/node_modules/lib/index.js", 60 * MB}},
         projectOnly},
    };
    for (const auto& c : cases) {
        const auto places = HomePlaces::read(home, [&c](const char* name) -> const char* {
            return std::string_view(name) == "XDG_CACHE_HOME" && c.cacheHome ? c.cacheHome->c_str()
                                                                             : nullptr;
        });
        const auto suggestions =
            analyzeBuiltIn(homeHolding(c.files, 400), AnalysisContext(places, fixedNow(), {}));
        EXPECT_EQ(itemsByRule(suggestions), c.expected) << c.files.front().path;
    }
}

// A CMake build folder (it holds CMakeCache.txt, whatever its name) and a
// Gradle project's build folder are build output like Rust's target folder.
TEST(BuiltInRulesPlacesTest, CMakeAndGradleBuildFoldersOfADormantProjectAreProposed) {
    struct Case {
        std::vector<PlacedFile> files;
        std::vector<std::string> expected;
    };
    // Cases give the CMake build folder with CMakeLists.txt beside it, then a differently named
    // one beside .git, then Gradle builds marked by either build script.
    const std::vector<Case> cases{
        {{{"code/engine/CMakeLists.txt", 1},
          {"code/engine/src/main.cpp", 1},
          {"code/engine/build/CMakeCache.txt", 1},
          {"code/engine/build/bin/engine", 60 * MB}},
         {"code/engine/build"}},
        {{{"code/engine/.git/HEAD", 1},
          {"code/engine/README.md", 1},
          {"code/engine/cmake-build-debug/CMakeCache.txt", 1},
          {"code/engine/cmake-build-debug/engine", 60 * MB}},
         {"code/engine/cmake-build-debug"}},
        {{{"code/app/build.gradle.kts", 1}, {"code/app/build/libs/app.jar", 60 * MB}},
         {"code/app/build"}},
        {{{"code/app/build.gradle", 1}, {"code/app/build/libs/app.jar", 60 * MB}},
         {"code/app/build"}},
        // A build made inside the sources is the project itself.
        {{{"code/.git/HEAD", 1},
          {"code/README.md", 1},
          {"code/engine/CMakeLists.txt", 1},
          {"code/engine/CMakeCache.txt", 1},
          {"code/engine/engine.cpp", 60 * MB}},
         {}},
        // A folder named build without either is the project's own.
        {{{"code/site/CMakeLists.txt", 1}, {"code/site/build/video.bin", 60 * MB}}, {}},
        {{{"code/site/settings.gradle", 1},
          {"code/site/package.json", 1},
          {"code/site/build/video.bin", 60 * MB}},
         {}},
    };
    for (const auto& c : cases) {
        // At 100 days old, these projects count as dormant.
        const auto suggestions = analyzeBuiltIn(homeHolding(c.files, 100));
        EXPECT_EQ(itemPaths(find(suggestions, "dev.dormantProjects")), c.expected)
            << c.files.back().path;
    }
}

// A .deb named after a package dpkg lists as installed is an installer of an
// app you have; found once even where the Downloads folder is the Desktop.
TEST(BuiltInRulesPlacesTest, DebOfAnInstalledPackageIsAnInstallerOfAnAppYouHave) {
    const TemporaryFolder fixture;
    // A dpkg status file in which only bash is installed; gone has its status deinstall, and fresh
    // is not listed at all.
    writeFile(fixture / "status",
              "Package: bash\nStatus: install ok installed\n\n"
              "Package: gone\nStatus: deinstall ok config-files\n");
    HomePlaces places(home);
    // The download folder becomes Desktop, yet each deb still appears once, and Downloads is still
    // searched.
    places.applyUserDirs("XDG_DOWNLOAD_DIR=\"$HOME/Desktop\"\n");
    const auto root = tree(home, {
                                     folder("Desktop", {file("bash_9.9.9-1_amd64.deb", 12 * MB),
                                                        file("gone_1.0_amd64.deb", 12 * MB),
                                                        file("fresh_1.0_all.deb", 12 * MB)}),
                                     folder("Downloads", {file("bash_9.9.9-1_arm64.deb", 12 * MB)}),
                                 });
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"status", {"Desktop/bash_9.9.9-1_amd64.deb", "Downloads/bash_9.9.9-1_arm64.deb"}},
        {"missing", {}},
    };
    // For "missing", no file exists in the fixture, so no package counts as installed and no
    // suggestion appears.
    for (const auto& [status, expected] : cases) {
        const auto suggestions = analyzeBuiltIn(
            root,
            AnalysisContext(places, fixedNow(), {}, InstalledPackages::read(fixture / status)));
        const auto* installers = find(suggestions, "installers.installedApps");
        EXPECT_EQ(itemPaths(installers), expected) << status;
        if (installers != nullptr) {
            for (const auto& item : installers->items) {
                EXPECT_EQ(item.note, "bash is installed");
            }
        }
    }
}

// An AppImage is the application itself: one waiting in Downloads goes only
// as the installer of another copy installed elsewhere, however old it is.
TEST(BuiltInRulesPlacesTest, AnAppImageInDownloadsGoesOnlyWhereAnotherCopyIsInstalled) {
    // A copy's home-relative path, the application it is, and whether a desktop entry starts it.
    struct Copy {
        std::string path;
        std::string name;
        bool startedByDesktopEntry = false;
    };
    struct Case {
        const char* name;
        std::vector<Copy> copies;
        std::vector<std::string> expected;
    };
    const Copy downloaded{"Downloads/Obsidian-1.4.16.AppImage", "Obsidian"};
    // The downloaded copy is offered only when another copy of the same application is installed
    // outside Downloads, whether in Applications or started from the Desktop by a desktop entry.
    // It stays when it is alone, beside another application, beside a second copy in Downloads, or
    // when it is itself the copy its entry starts.
    const std::vector<Case> cases{
        {"alone", {downloaded}, {}},
        {"a newer copy in Applications",
         {downloaded, {"Applications/Obsidian-1.5.3.AppImage", "Obsidian"}},
         {downloaded.path}},
        {"another application in Applications",
         {downloaded, {"Applications/Krita-5.2.2-x86_64.AppImage", "Krita"}},
         {}},
        {"two copies waiting in Downloads",
         {downloaded, {"Downloads/Obsidian-1.5.3.AppImage", "Obsidian"}},
         {}},
        {"a copy that a desktop entry starts, on the Desktop",
         {downloaded, {"Desktop/Obsidian.AppImage", "Obsidian", true}},
         {downloaded.path}},
        {"the downloaded copy is the one its desktop entry starts",
         {{downloaded.path, "Obsidian", true},
          {"Applications/Obsidian-1.5.3.AppImage", "Obsidian"}},
         {}},
    };
    for (const auto& c : cases) {
        std::vector<PlacedFile> files;
        // The context is built from the home path, then filled: each copy is named as installed
        // and listed as an AppImage by its absolute path.
        AnalysisContext context(home, fixedNow(), {});
        for (const auto& copy : c.copies) {
            files.push_back({copy.path, 121 * MB});
            context.installedApps.push_back(copy.name);
            context.installedAppImages.push_back(
                {home + "/" + copy.path, copy.name, copy.startedByDesktopEntry});
        }
        const auto suggestions =
            RuleAnalyzer(BuiltInRules::all()).analyze(homeHolding(files, 400), context);
        const auto* installers = find(suggestions, "installers.installedApps");
        EXPECT_EQ(itemPaths(installers), c.expected) << c.name;
        if (installers != nullptr) {
            EXPECT_EQ(installers->items.front().note, "Obsidian is installed") << c.name;
        }
        // Even at 400 days old, an AppImage is never an old installer.
        EXPECT_EQ(find(suggestions, "downloads.installers"), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace tandor
