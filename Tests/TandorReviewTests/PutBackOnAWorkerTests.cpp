#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/QuarantineTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// The application puts an item back from another disk on a worker while the
// window's thread keeps reading the same store object; the thread sanitizer
// build runs these to find what the two share unguarded.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::QuarantineTrasher;
using testing::someDay;
using testing::writeFile;

// Runs work on a thread, and read on this one until work has ended.
void readWhile(const std::function<void()>& work, const std::function<void()>& read) {
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        work();
        ended = true;
    });
    do {
        read();
    } while (!ended);
    worker.join();
}

class PutBackOnAWorker : public testing::OnTwoDisks<> {
  protected:
    // A file large enough that the copy back takes many reads' time.
    std::string bigFile(const std::string& name) {
        const std::string path = home / ("files/" + name);
        writeFile(path, std::string(std::size_t{8} << 20, 'b'));
        return path;
    }
};

TEST_F(PutBackOnAWorker, TheHistoryIsReadWhileItsItemComesBack) {
    const std::string original = bigFile("history.bin");
    const std::string trashed = QuarantineTrasher(other / "away").trash(original).path;
    HistoryRecord record(original, trashed, 1, std::nullopt, someDay);
    record.identity = FileIdentity::of(trashed);
    CleanupHistory history(CleanupHistory::defaultURL());
    history.append({record});

    RestoreResult result;
    readWhile([&] { result = history.restoreAll({record.id}); },
              [&] {
                  EXPECT_EQ(history.records().size(), 1u);
                  history.status(record);
                  history.sessions(60);
              });
    EXPECT_EQ(result.restored.size(), 1u);
    EXPECT_TRUE(history.records().front().restored);
    EXPECT_EQ(contentsOf(original).size(), std::size_t{8} << 20);
}

TEST_F(PutBackOnAWorker, TheSortingStoreIsReadWhileItsItemComesBack) {
    const std::string original = bigFile("sorted.bin");
    std::filesystem::create_directories(other / "sorted");
    SortingStore store(SortingStore::defaultURL());
    const SortingFolder folder = store.addFolder(other / "sorted", someDay);
    const MoveRecord moved = store.move(original, 1, folder.id, someDay).record;

    readWhile([&] { EXPECT_NO_THROW(store.undo(moved.id)); },
              [&] {
                  EXPECT_EQ(store.moves().size(), 1u);
                  store.folders();
                  store.items(folder.id);
                  store.recentDestinations();
              });
    EXPECT_TRUE(store.moves().front().undone);
    EXPECT_EQ(contentsOf(original).size(), std::size_t{8} << 20);
}

}  // namespace
}  // namespace tandor
