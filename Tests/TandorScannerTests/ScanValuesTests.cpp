/*
 * Tests for the scanner's small value types, each checked against fixed inputs. They cover
 * excluded-path normalisation, the project-marker set, error wording, the progress estimate, the
 * short folder label, last-used wording and a table-backed last-used reader. The table-driven
 * tests loop over case structs and stream each row's inputs into the failure message, so a failing
 * row can be told apart from the others.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/LastUsedText.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TandorScanner/ScanEstimate.hpp"
#include "TandorScanner/ScanOptions.hpp"
#include "TandorScanner/StaticLastUsedReader.hpp"

namespace tandor {
namespace {

using std::chrono::seconds;

TEST(ScanOptions, TheScannerNormalisesTheExcludedPaths) {
    // A trailing slash and a "." component are both removed. The expectation is a set, so the
    // order of the normalised paths does not matter.
    const ScanOptions options{.excludedPaths = {"/Users/u/Movies/", "/Users/u/./Music"}};
    EXPECT_EQ(DirectoryScanner(options).options().excludedPaths,
              (std::unordered_set<std::string>{"/Users/u/Movies", "/Users/u/Music"}));
}

TEST(ScanOptions, ProjectMarkersAreTheSeventeenBuildFiles) {
    const auto& markers = ScanOptions::projectMarkers();
    // Only eight of the seventeen are named below, so the count is what catches an added or
    // dropped marker. .git is checked to stay out of the set.
    EXPECT_EQ(markers.size(), 17U);
    for (const char* name :
         {"package.json", "build.gradle", "build.gradle.kts", "settings.gradle",
          "settings.gradle.kts", "composer.json", "CMakeLists.txt", "CMakeCache.txt"}) {
        EXPECT_TRUE(markers.contains(name)) << name;
    }
    EXPECT_FALSE(markers.contains(".git"));
}

TEST(ScanError, DescribesItselfInOneSentence) {
    EXPECT_EQ(ScanError::cannotRead("/x/y").description(), "Cannot read /x/y");
    // An empty path still yields the prefix with its trailing space, so the wording is a plain
    // concatenation with no special case.
    EXPECT_EQ(ScanError::cannotRead("").description(), "Cannot read ");
    const ScanError cancelled = ScanError::cancelled("/home/u");
    EXPECT_EQ(cancelled.kind(), ScanError::Kind::cancelled);
    EXPECT_EQ(cancelled.path(), "/home/u");
}

TEST(ScanEstimate, TakesTheLargerHintWithinZeroAndTheCeiling) {
    struct Case {
        std::int64_t files;
        std::int64_t bytes;
        std::optional<std::int64_t> previousFiles;
        std::optional<std::int64_t> diskUsed;
        std::optional<double> expected;
    };
    // Each row traces the rule. 500/1000 = 0.5 beats 30/100 GB = 0.3, and 90/100 = 0.9 beats
    // 100/1000 = 0.1. 2000/1000 = 2 is capped at the ceiling. A zero or missing denominator drops
    // that hint, and with no hint left there is no estimate. -5/100 is raised to 0.
    const Case cases[] = {
        {500, 30'000'000'000, 1000, 100'000'000'000, 0.5},
        {100, 90, 1000, 100, 0.9},
        {2000, 0, 1000, std::nullopt, ScanEstimate::ceiling},
        {10, 0, 0, std::nullopt, std::nullopt},
        {10, 25, 0, 100, 0.25},
        {10, 25, std::nullopt, 0, std::nullopt},
        {0, -5, std::nullopt, 100, 0.0},
    };
    for (const auto& c : cases) {
        const ScanProgress progress{"/x", c.files, c.bytes};
        EXPECT_EQ(ScanEstimate::fraction(progress, c.previousFiles, c.diskUsed), c.expected)
            << c.files << " files, " << c.bytes << " bytes";
    }
}

TEST(ScanEstimate, ShortensAFolderToTwoComponentsBelowTheRoot) {
    struct Case {
        const char* path;
        const char* root;
        std::optional<std::string> expected;
    };
    // The root may end with a slash. A path equal to the root gives no label, and so does a
    // sibling that only shares its text prefix (/Users/uv under /Users/u). Below the filesystem
    // root, the first two components are used.
    const Case cases[] = {
        {"/Users/u/Library/Caches/app/x", "/Users/u", "Library/Caches"},
        {"/Users/u/Library/Caches/app/x", "/Users/u/", "Library/Caches"},
        {"/Users/u/Documents", "/Users/u", "Documents"},
        {"/Users/u", "/Users/u", std::nullopt},
        {"/Users/u/", "/Users/u", std::nullopt},
        {"/Users/uv/x", "/Users/u", std::nullopt},
        {"/usr/lib", "/", "usr/lib"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanEstimate::shortFolder(c.path, c.root), c.expected) << c.path;
    }
}

TEST(LastUsedText, CountsElapsedPeriodsOf24Hours) {
    // A fixed instant keeps every day boundary below exact and independent of the clock.
    const Date now = Date{} + seconds(1'700'000'000);
    struct Case {
        std::optional<Date> date;
        const char* text;
    };
    // Days are whole 86,400 s periods rounded down, so 86,399 s is still today and 47 hours is one
    // day. A date in the future also reads as today.
    const Case cases[] = {
        {std::nullopt, "Last opened: unknown"},
        {now + seconds(10), "Last opened today"},
        {now - seconds(86'399), "Last opened today"},
        {now - seconds(86'400), "Last opened yesterday"},
        {now - seconds(47 * 3600), "Last opened yesterday"},
        {now - seconds(172'800), "Last opened 2 days ago"},
        {now - seconds(12 * 86'400 + 5), "Last opened 12 days ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastUsedText::describe(c.date, now), c.text);
    }
    // Dates at the ends of the range must not overflow the difference.
    EXPECT_EQ(LastUsedText::describe(Date::min(), Date::max()), "Last opened 106751 days ago");
    // Reversed, the elapsed time is hugely negative, and like a future date it reads as today.
    EXPECT_EQ(LastUsedText::describe(Date::max(), Date::min()), "Last opened today");
}

TEST(StaticLastUsedReader, AnswersOnlyTheExactPath) {
    const Date date = Date{} + seconds(1'000);
    const StaticLastUsedReader reader({{"/Users/u/a.app", date}});
    EXPECT_EQ(reader.lastUsedDate("/Users/u/a.app"), date);
    // Lookup is by exact string, so a trailing slash makes a different key that has no date.
    EXPECT_EQ(reader.lastUsedDate("/Users/u/a.app/"), std::nullopt);
    EXPECT_EQ(reader.lastUsedDate("/Users/u/b.app"), std::nullopt);
}

}  // namespace
}  // namespace tandor
