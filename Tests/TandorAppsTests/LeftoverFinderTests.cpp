// Matching Library entries on a fixture home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "BundleFixtures.hpp"
#include "TandorApps/LeftoverFinder.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::allocatedBytes;
using testing::writeText;
using Match = Leftover::Match;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Version, App Store flag, icon and desktop entry are empty. Only the path, identifier
// "com.example.Editor" and name "Editor" can drive matches.
const AppBundle editor{
    "/Applications/Editor.app", "com.example.Editor", "Editor", std::nullopt, false, std::nullopt,
    AppBundle::Kind::bundle,    std::nullopt};

class LeftoverFinderTest : public ::testing::Test {
  protected:
    std::string library(const std::string& relative) const {
        // Path under the fixture home's Library folder.
        return home_ / ("Library/" + relative);
    }
    void entry(const std::string& relative, std::size_t bytes = 0) const {
        // Writes `bytes` copies of 'x', so the file's size is known.
        writeText(library(relative), std::string(bytes, 'x'));
    }
    std::vector<Leftover> leftovers(const AppBundle& app) const {
        // The home is given with a trailing "/". The expected paths from library() have none, and
        // comparisons below require the two to match.
        return LeftoverFinder(home_.path() + "/").leftovers(app);
    }

    // A fixture home kept for the whole test; each test starts with its own.
    testing::FixtureHome home_;
};

TEST_F(LeftoverFinderTest, MatchesByIdentifierEverywhereAndByNameInThreePlaces) {
    struct Case {
        std::string entry;
        Match match;
        SafetyLevel safety;
        std::string location;
    };
    // Identifier matches ignore case ("com.example.editor") and allow a team prefix in Group
    // Containers, a host part under ByHost and extra parts in LaunchAgents. A cache matched by
    // identifier is regenerable, one matched by name needs review. Each location has its own
    // label.
    const std::vector<Case> cases{
        {"Containers/com.example.editor", Match::bundleID, SafetyLevel::needsReview, "Containers"},
        {"Preferences/com.example.Editor.plist", Match::bundleID, SafetyLevel::needsReview,
         "Preferences"},
        {"Preferences/ByHost/com.example.Editor.1234.plist", Match::bundleID,
         SafetyLevel::needsReview, "Preferences"},
        {"Group Containers/TEAM123.com.example.Editor", Match::bundleID, SafetyLevel::needsReview,
         "Group Containers"},
        {"Caches/com.example.Editor", Match::bundleID, SafetyLevel::regenerable, "Caches"},
        {"LaunchAgents/com.example.Editor.helper.plist", Match::bundleID, SafetyLevel::needsReview,
         "Login items"},
        {"Saved Application State/com.example.Editor.savedState", Match::bundleID,
         SafetyLevel::regenerable, "Saved window state"},
        {"WebKit/com.example.Editor", Match::bundleID, SafetyLevel::regenerable, "Web storage"},
        {"Application Support/EDITOR", Match::name, SafetyLevel::needsReview,
         "Application Support"},
        {"Caches/editor", Match::name, SafetyLevel::needsReview, "Caches"},
        {"Logs/Editor", Match::name, SafetyLevel::needsReview, "Logs"},
    };
    // Each stranger comes close to a match and must not be found. "EditorPro" only starts with the
    // name. A team prefix counts only in Group Containers. Containers and Cookies are not searched
    // by name. "editor.old" has an extra part. "com.example" is only a prefix of the identifier.
    const std::vector<std::string> strangers{
        "Containers/com.example.EditorPro",
        "Caches/TEAM123.com.example.Editor",
        "Containers/Editor",
        "Cookies/editor",
        "Caches/editor.old",
        "Caches/com.example",
    };
    for (const auto& testCase : cases) {
        // Writing a file inside makes each entry a folder.
        entry(testCase.entry + "/content");
    }
    for (const auto& stranger : strangers) {
        entry(stranger + "/content");
    }

    const auto found = leftovers(editor);
    for (const auto& testCase : cases) {
        const auto path = library(testCase.entry);
        const auto leftover = std::find_if(found.begin(), found.end(),
                                           [&](const Leftover& item) { return item.path == path; });
        ASSERT_NE(leftover, found.end()) << path;
        EXPECT_EQ(leftover->match, testCase.match) << path;
        EXPECT_EQ(leftover->safety, testCase.safety) << path;
        EXPECT_EQ(leftover->location, testCase.location) << path;
    }
    // Every expected case was found above, so an equal count leaves no room for a stranger.
    EXPECT_EQ(found.size(), cases.size()) << "none of the strangers";
}

TEST_F(LeftoverFinderTest, CarriesTheLocationsReasonAndMeasuredSize) {
    // 20'000 bytes of cache against 10 bytes of ByHost settings put the cache first when sorted by
    // size.
    entry("Caches/com.example.Editor", 20'000);
    entry("Preferences/ByHost/com.example.Editor.A.plist", 10);
    const auto found = leftovers(editor);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (Leftover{library("Caches/com.example.Editor"),
                                  allocatedBytes(library("Caches/com.example.Editor")), "Caches",
                                  Match::bundleID, SafetyLevel::regenerable,
                                  "Temporary data. Not needed without the app."}));
    EXPECT_EQ(found[1].reason,
              "The app's settings for this Mac. Only needed if you install it again.");
}

TEST_F(LeftoverFinderTest, LargestFirstAndEqualSizesInTableOrder) {
    // The cache and container entries both have zero bytes, so only the finder's own table order
    // can separate them.
    entry("Caches/com.example.Editor", 0);
    entry("Containers/com.example.Editor", 0);
    entry("Logs/com.example.Editor.log", 50'000);
    const auto found = leftovers(editor);
    std::vector<std::string> paths;
    for (const auto& leftover : found) {
        paths.push_back(leftover.path);
    }
    // The 50'000-byte log comes first. The two empty entries follow with Containers before Caches,
    // the order of the table and not of the names.
    EXPECT_THAT(paths, ElementsAre(library("Logs/com.example.Editor.log"),
                                   library("Containers/com.example.Editor"),
                                   library("Caches/com.example.Editor")));
}

TEST_F(LeftoverFinderTest, ShortNamesAndMissingFoldersFindNothing) {
    // With no Library folder at all, the finder returns an empty list instead of failing.
    EXPECT_THAT(leftovers(editor), IsEmpty()) << "no Library at all";
    entry("Caches/git/x");
    entry("Application Support/Git/x");
    const AppBundle git{
        "/Applications/Git.app", "org.example.git", "Git", std::nullopt, false, std::nullopt,
        AppBundle::Kind::bundle, std::nullopt};
    // A name as short as "Git" is not matched by name, so the matching folders in Caches and
    // Application Support are not reported.
    EXPECT_THAT(leftovers(git), IsEmpty());
}

// A home whose cache folder lies inside its data folder, searched for an
// AppImage with and without a desktop entry of its own.
class PlatformLeftovers : public ::testing::Test {
  protected:
    LeftoverFinder finder() const {
        // Only XDG_CACHE_HOME is set, to a folder inside .local/share, and every other variable
        // reads as unset.
        return LeftoverFinder(HomePlaces::read(home.path(), [this](const char* name) {
            return std::string_view(name) == "XDG_CACHE_HOME" ? cache.c_str() : nullptr;
        }));
    }

    std::vector<std::pair<std::string, Match>> found(const AppBundle& app) const {
        std::vector<std::pair<std::string, Match>> matches;
        for (const auto& leftover : finder().leftovers(app)) {
            matches.emplace_back(leftover.path, leftover.match);
        }
        // Sorted by path, so comparisons do not depend on the finder's size order.
        std::sort(matches.begin(), matches.end());
        return matches;
    }

    static AppBundle appImage(std::string name, std::optional<std::string> entryID) {
        // Without a desktop entry the identifier falls back to the name, and the app has no entry
        // path.
        auto id = entryID.value_or(name);
        return {"/opt/" + name + ".AppImage",
                std::move(id),
                std::move(name),
                std::nullopt,
                false,
                std::nullopt,
                AppBundle::Kind::appImage,
                entryID ? std::optional("/x/" + *entryID + ".desktop") : std::nullopt};
    }

    const testing::TemporaryFolder home;
    const std::string cache = home / ".local/share/cache";
};

TEST_F(PlatformLeftovers, MatchInTheBaseFoldersSandboxesAndMenuEntries) {
    struct Case {
        std::string entry;
        Match match;
        SafetyLevel safety;
        std::string location;
    };
    // Identifier matches ignore case in the cache. The cache is found where XDG_CACHE_HOME points,
    // and its matches are regenerable while the other places need review. Configuration and app
    // data are also matched by name.
    const std::vector<Case> cases{
        {".config/org.example.Editor", Match::bundleID, SafetyLevel::needsReview, "Configuration"},
        {".config/editor", Match::name, SafetyLevel::needsReview, "Configuration"},
        {".local/share/Editor", Match::name, SafetyLevel::needsReview, "App data"},
        {".local/share/cache/org.example.editor", Match::bundleID, SafetyLevel::regenerable,
         "Caches"},
        {".local/state/org.example.Editor.log", Match::bundleID, SafetyLevel::needsReview, "State"},
        {".var/app/org.example.Editor", Match::bundleID, SafetyLevel::needsReview,
         "Flatpak sandbox"},
        {".local/share/applications/org.example.Editor.desktop", Match::bundleID,
         SafetyLevel::needsReview, "Menu entry"},
    };
    for (const auto& testCase : cases) {
        writeText(home / testCase.entry, "x");
    }
    // Sandboxes and menu entries match only by identifier. "EditorPro" only starts with the
    // identifier. .cache is not searched because the cache variable points elsewhere.
    for (const char* stranger : {".var/app/Editor", ".local/share/applications/editor.desktop",
                                 ".config/org.example.EditorPro", ".cache/org.example.Editor"}) {
        writeText(home / stranger, "x");
    }

    const auto leftovers = finder().leftovers(appImage("Editor", "org.example.Editor"));
    // The count equal to the cases shows no stranger was found.
    ASSERT_EQ(leftovers.size(), cases.size());
    for (const auto& testCase : cases) {
        const auto leftover =
            std::find_if(leftovers.begin(), leftovers.end(),
                         [&](const Leftover& item) { return item.path == home / testCase.entry; });
        ASSERT_NE(leftover, leftovers.end()) << testCase.entry;
        EXPECT_EQ(leftover->match, testCase.match) << testCase.entry;
        EXPECT_EQ(leftover->safety, testCase.safety) << testCase.entry;
        EXPECT_EQ(leftover->location, testCase.location) << testCase.entry;
    }

    // Named after its file only, it has no identifier to carry.
    EXPECT_THAT(found(appImage("Editor", std::nullopt)),
                ElementsAre(std::pair(home / ".config/editor", Match::name),
                            std::pair(home / ".local/share/Editor", Match::name)));
}

// A settings file named after the app lies beside its configuration folder,
// where only the folder was found ("kritarc" beside "krita").
TEST_F(PlatformLeftovers, ASettingsFileNamedAfterTheAppIsAConfigurationLeftover) {
    // Accepted: the folder itself, then "rc", ".conf" and ".ini" settings files in .config with
    // any case. Not accepted: an extra word before "rc", a suffix after it, or a prefix. Only
    // .config is searched for these files, not app data or the cache.
    for (const char* entry :
         {".config/editor", ".config/editorrc", ".config/Editor.conf", ".config/editor.ini",
          ".config/editorsessionsrc", ".config/editorrc.old", ".config/myeditorrc",
          ".local/share/editorrc", ".local/share/cache/editor.conf"}) {
        writeText(home / entry, "x");
    }
    const auto leftovers = finder().leftovers(appImage("Editor", "org.example.Editor"));
    std::set<std::string> configuration;
    for (const auto& leftover : leftovers) {
        EXPECT_EQ(leftover.location, "Configuration") << leftover.path;
        EXPECT_EQ(leftover.match, Match::name) << leftover.path;
        EXPECT_EQ(leftover.safety, SafetyLevel::needsReview) << leftover.path;
        configuration.insert(leftover.path);
    }
    // Set comparison, so the order of the leftovers does not matter.
    EXPECT_EQ(configuration,
              (std::set<std::string>{home / ".config/editor", home / ".config/editorrc",
                                     home / ".config/Editor.conf", home / ".config/editor.ini"}));
}

TEST_F(PlatformLeftovers, NeverABaseFolderTheTrashOrTandorsOwn) {
    // Each name below is a base folder or Tandor's own folder. Apps named after them must find
    // nothing, even though the folders hold files.
    for (const char* folder : {".local/share/Tandor/history.json", ".config/Tandor/Tandor.conf",
                               ".local/share/Trash/files/x", ".local/share/cache/x",
                               ".local/share/applications/x", ".local/share/cache/Tandor/x"}) {
        writeText(home / folder, "x");
    }
    // Tried with and without an identifier, so neither a name match nor an identifier match may
    // report these folders.
    for (const char* name : {"Tandor", "Trash", "cache", "applications"}) {
        EXPECT_THAT(found(appImage(name, std::nullopt)), IsEmpty()) << name;
        EXPECT_THAT(found(appImage(name, name)), IsEmpty()) << name;
    }
}

}  // namespace
}  // namespace tandor
