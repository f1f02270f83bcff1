#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/OneStepRemoval.hpp"
#include "TandorCore/SetAsideName.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::contentsOf;
using testing::TemporaryFolder;
using testing::writeFile;

int refuseUnlink(int, const char*, int) {
    errno = EIO;
    return -1;
}

// Sets the entry aside, then a program writes to it through a name it holds
// and saves a new version at the name it had, before it is judged.
int renameThenWriteAndSave(int fromFolder, const char* from, int toFolder, const char* to) {
    const int renamed = ::renameat(fromFolder, from, toFolder, to);
    const FileDescriptor held(::openat(toFolder, to, O_WRONLY | O_APPEND | O_CLOEXEC));
    const FileDescriptor saved(
        ::openat(fromFolder, from, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    EXPECT_EQ(::write(held.get(), " edited", 7), 7);
    EXPECT_EQ(::write(saved.get(), "new", 3), 3);
    return renamed;
}

// An entry set aside that cannot go returns to its name, or, when its name was
// taken again, is named where it stays: nothing is hidden without a word.
TEST(OneStepRemoval, AnEntrySetAsideThatCannotGoIsPutBackOrNamed) {
    const struct {
        const char* what;
        RenameCalls calls;
        StepRemoval::Result result;
        int error;
        const char* atItsName;
    } cases[] = {
        {"it cannot be removed",
         {RenameCalls::system().renameNoReplace, RenameCalls::system().link, ::renameat,
          &refuseUnlink},
         StepRemoval::Result::kept,
         EIO,
         "old"},
        {"it was written to and its name taken again",
         {RenameCalls::system().renameNoReplace, RenameCalls::system().link,
          &renameThenWriteAndSave},
         StepRemoval::Result::stranded,
         EEXIST,
         "new"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TemporaryFolder folder;
        writeFile(folder / "report.txt", "old");
        struct stat judged {};
        ASSERT_EQ(::lstat((folder / "report.txt").c_str(), &judged), 0);
        const FileDescriptor opened(
            ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

        const StepRemoval removal =
            removeSetAside(opened.get(), "report.txt", judged,
                           {Sameness::unwrittenEntry, WhenItStays::putBack, {}, each.calls});

        EXPECT_EQ(removal.result, each.result);
        EXPECT_EQ(removal.error, each.error);
        EXPECT_EQ(contentsOf(folder / "report.txt"), each.atItsName);
        std::vector<std::string> expected{"report.txt"};
        if (each.result == StepRemoval::Result::stranded) {
            EXPECT_TRUE(isSetAsideName(removal.strandedName));
            EXPECT_EQ(contentsOf(folder / removal.strandedName), "old edited");
            expected.push_back(removal.strandedName);
        }
        EXPECT_THAT(folderNames(opened.get()).value_or(std::vector<std::string>{}),
                    ::testing::UnorderedElementsAreArray(expected));
    }
}

}  // namespace
}  // namespace tandor
