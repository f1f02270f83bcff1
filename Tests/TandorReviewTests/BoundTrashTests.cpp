/*
 * Tests that items in a second disk's own and shared Trash folders stay where they are when
 * reached through bind mounts inside the home. Each path is classed as a trash protected place and
 * refused by the committer with protectedPlace. Both Trash folders are then checked to hold
 * exactly what was written, and the home Trash to have received nothing. The test is skipped when
 * the tmpfs standing for the second disk cannot be mounted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReviewTestSupport.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Tmpfs.hpp"

// A second disk's Trashes shown inside the home by bind mounts: an item
// reached there is in that Trash, whatever path leads to it.
namespace tandor {
namespace {

using testing::BindMount;
using testing::FixtureHome;
using testing::isThere;
using testing::Tmpfs;
using testing::writeFile;
using Reason = CommitResult::Failure::Reason;

// directory_iterator gives no order, so callers use an unordered match wherever a folder holds
// more than one name.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(BoundTrash, AnItemInADisksTrashReachedThroughABindMountStaysWhereItIs) {
    const FixtureHome home;
    const testing::TemporaryFolder diskFolder;
    const Tmpfs disk(diskFolder.path(), "4m");
    if (disk.failure()) {
        GTEST_SKIP() << "cannot mount a tmpfs for a second disk (" << *disk.failure()
                     << "); mounting needs root";
    }
    const std::string uid = std::to_string(::getuid());
    const std::string own = diskFolder / (".Trash-" + uid);
    const std::string shared = diskFolder / (".Trash/" + uid);
    // Both layouts, .Trash-uid and .Trash/uid, get the same item and info file, so the same checks
    // apply to each.
    for (const auto& trash : {own, shared}) {
        writeFile(trash + "/files/old.txt", "old");
        writeFile(trash + "/info/old.txt.trashinfo", "[Trash Info]\nPath=/old.txt\n");
    }
    for (const auto* folder : {"own", "shared", "files", "disk"}) {
        std::filesystem::create_directories(home / (std::string("bound/") + folder));
    }
    // Four routes lead in: the whole own Trash, the shared per-user Trash, only the own files
    // folder, and the whole disk.
    const BindMount ownShown(own, home / "bound/own");
    const BindMount sharedShown(shared, home / "bound/shared");
    const BindMount filesShown(own + "/files", home / "bound/files");
    const BindMount diskShown(diskFolder.path(), home / "bound/disk");
    ASSERT_FALSE(ownShown.failure() || sharedShown.failure() || filesShown.failure() ||
                 diskShown.failure());

    // Each item is reached by a different mount, and one of them is an info file rather than a
    // trashed item.
    const std::vector<std::string> items = {
        home / "bound/own/files/old.txt",
        home / "bound/own/info/old.txt.trashinfo",
        home / "bound/shared/files/old.txt",
        home / "bound/files/old.txt",
        home / ("bound/disk/.Trash-" + uid + "/files/old.txt"),
    };
    ReviewPile pile;
    for (const auto& item : items) {
        EXPECT_EQ(protectedPlaceOf(item), ProtectedPlace::trash) << item;
        pile.add(ReviewPile::Entry{item, 0, std::nullopt});
    }

    const CommitResult result =
        ReviewCommitter(std::make_shared<SystemTrasher>(),
                        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()))
            .commit(pile);
    std::vector<Reason> reasons;
    for (const auto& failure : result.failed) {
        reasons.push_back(failure.reason);
    }
    // Every item fails with protectedPlace, one failure per item, in the order given.
    EXPECT_THAT(reasons, ::testing::ElementsAreArray(
                             std::vector<Reason>(items.size(), Reason::protectedPlace)));
    for (const auto& trash : {own, shared}) {
        EXPECT_THAT(namesIn(trash), ::testing::UnorderedElementsAre("files", "info")) << trash;
        EXPECT_THAT(namesIn(trash + "/files"), ::testing::ElementsAre("old.txt")) << trash;
        EXPECT_THAT(namesIn(trash + "/info"), ::testing::ElementsAre("old.txt.trashinfo")) << trash;
    }
    // The refusals must not have moved anything into the home Trash either.
    EXPECT_FALSE(isThere(home / ".local/share/Trash/files/old.txt"));
}

}  // namespace
}  // namespace tandor
