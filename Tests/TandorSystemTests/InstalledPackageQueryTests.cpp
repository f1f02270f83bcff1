// The query of installed packages with stand-ins for dpkg-query, and once with
// the real one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TandorSystem/InstalledPackageQuery.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// An executable shell script with this body.
std::string standIn(const testing::TemporaryFolder& folder, const std::string& body) {
    const std::string path = folder / "dpkg-query";
    testing::writeFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The script exits 2 unless its first two arguments match exactly, so this test also pins the
// command line InstalledPackageQuery passes. Of the three records, "gone" (deinstall,
// config-files) must be dropped, while "vim" stays even though its wanted state is hold rather
// than install.
TEST(InstalledPackageQuery, ReadsThePackagesDpkgQueryShowsAsInstalled) {
    const testing::TemporaryFolder folder;
    // Answers only the query it expects, as dpkg-query would.
    const auto query = standIn(folder, R"(
[ "$1" = --show ] || exit 2
[ "$2" = '--showformat=Package: ${Package}\nStatus: ${Status}\n\n' ] || exit 2
printf 'Package: bash\nStatus: install ok installed\n\n'
printf 'Package: gone\nStatus: deinstall ok config-files\n\n'
printf 'Package: vim\nStatus: hold ok installed\n\n'
)");
    const auto packages = InstalledPackageQuery(query).run();
    EXPECT_TRUE(packages.contains("bash"));
    EXPECT_TRUE(packages.contains("vim"));
    EXPECT_FALSE(packages.contains("gone"));
    // A count of exactly 2 shows that nothing else, such as the blank separator lines, turned into
    // a package.
    EXPECT_EQ(packages.size(), 2U);
}

TEST(InstalledPackageQuery, AQueryThatFailsGivesNoPackages) {
    const testing::TemporaryFolder folder;
    // The script prints a well-formed record and then exits 1, so any output of a failed run must
    // be thrown away rather than parsed.
    EXPECT_EQ(InstalledPackageQuery(standIn(folder, "echo 'Package: bash'; exit 1\n")).run().size(),
              0U);
    EXPECT_EQ(InstalledPackageQuery(folder / "missing").run().size(), 0U);
}

TEST(InstalledPackageQuery, TheRealQueryListsDpkgItself) {
    // access with X_OK succeeds only when the file exists and is executable, so machines without
    // dpkg-query skip instead of failing.
    if (::access(std::string(InstalledPackageQuery::standardExecutable).c_str(), X_OK) != 0) {
        GTEST_SKIP() << "no dpkg-query on this machine";
    }
    EXPECT_TRUE(InstalledPackageQuery().run().contains("dpkg"));
}

}  // namespace
}  // namespace tandor
