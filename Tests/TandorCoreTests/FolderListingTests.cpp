/*
 * Checks folderNames, which lists the entry names of a folder given either by path or by an open
 * folder descriptor. When the folder can't be read, it returns nothing and leaves the reason in
 * errno. Names come back in no set order, so the results are sorted before they are compared.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Unprivileged.hpp"

namespace tandor {
namespace {

using testing::TemporaryFolder;

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderListing, GivesEveryNameButTheDotsByPathAndByOpenFolder) {
    const TemporaryFolder folder;
    for (const char* name : {"a", ".hidden", "caf\xE9"}) {
        // The names include one starting with a dot and one with a byte that isn't UTF-8 on its
        // own. "." and ".." must still be left out.
        std::ofstream(folder / name) << "x";
    }
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);
    const std::vector<std::string> expected{".hidden", "a", "caf\xE9", "sub"};

    const auto byPath = folderNames(folder.path());
    ASSERT_TRUE(byPath);
    EXPECT_EQ(sorted(*byPath), expected);

    const FileDescriptor opened(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY));
    const auto byDescriptor = folderNames(opened.get());
    ASSERT_TRUE(byDescriptor);
    EXPECT_EQ(sorted(*byDescriptor), expected);
    // Read through a descriptor of its own: the caller's can list again.
    EXPECT_EQ(folderNames(opened.get()), byDescriptor);
}

TEST(FolderListing, GivesNothingWithTheReasonWhenTheFolderCannotBeRead) {
    const TemporaryFolder folder;
    std::ofstream(folder / "file") << "x";
    // Mode 0300 gives the owner write and search permission but no read, so listing the folder
    // should fail with EACCES.
    ASSERT_EQ(::mkdir((folder / "locked").c_str(), 0300), 0);
    // This gives everyone read and search permission on the temporary folder, so each case's error
    // comes from the entry itself and not from its parent.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    struct Case {
        std::string path;
        int error;
    };
    for (const auto& [path, error] :
         {Case{folder / "missing", ENOENT}, Case{folder / "file", ENOTDIR},
          Case{folder / "locked", EACCES}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(testing::runUnprivileged([&] {
                      // errno is cleared first so that only a value set by folderNames can match.
                      // The result is turned into a string so that runUnprivileged can hand it
                      // back.
                      errno = 0;
                      const auto names = folderNames(path);
                      return names ? std::string("listed") : std::to_string(errno);
                  }),
                  std::to_string(error));
    }
}

}  // namespace
}  // namespace tandor
