/*
 * Builds real trees in a temporary home, scans them with DirectoryScanner, runs DuplicateFinder
 * over the scanned root, and checks the groups, keepers and counts it reports. The finder takes a
 * minimum size, a PathFilter deciding which paths take part, a sample size, and downloads folders.
 * The trash test also points XDG_DATA_HOME into the fixture home, so that the trash folders the
 * filter excludes lie inside the scanned tree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DuplicateFixtures.hpp"
#include "TandorDuplicates/DuplicateFinder.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::pattern;
using testing::writeFile;

// Five copies of one 5,000-byte pattern are written. The copy under .cache is hidden and the one
// under node_modules is in a skipped folder, so three copies remain. other.pdf has the same size
// but different content, and the two 5-byte small.txt files fall below the 1,000-byte minimum.
TEST(DuplicateSearchOfAScan, FindsTheCopiesOfAScannedTree) {
    tandor::testing::TemporaryFolder home;
    for (const char* folder : {"Documents", "Downloads", ".cache", "dev/node_modules/lib"}) {
        std::filesystem::create_directories(home / folder);
    }
    const auto report = pattern(5'000, 1);
    for (const char* name :
         {"Documents/report.pdf", "Downloads/report.pdf", "Downloads/report copy.pdf",
          ".cache/report.pdf", "dev/node_modules/lib/report.pdf"}) {
        writeFile(home / name, report);
    }
    writeFile(home / "Documents/other.pdf", pattern(5'000, 2));
    writeFile(home / "Documents/small.txt", "small");
    writeFile(home / "Downloads/small.txt", "small");

    const ScanOptions scanOptions{.staysOnSameVolume = false, .parallelDepth = 1};
    const auto scan = DirectoryScanner(scanOptions).scan(home.path());
    // The second PathFilter argument is the skip-hidden switch, passed here as true, which is what
    // drops .cache.
    const DuplicateOptions options{
        .minimumSize = 1'000,
        .filter = PathFilter({}, true, PathFilter::defaultSkippedFolderNames(),
                             PathFilter::defaultPackageExtensions()),
        .sampleSize = 64,
        .downloadsFolders = {}};
    const auto found = DuplicateFinder(options).find(*scan.root);

    // Only the report copies form a group; other.pdf matches them in size but not in content.
    ASSERT_EQ(found.groups().size(), 1U);
    const auto& group = found.groups().front();
    EXPECT_EQ(group.keeperPath(), home / "Documents/report.pdf");
    EXPECT_EQ(group.keeperReason(), "Keeps the copy outside Downloads");
    ASSERT_EQ(group.extraCopies().size(), 2U);
    EXPECT_EQ(group.extraCopies()[0].path, home / "Downloads/report.pdf");
    // Both extras sit in Downloads. The one named like a copy ranks last.
    EXPECT_EQ(group.extraCopies()[1].path, home / "Downloads/report copy.pdf");
    // Four files were compared: the three report copies and other.pdf. Hidden, skipped and
    // undersized files are never read.
    EXPECT_EQ(found.filesCompared(), 4);
    EXPECT_TRUE(found.unreadablePaths().empty());
}

// The two layouts put the trash in a hidden folder with hidden skipping off, and in a visible
// folder with hidden skipping on. In both, the trash must be kept out through the excluded paths
// built from HomePlaces alone, not through the hidden-folder rule.
TEST(DuplicateSearchOfAScan, CopiesInTheTrashAreNeverOffered) {
    struct TrashCase {
        std::string dataHome;
        bool skipsHidden;
    };
    const TrashCase cases[] = {{".local/share", false}, {"Data", true}};
    for (const auto& c : cases) {
        tandor::testing::FixtureHome home;
        tandor::testing::EnvironmentOverride environment;
        // The data home is set before HomePlaces::read runs, and the trash is created under that
        // same folder.
        environment.set("XDG_DATA_HOME", home / c.dataHome);
        const std::string trashFiles = home / (c.dataHome + "/Trash/files");
        std::filesystem::create_directories(trashFiles);
        std::filesystem::create_directories(home / "Documents");
        const auto report = pattern(5'000, 1);
        writeFile(home / "Documents/report.pdf", report);
        writeFile(trashFiles + "/report.pdf", report);
        writeFile(trashFiles + "/report 2.pdf", report);

        const ScanOptions scanOptions{.staysOnSameVolume = false, .parallelDepth = 1};
        const auto scan = DirectoryScanner(scanOptions).scan(home.path());
        const PathFilter filter(PathFilter::defaultExcludedPaths(HomePlaces::read(home.path())),
                                c.skipsHidden, PathFilter::defaultSkippedFolderNames(),
                                PathFilter::defaultPackageExtensions());
        // A name that was never written is checked, so the filter rejects the trash by location,
        // not by what the scan found.
        EXPECT_FALSE(filter.allows(trashFiles + "/IMG_0001.jpg")) << c.dataHome;
        const auto found = DuplicateFinder(DuplicateOptions{.minimumSize = 1'000,
                                                            .filter = filter,
                                                            .sampleSize = 64,
                                                            .downloadsFolders = {}})
                               .find(*scan.root);
        EXPECT_TRUE(found.groups().empty()) << c.dataHome;
        // With both trash copies filtered out, the Documents copy has no partner of its size, so
        // nothing is compared.
        EXPECT_EQ(found.filesCompared(), 0) << c.dataHome;
    }
}

}  // namespace
}  // namespace tandor
