/*
 * Tests of DuplicateSearch. The static search runs the identical-file finder and then the
 * similar-photo finder, handing the photo finder the extra copies to leave out, and turns their
 * progress into lines and their reports into footnotes. An instance counts generations from
 * start(): only the latest generation's progress, publish, stop or failure changes the phase or
 * the results. Published results belong to the tree object given; keep and keepPhoto record the
 * user's choice, which follow and later publishes hold while that copy is still found, and follow
 * drops what moved, picks keepers afresh and shows again what came back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DuplicateFixtures.hpp"
#include "Duplicates/DuplicateSearch.hpp"
#include "TandorDuplicates/CancellationError.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::folderNode;
using ::testing::IsEmpty;
using testing::pathsOf;
using Phase = DuplicateSearch::Phase;

// A date 24 hours times number in; every grouped file gets day 1 and every photo day 2, so age
// tells none of them apart.
Date day(int number) {
    return Date(std::chrono::hours(24 * number));
}

// A group whose keeper is the first path given.
DuplicateGroup group(const std::string& id, const std::vector<std::string>& paths) {
    std::vector<DuplicateFile> files;
    for (const auto& path : paths) {
        files.push_back({path, 2'000'000, day(1), std::nullopt});
    }
    return DuplicateGroup::restored(id, 2'000'000, files, paths.front(), "Keeps the oldest copy");
}

// Only the width differs between photos; height is 100.
SimilarPhoto photo(const std::string& path, std::int64_t width) {
    return {path, 200'000, day(2), width, 100, std::nullopt};
}

// For photo groups, beside the file groups' pathsOf from the test support.
std::vector<std::string> pathsOf(const SimilarPhotoGroup& group) {
    std::vector<std::string> paths;
    for (const auto& photo : group.photos()) {
        paths.push_back(photo.path);
    }
    return paths;
}

// Wraps groups in reports whose other counts and lists are empty or zero.
DuplicateSearch::Outcome outcome(std::vector<DuplicateGroup> groups,
                                 std::vector<SimilarPhotoGroup> photoGroups = {}) {
    return {DuplicateReport(std::move(groups), {}, 0, 0, {}, 0),
            SimilarPhotoReport{std::move(photoGroups), 0, {}}};
}

class DuplicateSearchTest : public ::testing::Test {
  protected:
    DuplicateSearchTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    // The tree object that publish ties results to.
    FileNodePtr root = folderNode("/home/user");
    DuplicateSearch search;
};

// A file neither finder could read is told once, as a file; a photo that only
// the photo finder failed on is told apart, as the identical search may have
// read it whole.
TEST_F(DuplicateSearchTest, RunsBothFindersWithTheExtraCopiesLeftOutOfThePhotos) {
    std::set<std::string> excluded;
    std::vector<QString> lines;
    // Stub finders: the identical one reports a group of three kept at /a/keep.jpg, one clone
    // group and /x and /y unread; the photo one reports /z and /y unopened.
    const DuplicateFinders finders{
        [](FileNode&, const HomePlaces&, const DuplicateFinder::Progress& progress,
           std::stop_token) {
            progress(DuplicateFinder::Stage::hashing, 1, 2);
            auto clones = group("c", {"/c/1", "/c/2"});
            return DuplicateReport({group("g", {"/a/keep.jpg", "/b/copy.jpg", "/c/copy 2.jpg"})},
                                   {clones}, 3, 0, {"/x", "/y"}, 0);
        },
        [&](FileNode&, const HomePlaces&, const std::set<std::string>& excluding,
            const SimilarPhotoFinder::Progress& progress, std::stop_token) {
            excluded = excluding;
            progress(3, 7);
            return SimilarPhotoReport{{}, 0, {"/z", "/y"}};
        },
    };
    const auto found =
        DuplicateSearch::search(finders, HomePlaces("/home/user"), *root,
                                [&](const QString& line) { lines.push_back(line); }, {});

    // The photo finder is handed the group's extra copies, not its kept one.
    EXPECT_EQ(excluded, (std::set<std::string>{"/b/copy.jpg", "/c/copy 2.jpg"}));
    // One line per progress call, with its stage's wording.
    EXPECT_THAT(lines, ElementsAre("Comparing whole files… 1 of 2",
                                   "Looking at photos with image fingerprints… 3 of 7"));
    // /y, unread by both, is named once among the files; only /z is left for the photos. The last
    // note on what is not compared ends every list.
    EXPECT_THAT(DuplicateSearch::footnotes(found.duplicates, found.photos),
                ElementsAre("1 more group is a copy-on-write clone: it already shares its "
                            "space, so there is nothing to gain.",
                            "2 files could not be read.", "/x", "/y",
                            "1 photo could not be opened as a picture.", "/z",
                            "Files under 1 MB, app data in hidden folders such as .config and "
                            ".cache, node_modules folders and photo libraries are not compared."));
}

// The files that could not be read are named, home as "~", where the note
// gave only their number; past the first ten, how many more.
TEST_F(DuplicateSearchTest, NamesTheFilesThatCouldNotBeRead) {
    const testing::FixtureHome home;
    std::vector<std::string> unreadable;
    // Twelve paths, locked112 first, down to locked101.
    for (int index = 12; index > 0; --index) {
        unreadable.push_back(home / ("Photos/locked" + std::to_string(100 + index) + ".jpg"));
    }
    const QStringList notes = DuplicateSearch::footnotes(
        DuplicateReport({}, {}, 0, 0, {unreadable.front()}, 0), SimilarPhotoReport{});
    // A single file is named, under "~" for the home.
    EXPECT_EQ(notes.mid(0, 2),
              (QStringList{"1 file could not be read.", "~/Photos/locked112.jpg"}));

    const QStringList many = DuplicateSearch::footnotes(
        DuplicateReport({}, {}, 0, 0, unreadable, 0), SimilarPhotoReport{});
    // The count, ten names, the "more" line and the closing note.
    ASSERT_EQ(many.size(), 13);
    EXPECT_EQ(many[0], "12 files could not be read.");
    // Names are listed in sorted order, not the order given: locked101 first even though locked112
    // came first.
    EXPECT_EQ(many[1], "~/Photos/locked101.jpg");
    EXPECT_EQ(many[10], "~/Photos/locked110.jpg");
    EXPECT_EQ(many[11], "… and 2 more");
}

// The application's finders on files: the copy in a localised Downloads
// folder is the one offered, and the programs' data folders are left out.
TEST_F(DuplicateSearchTest, TheApplicationsFindersFollowTheHomesPlaces) {
    const testing::FixtureHome home;
    const std::string content(1'000'000, 'x');
    std::vector<FileNodePtr> folders;
    // Each folder holds a copy of the same content; Data/app sits under the data home set below.
    for (const char* folder : {"Scaricati", "Documenti", "Data/app"}) {
        const std::string path = home / (std::string(folder) + "/a.bin");
        testing::writeFile(path, content);
        folders.push_back(folderNode(home / folder, {testing::fileNode(path, 1'000'000)}));
    }
    // The Downloads copy is made 48 hours older, yet the copy outside Downloads is still kept.
    std::filesystem::last_write_time(
        home / "Scaricati/a.bin",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    const std::string dataHome = home / "Data";
    // The environment lookup answers XDG_DATA_HOME with Data and nothing else.
    HomePlaces places = HomePlaces::read(home.path(), [&dataHome](const char* name) {
        return std::string_view(name) == "XDG_DATA_HOME" ? dataHome.c_str() : nullptr;
    });
    // Makes Scaricati the Downloads folder.
    places.applyUserDirs("XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\n");

    const auto found =
        DuplicateSearch::search(DuplicateFinders::standard(), places,
                                *folderNode(home.path(), folders), [](const QString&) {}, {});
    ASSERT_EQ(found.duplicates.groups().size(), 1U);
    const DuplicateGroup& group = found.duplicates.groups().front();
    EXPECT_EQ(group.keeperPath(), home / "Documenti/a.bin");
    EXPECT_EQ(group.keeperReason(), "Keeps the copy outside Downloads");
    // The copy in the data folder is left out, so the group has two files.
    EXPECT_EQ(group.files().size(), 2U);
}

// The phase as each step of a search leaves it; each step is applied to the
// generation it names (1 is the first search, 2 the one that replaced it).
TEST_F(DuplicateSearchTest, OnlyTheLatestSearchChangesThePhase) {
    // One call on the search, what it should return and the phase it should leave.
    struct Step {
        const char* name;
        std::function<bool(DuplicateSearch&, const FileNodePtr&)> apply;
        bool changes;
        Phase phase;
    };
    // The last case starts generation 2 over generation 1: every call for 1 then returns false and
    // leaves the phase working, until 2 publishes.
    const std::vector<std::vector<Step>> cases = {
        {{"progress", [](auto& s, auto&) { return s.updateProgress(1, "line"); }, true,
          Phase::working},
         {"ready", [](auto& s, auto& r) { return s.publish(1, outcome({}), r); }, true,
          Phase::ready},
         {"late progress", [](auto& s, auto&) { return s.updateProgress(1, "late"); }, false,
          Phase::ready}},
        {{"stopped in the photo stage", [](auto& s, auto&) { return s.stopped(1); }, true,
          Phase::idle},
         {"late results", [](auto& s, auto& r) { return s.publish(1, outcome({}), r); }, false,
          Phase::idle}},
        {{"failure", [](auto& s, auto&) { return s.fail(1, "disk gone"); }, true, Phase::failed}},
        {{"superseded", [](auto& s, auto&) { return s.start() == 2; }, true, Phase::working},
         {"old one stops", [](auto& s, auto&) { return s.stopped(1); }, false, Phase::working},
         {"old one publishes",
          [](auto& s, auto& r) {
              return s.publish(1, outcome({group("old", {"/1", "/2"})}), r);
          },
          false, Phase::working},
         {"old one fails", [](auto& s, auto&) { return s.fail(1, "x"); }, false, Phase::working},
         {"new one publishes", [](auto& s, auto& r) { return s.publish(2, outcome({}), r); }, true,
          Phase::ready}},
    };
    for (const auto& steps : cases) {
        DuplicateSearch fresh;
        // The first start of a fresh search is generation 1.
        ASSERT_EQ(fresh.start(), 1u);
        EXPECT_EQ(fresh.phaseText(), "Looking for files of the same size…");
        for (const auto& step : steps) {
            EXPECT_EQ(step.apply(fresh, root), step.changes) << step.name;
            EXPECT_EQ(fresh.phase(), step.phase) << step.name;
        }
        // No case's latest generation publishes a group, so none is shown.
        EXPECT_THAT(fresh.groups(), IsEmpty()) << steps.back().name;
    }
}

TEST_F(DuplicateSearchTest, AStoppedOrFailedSearchKeepsThePreviousResults) {
    // Each start() opens a new generation, so every call here is the latest one.
    search.publish(search.start(), outcome({group("g", {"/a", "/b"})}), root);
    search.stopped(search.start());
    EXPECT_EQ(search.groups().size(), 1u);
    search.fail(search.start(), "broken");
    EXPECT_EQ(search.groups().size(), 1u);
    // The failure's message becomes the phase text.
    EXPECT_EQ(search.phaseText(), "broken");
}

// Results belong to the tree object they came from, not to an address or a
// path: a tree freed and replaced never passes for the searched one.
TEST_F(DuplicateSearchTest, ResultsAreStaleForAnyOtherTree) {
    // isFrom compares the tree object: a new node of the same path does not match, nor does null.
    EXPECT_FALSE(search.isFrom(root));
    search.publish(search.start(), outcome({}), root);
    EXPECT_TRUE(search.isFrom(root));
    EXPECT_FALSE(search.isFrom(nullptr));
    EXPECT_FALSE(search.isFrom(folderNode("/home/user")));
    root.reset();
    // After the searched tree is freed, new nodes may reuse its address; twenty tries give that a
    // chance, and none may pass.
    for (int attempt = 0; attempt < 20; ++attempt) {
        EXPECT_FALSE(search.isFrom(folderNode("/home/user")));
    }
}

TEST_F(DuplicateSearchTest, KeepChangesOnlyAMemberOfAListedGroup) {
    search.publish(search.start(), outcome({group("g", {"/a", "/b"})}), root);
    // Both the path and the group id must match a listed group.
    EXPECT_FALSE(search.keep("/elsewhere", "g"));
    EXPECT_FALSE(search.keep("/b", "no such group"));
    EXPECT_TRUE(search.keep("/b", "g"));
    EXPECT_EQ(search.groups().front().keeperPath(), "/b");
    EXPECT_EQ(search.groups().front().keeperReason(), "You chose this copy");
}

TEST_F(DuplicateSearchTest, FollowDropsEveryFileAtOrBelowAGonePath) {
    struct Case {
        const char* name;
        std::set<std::string> moved;
        // Cases start from one group kept at /h/b/x.
        std::vector<std::vector<std::string>> groups;  // paths, kept copy first
    };
    const std::vector<Case> cases = {
        {"nothing moved", {}, {{"/h/b/x", "/h/a/x", "/h/c/x"}}},
        {"an extra copy", {"/h/a/x"}, {{"/h/b/x", "/h/c/x"}}},
        {"the kept copy", {"/h/b/x"}, {{"/h/a/x", "/h/c/x"}}},
        {"two of three", {"/h/b/x", "/h/c/x"}, {}},
        {"the kept copy's folder", {"/h/b"}, {{"/h/a/x", "/h/c/x"}}},
        {"a folder of a similar name", {"/h/b/x2", "/h/"}, {{"/h/b/x", "/h/a/x", "/h/c/x"}}},
        {"the home", {"/h"}, {}},
    };
    for (const auto& c : cases) {
        DuplicateSearch fresh;
        fresh.publish(fresh.start(), outcome({group("g", {"/h/b/x", "/h/a/x", "/h/c/x"})}), root);
        // true exactly when the groups changed, that is unless the one group of three is left.
        EXPECT_EQ(fresh.follow(c.moved, {}, root),
                  c.groups.size() != 1 || c.groups.front().size() != 3)
            << c.name;
        // A group left with one file is dropped.
        ASSERT_EQ(fresh.groups().size(), c.groups.size()) << c.name;
        if (!c.groups.empty()) {
            const auto& left = fresh.groups().front();
            EXPECT_EQ(left.keeperPath(), c.groups.front().front()) << c.name;
            EXPECT_EQ(left.id(), "g") << c.name;
            EXPECT_EQ(pathsOf(left).size(), c.groups.front().size());
        }
    }
}

TEST_F(DuplicateSearchTest, FollowPicksAfreshAwayFromTheDownloadsFolders) {
    search.publish(search.start(), outcome({group("g", {"/h/b/x", "/h/a/x", "/h/c/x"})}), root);
    // The second argument names Downloads folders: with /h/b/x gone, /h/a/x sits in one, so /h/c/x
    // is kept.
    EXPECT_TRUE(search.follow({"/h/b/x"}, {"/h/a"}, root));
    EXPECT_EQ(search.groups().front().keeperPath(), "/h/c/x");
    EXPECT_EQ(search.groups().front().keeperReason(), "Keeps the copy outside Downloads");
}

TEST_F(DuplicateSearchTest, FollowKeepsTheUsersChoiceOrPicksAfresh) {
    search.publish(search.start(),
                   outcome({group("g", {"/h/a/x", "/h/b/x", "/h/c/x"})},
                           {SimilarPhotoGroup({photo("/p/1.jpg", 300), photo("/p/2.jpg", 200),
                                               photo("/p/3.jpg", 100)})}),
                   root);
    ASSERT_TRUE(search.keep("/h/c/x", "g"));
    ASSERT_TRUE(search.keepPhoto("/p/3.jpg", "/p/1.jpg"));

    // The chosen copy and chosen shot are still there, so both choices hold.
    EXPECT_TRUE(search.follow({"/h/b/x", "/p/2.jpg"}, {}, root));
    EXPECT_EQ(search.groups().front().keeperPath(), "/h/c/x");
    EXPECT_EQ(search.photoGroups().front().bestPath(), "/p/3.jpg");
    EXPECT_THAT(pathsOf(search.photoGroups().front()), ElementsAre("/p/1.jpg", "/p/3.jpg"));

    // Only one photo is left, so its group goes.
    EXPECT_TRUE(search.follow({"/h/b/x", "/p/2.jpg", "/p/3.jpg"}, {}, root));
    EXPECT_THAT(search.photoGroups(), IsEmpty());
    // /h/c holds the chosen copy and /h/b/x is gone, leaving one file.
    EXPECT_TRUE(search.follow({"/h/b/x", "/p/2.jpg", "/p/3.jpg", "/h/c"}, {}, root));
    EXPECT_THAT(search.groups(), IsEmpty());
}

// What comes back from the Trash shows again in its group, the group again
// in its place with its own id and the copy the user chose to keep; results
// of a tree since replaced keep what went gone for good.
TEST_F(DuplicateSearchTest, FollowShowsAgainWhatCameBackToTheSearchedTree) {
    search.publish(
        search.start(),
        outcome({group("first", {"/h/a/x", "/h/b/x"}), group("g", {"/h/a/y", "/h/b/y", "/h/c/y"}),
                 group("last", {"/h/a/z", "/h/b/z"})}),
        root);
    ASSERT_TRUE(search.keep("/h/c/y", "g"));
    const auto ids = [&] {
        std::vector<std::string> shown;
        for (const auto& group : search.groups()) {
            shown.push_back(group.id());
        }
        return shown;
    };
    // The group "g" keeps only /h/a/y and is hidden.
    EXPECT_TRUE(search.follow({"/h/b/y", "/h/c/y"}, {}, root));
    EXPECT_THAT(ids(), ElementsAre("first", "last"));
    // Nothing moved any more: "g" returns in its place with its three files and the chosen keeper.
    EXPECT_TRUE(search.follow({}, {}, root));
    EXPECT_THAT(ids(), ElementsAre("first", "g", "last"));
    EXPECT_EQ(search.groups()[1].keeperPath(), "/h/c/y");
    EXPECT_EQ(pathsOf(search.groups()[1]).size(), 3u);
    // Nothing changed, so false.
    EXPECT_FALSE(search.follow({}, {}, root));

    const FileNodePtr newTree = folderNode("/home/user");
    // A different tree: the first group drops to one file and goes.
    EXPECT_TRUE(search.follow({"/h/a/x"}, {}, newTree));
    // The first group does not return for a tree it was not found in.
    EXPECT_FALSE(search.follow({}, {}, newTree));
    EXPECT_THAT(ids(), ElementsAre("g", "last"));
}

// The user's choice of the copy (or shot) to keep holds across searches for
// as long as a search still finds that copy.
TEST_F(DuplicateSearchTest, SearchAgainKeepsTheChosenCopyWhileItIsFound) {
    const auto photos = [] {
        return std::vector<SimilarPhotoGroup>{
            SimilarPhotoGroup({photo("/p/1.jpg", 300), photo("/p/2.jpg", 200)})};
    };
    search.publish(search.start(), outcome({group("g", {"/h/a/x", "/h/b/x", "/h/c/x"})}, photos()),
                   root);
    ASSERT_TRUE(search.keep("/h/b/x", "g"));
    // The later choice replaces the earlier.
    ASSERT_TRUE(search.keep("/h/c/x", "g"));
    ASSERT_TRUE(search.keepPhoto("/p/2.jpg", "/p/1.jpg"));

    // A new search that finds the same copies keeps both choices.
    search.publish(search.start(), outcome({group("g", {"/h/a/x", "/h/b/x", "/h/c/x"})}, photos()),
                   root);
    EXPECT_EQ(search.groups().front().keeperPath(), "/h/c/x");
    EXPECT_EQ(search.groups().front().keeperReason(), "You chose this copy");
    EXPECT_EQ(search.photoGroups().front().bestPath(), "/p/2.jpg");

    // /h/c/x is not found, so the first path is kept again.
    search.publish(search.start(), outcome({group("g", {"/h/a/x", "/h/b/x"})}), root);
    EXPECT_EQ(search.groups().front().keeperPath(), "/h/a/x");
    // The choice is forgotten: /h/c/x coming back does not restore it.
    search.publish(search.start(), outcome({group("g", {"/h/a/x", "/h/b/x", "/h/c/x"})}), root);
    EXPECT_EQ(search.groups().front().keeperPath(), "/h/a/x");
}

}  // namespace
}  // namespace tandor
