#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TestSupport/FifoReader.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::HasSubstr;
using testing::someDay;
using testing::writeFile;

const std::string notRegular = "Cannot use the lock file, which is not a regular file:";

std::string lockPath() {
    return SortingStore::defaultURL() + ".moving";
}

// A pipe at the lock's name and a plan a kill left pending, which the next
// load must check against the lock: the load refuses the pipe instead of
// waiting for a writer for good.
TEST(PlanLock, APipeAtItsNameFailsTheLoadWithoutWaiting) {
    const FixtureHome home;
    const nlohmann::json planned = {
        {"id", UUID::random().string()},       {"originalPath", home / "a.txt"},
        {"movedPath", home / "Sorting/a.txt"}, {"bytes", 1},
        {"date", "2025-01-02T03:04:05Z"},      {"undone", false}};
    writeFile(StoreJournal::pathFor(SortingStore::defaultURL()),
              StoreJournal::line({{"planned", planned}, {"recent", home / "Sorting"}}));
    testing::makeFifo(lockPath());

    std::string refusal;
    const bool returned = testing::returnsWithoutAWriter(lockPath(), [&] {
        try {
            const SortingStore store(SortingStore::defaultURL());
        } catch (const FileError& error) {
            refusal = error.what();
        }
    });

    EXPECT_TRUE(returned) << "the load waited for a writer at the lock's pipe";
    EXPECT_THAT(refusal, HasSubstr(notRegular + " " + lockPath()));
}

TEST(PlanLock, APipeAtItsNameStopsAMoveBeforeAnythingMoves) {
    const FixtureHome home;
    writeFile(home / "a.txt", "a");
    SortingStore store(SortingStore::defaultURL());
    std::filesystem::create_directories(paths::deletingLastComponent(lockPath()));
    testing::makeFifo(lockPath());

    try {
        store.move(home / "a.txt", 1, home / "Sorting", std::nullopt, someDay);
        ADD_FAILURE() << "moved with a pipe at the lock's name";
    } catch (const MoveError& error) {
        EXPECT_EQ(error.errorCase(), MoveError::Case::notRecorded);
        EXPECT_THAT(error.what(), HasSubstr(notRegular));
    }
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
}

}  // namespace
}  // namespace tandor
