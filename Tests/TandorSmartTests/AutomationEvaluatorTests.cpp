/*
 * Tests for previewing an automation rule against a scanned file tree. They cover which items a
 * file filter picks, how modification and opened dates decide what stays, how built-in rule
 * conditions reuse the analysis rules, and how a preview words its evidence and when it expires.
 * Every preview goes through previewOf. It pairs an evaluator made from a last-used reader and the
 * full built-in rule list with a context fixed at fixedNow, so every date cutoff is reproducible.
 * Trees come from the SmartTestSupport helpers and are rooted at /home/u.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "SmartTestSupport.hpp"
#include "TandorAnalyzers/BuiltInRules.hpp"
#include "TandorScanner/RecentListOrAccessTimeReader.hpp"
#include "TandorSmart/AutomationEvaluator.hpp"

namespace tandor {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Condition = AutomationRule::Condition;

constexpr std::int64_t MB = 1'000'000;

// Reduces a preview to its item paths in order, so expectations compare plain strings.
std::vector<std::string> pathsOf(const AutomationPreview& preview) {
    std::vector<std::string> paths;
    for (const auto& item : preview.items) {
        paths.push_back(item.path);
    }
    return paths;
}

// A Downloads folder with one example of each case the filters must handle. It has a name without
// an extension, a dated file, an uppercase extension, a double extension, a hidden file, an empty
// file, and both a visible and a hidden subfolder.
FileNodePtr downloadsTree() {
    const Date now = fixedNow();
    return homeTree({folder("Downloads", {
                                             file("noext", 20),
                                             file("a.dmg", 100, daysBefore(now, 40)),
                                             file("Photo.JPG", 50),
                                             file("archive.tar.gz", 30),
                                             file(".hidden.dmg", 10),
                                             file("empty.dmg", 0),
                                             folder("Sub", {file("x.zip", 70)}),
                                             folder(".cache", {file("y.zip", 5)}),
                                         })});
}

// Each call builds a fresh evaluator, so no state carries over from one preview to the next.
AutomationPreview previewOf(const AutomationRule& rule, const FileNodePtr& tree,
                            std::shared_ptr<const LastUsedReader> reader = readerOf()) {
    return AutomationEvaluator(std::move(reader), BuiltInRules::all())
        .preview(rule, tree, contextAt(fixedNow()));
}

TEST(AutomationEvaluator, TopLevelCandidatesAreVisibleNonEmptyChildrenFoldersIncluded) {
    const auto preview = previewOf(filesRule(filterOn("Downloads")), downloadsTree());
    // Items come largest first: a.dmg 100, Sub 70 (the folder's total), Photo.JPG 50,
    // archive.tar.gz 30, noext 20. The hidden file, the hidden folder and the zero-byte file are
    // left out.
    EXPECT_THAT(pathsOf(preview),
                ElementsAre("/home/u/Downloads/a.dmg", "/home/u/Downloads/Sub",
                            "/home/u/Downloads/Photo.JPG", "/home/u/Downloads/archive.tar.gz",
                            "/home/u/Downloads/noext"));
    EXPECT_EQ(preview.items[1].bytes, 70);
    EXPECT_EQ(preview.items[0].modificationDate, daysBefore(fixedNow(), 40));
    // The preview records the rule id and the evaluation time, which isValid compares later.
    EXPECT_EQ(preview.ruleID, "rule.a");
    EXPECT_EQ(preview.date, fixedNow());
}

TEST(AutomationEvaluator, WithSubfoldersOnlyFilesOutsideHiddenFoldersCount) {
    const auto preview =
        previewOf(filesRule(filterOn("Downloads", {}, {}, {}, true)), downloadsTree());
    // With subfolders on, Sub is replaced by its file x.zip, which keeps the same 70 bytes and the
    // same place. y.zip stays out because .cache is hidden.
    EXPECT_THAT(pathsOf(preview),
                ElementsAre("/home/u/Downloads/a.dmg", "/home/u/Downloads/Sub/x.zip",
                            "/home/u/Downloads/Photo.JPG", "/home/u/Downloads/archive.tar.gz",
                            "/home/u/Downloads/noext"));
}

TEST(AutomationEvaluator, ExtensionsMatchTheLastExtensionIgnoringTheNamesCase) {
    // held stores the extension set exactly as given. Its rows show that only the file name's
    // extension is lowercased, so a stored entry must already be lowercase and have no leading
    // dot.
    const auto held = [](std::set<std::string> extensions) {
        auto filter = filterOn("Downloads");
        filter.extensions = std::move(extensions);
        return filter;
    };
    // Only the text after the last dot is compared, so gz matches archive.tar.gz and tar.gz
    // matches nothing. Results keep the size order, so a.dmg comes before archive.tar.gz.
    const struct {
        FileFilter filter;
        std::vector<std::string> names;
    } cases[] = {
        {filterOn("Downloads", {"jpg"}), {"Photo.JPG"}},
        {filterOn("Downloads", {"gz"}), {"archive.tar.gz"}},
        {filterOn("Downloads", {"gz", "dmg"}), {"a.dmg", "archive.tar.gz"}},
        {filterOn("Downloads", {"tar.gz"}), {}},
        {filterOn("Downloads", {"zip"}, {}, {}, true), {"Sub/x.zip"}},
        {held({"DMG"}), {}},
        {held({".dmg"}), {}},
    };
    for (const auto& test : cases) {
        std::vector<std::string> expected;
        for (const auto& name : test.names) {
            expected.push_back("/home/u/Downloads/" + name);
        }
        EXPECT_EQ(pathsOf(previewOf(filesRule(test.filter), downloadsTree())), expected)
            << test.filter.summary();
    }
}

TEST(AutomationEvaluator, FolderMissingFromTheTreeGivesAnEmptyPreview) {
    // The reader has a date for Desktop/a, but Desktop is not in the tree, so nothing is
    // evaluated. That date never reaches lastOpened.
    const auto reader = readerOf({{"/home/u/Desktop/a", fixedNow()}});
    const auto preview =
        previewOf(filesRule(filterOn("Desktop", {}, {}, 30)), downloadsTree(), reader);
    EXPECT_THAT(preview.items, IsEmpty());
    EXPECT_THAT(preview.lastOpened, IsEmpty());
    EXPECT_EQ(preview.keptBecauseRecentlyOpened, 0);
}

TEST(AutomationEvaluator, OlderThanIsStrictAndNeedsAModificationDate) {
    const Date now = fixedNow();
    const auto tree =
        homeTree({folder("Old", {
                                    file("exactly", 1, daysBefore(now, 30)),
                                    file("older", 2, secondsBefore(daysBefore(now, 30), 1)),
                                    file("undated", 3),
                                })});
    // With 30 days, the cutoff is 30 days before now. A file exactly at the cutoff is not older,
    // one a second past it is, and a file with no modification date is never picked.
    EXPECT_THAT(pathsOf(previewOf(filesRule(filterOn("Old", {}, 30)), tree)),
                ElementsAre("/home/u/Old/older"));
}

TEST(AutomationEvaluator, RecentlyOpenedFilesStayAndOnlyThoseWithADateAreCounted) {
    const Date now = fixedNow();
    const auto tree = homeTree({folder("D", {
                                                file("opened10", 1, daysBefore(now, 100)),
                                                file("modified10", 2, daysBefore(now, 10)),
                                                file("neither", 3),
                                                file("opened40", 4, daysBefore(now, 5)),
                                                file("atCutoff", 5, daysBefore(now, 100)),
                                                file("modified40", 6, daysBefore(now, 40)),
                                            })});
    // An opened date overrides the modification date: opened40 is picked though modified 5 days
    // ago, and opened10 stays though modified 100 days ago. Opened exactly 30 days ago still
    // counts as recent. Without an opened date the modification date decides, so modified10 stays
    // and modified40 is picked, and neither stays. Only opened10 and atCutoff count as kept; the
    // picked items total 6 + 4 = 10 bytes.
    const auto reader = readerOf({{"/home/u/D/opened10", daysBefore(now, 10)},
                                  {"/home/u/D/opened40", daysBefore(now, 40)},
                                  {"/home/u/D/atCutoff", daysBefore(now, 30)}});
    const auto preview = previewOf(filesRule(filterOn("D", {}, {}, 30)), tree, reader);
    EXPECT_THAT(pathsOf(preview), ElementsAre("/home/u/D/modified40", "/home/u/D/opened40"));
    EXPECT_EQ(preview.keptBecauseRecentlyOpened, 2);
    // lastOpened holds every date the reader gave for a considered file, whether that file was
    // picked or kept.
    EXPECT_EQ(preview.lastOpened, (std::map<std::string, Date>{
                                      {"/home/u/D/atCutoff", daysBefore(now, 30)},
                                      {"/home/u/D/opened10", daysBefore(now, 10)},
                                      {"/home/u/D/opened40", daysBefore(now, 40)},
                                  }));
    EXPECT_EQ(
        preview.evidence(),
        (std::vector{Evidence::observed("Today it would pick 2 items, 10 bytes"),
                     Evidence::observed("2 more match but were opened recently, so they stay")}));
}

TEST(AutomationEvaluator, AccessTimesKeepOpenedFilesUnlessTheMountDoesNotRecordThem) {
    const Date now = fixedNow();
    const auto tree =
        homeTree({folder("D", {
                                  file("photo.jpg", 3, daysBefore(now, 100), daysBefore(now, 3)),
                                  file("listed.jpg", 2, daysBefore(now, 100), daysBefore(now, 3)),
                                  file("unread.dmg", 1, daysBefore(now, 10), daysBefore(now, 11)),
                              })});
    const auto list = readerOf({{"/home/u/D/listed.jpg", daysBefore(now, 40)}});
    struct Case {
        const char* mount;
        unsigned long flags;
        std::vector<std::string> picked;
        std::int64_t kept;
        std::map<std::string, Date> lastOpened;
    };
    // Under relatime, photo.jpg's access 3 days ago keeps it and is counted. listed.jpg's 40-day
    // date from the list wins over its recent access time, so it is picked. unread.dmg was last
    // accessed before it was modified, so it gets no opened date and stays on its 10-day
    // modification date.
    const Case cases[] = {
        {"relatime",
         0,
         {"/home/u/D/listed.jpg"},
         1,
         {{"/home/u/D/listed.jpg", daysBefore(now, 40)},
          {"/home/u/D/photo.jpg", daysBefore(now, 3)}}},
        // As without access times: the modification date decides, uncounted.
        {"noatime",
         ST_NOATIME,
         {"/home/u/D/photo.jpg", "/home/u/D/listed.jpg"},
         0,
         {{"/home/u/D/listed.jpg", daysBefore(now, 40)}}},
    };
    for (const auto& c : cases) {
        const auto reader =
            std::make_shared<RecentListOrAccessTimeReader>(list, mountsWith(c.flags), tree);
        const auto preview = previewOf(filesRule(filterOn("D", {}, {}, 30)), tree, reader);
        EXPECT_EQ(pathsOf(preview), c.picked) << c.mount;
        EXPECT_EQ(preview.keptBecauseRecentlyOpened, c.kept) << c.mount;
        EXPECT_EQ(preview.lastOpened, c.lastOpened) << c.mount;
    }
}

TEST(AutomationEvaluator, ReaderIsAskedOnlyAfterTheCheapTestsAndDatesAreKeptWithoutALimit) {
    const Date now = fixedNow();
    // Only a.dmg passes the extension, hidden, size and 35-day age tests, so it alone is looked up
    // and Photo.JPG's entry is never read. With no recently-opened limit, its 1-day-old opened
    // date does not stop the pick, yet it is still recorded.
    const auto reader = std::make_shared<CountingReader>(
        std::unordered_map<std::string, Date>{{"/home/u/Downloads/a.dmg", daysBefore(now, 1)},
                                              {"/home/u/Downloads/Photo.JPG", daysBefore(now, 1)}});
    const auto preview =
        previewOf(filesRule(filterOn("Downloads", {"dmg"}, 35)), downloadsTree(), reader);
    EXPECT_THAT(reader->asked, ElementsAre("/home/u/Downloads/a.dmg"));
    EXPECT_THAT(pathsOf(preview), ElementsAre("/home/u/Downloads/a.dmg"));
    EXPECT_EQ(preview.lastOpened.size(), 1u);
}

TEST(AutomationEvaluator, EqualSizesKeepTheirCandidateOrder) {
    // b and a tie at 10 bytes and keep their tree order after c. The sort is stable and does not
    // fall back to names.
    const auto tree = homeTree({folder("D", {file("b", 10), file("a", 10), file("c", 11)})});
    EXPECT_THAT(pathsOf(previewOf(filesRule(filterOn("D")), tree)),
                ElementsAre("/home/u/D/c", "/home/u/D/b", "/home/u/D/a"));
}

TEST(AutomationEvaluator, BuiltInConditionTakesWhatTheFullAnalysisGivesThatRule) {
    const auto tree = homeTree({
        folder(".npm", {folder("_cacache", {file("blob", 60 * MB)})}),
        folder(".gradle", {folder("caches", {file("blob", 10 * MB)})}),
        folder("Library", {folder("Caches", {folder("Yarn", {file("blob", 70 * MB)})})}),
    });
    const struct {
        const char* ruleID;
        std::vector<std::string> paths;
    } cases[] = {
        {"cache.npm", {"/home/u/.npm/_cacache"}},
        {"cache.gradle", {}},  // below its minimum
        {"cache.user", {}},    // Yarn was claimed by the earlier Yarn rule
        {"no.such.rule", {}},
    };
    // lastOpened stays empty for every built-in condition, and an unknown rule id gives an empty
    // preview rather than an error.
    for (const auto& test : cases) {
        const auto preview = previewOf(ruleWith(Condition::builtInRule(test.ruleID)), tree);
        EXPECT_EQ(pathsOf(preview), test.paths) << test.ruleID;
        EXPECT_THAT(preview.lastOpened, IsEmpty());
    }
}

TEST(AutomationPreview, ValidForOneDayForTheSameRuleAndCondition) {
    const Date now = fixedNow();
    const auto rule = filesRule(filterOn("Downloads", {"dmg"}));
    const auto previewAt = [&](Date date) {
        return AutomationPreview{rule.id, rule.fingerprint(), date, {}, {}, 0};
    };
    // A preview exactly 86,400 s old is still valid, and one second older is not. A future date is
    // valid. A different filter changes the fingerprint and a different id fails too, so both must
    // match.
    EXPECT_TRUE(previewAt(secondsBefore(now, 86'400)).isValid(rule, now));
    EXPECT_FALSE(previewAt(secondsBefore(now, 86'401)).isValid(rule, now));
    EXPECT_TRUE(previewAt(now + std::chrono::hours{5}).isValid(rule, now));
    EXPECT_FALSE(previewAt(now).isValid(filesRule(filterOn("Downloads", {"iso"})), now));
    EXPECT_FALSE(previewAt(now).isValid(filesRule(filterOn("Downloads", {"dmg"}), "rule.b"), now));
}

TEST(AutomationPreview, EvidenceWordsTheCountAndSize) {
    // 1,500 bytes is worded as 1.5 KB, in decimal units, and one item takes the singular.
    AutomationPreview preview{"r", "f", fixedNow(), {{"/a", 1'500, {}, {}}}, {}, 0};
    EXPECT_EQ(preview.evidence(),
              (std::vector{Evidence::observed("Today it would pick 1 item, 1.5 KB")}));
    // The kept line becomes a second entry once the count is nonzero. With no items, the first
    // line still reads 0 items, 0 bytes.
    preview.keptBecauseRecentlyOpened = 1;
    EXPECT_EQ(preview.evidence().at(1).text, "1 more matches but was opened recently, so it stays");
    preview.items.clear();
    EXPECT_EQ(preview.evidence().at(0).text, "Today it would pick 0 items, 0 bytes");
}

}  // namespace
}  // namespace tandor
