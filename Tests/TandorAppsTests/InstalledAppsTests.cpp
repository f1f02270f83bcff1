// Listing applications in folders built by the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BundleFixtures.hpp"
#include "TandorApps/InstalledApps.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::makeApp;
using testing::writeText;

// Places holding only application folders: the next two members are empty, the fourth null and the
// trash folder empty.
InstalledApps::Places in(std::vector<std::string> folders) {
    return {std::move(folders), {}, {}, nullptr, {}};
}

// Paths in the listed order, so ElementsAre checks the sort as well as the membership.
std::vector<std::string> pathsOf(const std::vector<AppBundle>& apps) {
    std::vector<std::string> paths;
    for (const auto& app : apps) {
        paths.push_back(app.path);
    }
    return paths;
}

TEST(InstalledApps, FindsBundlesOneFolderLevelDownSortedByName) {
    testing::TemporaryFolder system;
    testing::TemporaryFolder user;
    // makeApp takes the bundle path, identifier and name. The sort below uses the name, not the
    // folder name.
    makeApp(system / "Zeta.app", "x.zeta", "zeta");
    makeApp(system / "alpha.app", "x.alpha", "Alpha");
    makeApp(system / "Utilities/beta.app", "x.beta", "beta");
    // "Foo.APP" is not taken as a bundle, so the .app inside it is found as one level down.
    makeApp(system / "Foo.APP/Inner.app", "x.inner", "Inner");
    // Two levels down is too deep, so Deep.app is not found.
    makeApp(system / "Deep/Level/Deep.app", "x.deep", "Deep");
    // Broken.app is not listed, and Nested.app inside it is not found.
    makeApp(system / "Broken.app/Nested.app", "x.nested", "Nested");
    makeApp(system / ".Hidden.app", "x.hidden", "Hidden");
    writeText(system / "README", "not an application");
    makeApp(user / "Alpha.app", "x.alpha", "alpha");

    // A missing folder in the list is skipped and the other folders are still listed.
    const auto apps = InstalledApps::list(in({system.path(), system / "missing", user.path()}));
    // Names compare without case. "alpha" from system and "Alpha" from user tie, and the system
    // one comes first as its folder came first in the list. The hidden bundle is listed too.
    EXPECT_THAT(pathsOf(apps), ElementsAre(system / "alpha.app", user / "Alpha.app",
                                           system / "Utilities/beta.app", system / ".Hidden.app",
                                           system / "Foo.APP/Inner.app", system / "Zeta.app"));
}

TEST(InstalledApps, UsesTheGivenNameOrder) {
    testing::TemporaryFolder folder;
    makeApp(folder / "A.app", "x.a", "Apple");
    makeApp(folder / "B.app", "x.b", "Banana");
    const auto apps = InstalledApps::list(
        in({folder.path()}), [](const std::string& a, const std::string& b) { return a > b; });
    EXPECT_THAT(pathsOf(apps), ElementsAre(folder / "B.app", folder / "A.app"));
}

TEST(InstalledApps, DefaultOrderIgnoresCaseAndNormalisation) {
    EXPECT_TRUE(InstalledApps::defaultNameOrder("alpha", "Beta"));
    // "ALPHA" and "alpha" are equal, so neither is before the other.
    EXPECT_FALSE(InstalledApps::defaultNameOrder("ALPHA", "alpha"));
    // A precomposed É and E followed by a combining accent compare equal both ways.
    EXPECT_FALSE(InstalledApps::defaultNameOrder("\u00c9cole", "E\u0301cole"));
    EXPECT_FALSE(InstalledApps::defaultNameOrder("E\u0301cole", "\u00c9cole"));
}

TEST(InstalledApps, NothingToListGivesAnEmptyList) {
    EXPECT_TRUE(InstalledApps::list(in({})).empty());
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(InstalledApps::list(in({"/nonexistent/Applications"})).empty());
    // Default places for a home: the system /Applications comes first, then four folders in the
    // home.
    const auto places = InstalledApps::defaultPlaces(HomePlaces("/home/ann"));
    EXPECT_THAT(places.folders,
                ElementsAre("/Applications", "/home/ann/Applications", "/home/ann/.local/bin",
                            "/home/ann/bin", "/home/ann/AppImages"));
    EXPECT_EQ(places.desktopEntryFolder, "/home/ann/.local/share/applications");
    EXPECT_EQ(places.trashFolder, "/home/ann/.local/share/Trash");
}

}  // namespace
}  // namespace tandor
