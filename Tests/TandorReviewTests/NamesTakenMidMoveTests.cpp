#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuseDisk.hpp"
#include "NameRacer.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// Another program makes files and folders at the very names that put-backs
// and sorting moves reach for, on a disk that refuses both the no-replace
// rename and hard links, where no rename refuses a taken name: nothing it made
// is ever replaced, and every item ends whole in one place, as recorded.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using testing::NameRacer;
using testing::someDay;
using testing::writeFile;
using Makes = NameRacer::Makes;

constexpr int itemsOfEachKind = 6;

// An item of the home: a file, or a folder with a file in it, each holding
// its own text.
struct Item {
    std::string path;
    Makes kind;

    std::string text() const { return "mine: " + path; }
    std::string textPath(const std::string& at) const {
        return kind == Makes::file ? at : at + "/inside.txt";
    }
    void make() const { writeFile(textPath(path), text()); }
    bool isWholeAt(const std::string& at) const { return contentsOf(textPath(at)) == text(); }
};

// The disk the home lives on.
enum class Disk { playedThroughTheSeam, fuseExfat };

std::string diskName(Disk disk) {
    return disk == Disk::fuseExfat ? "FuseExfat" : "PlayedThroughTheSeam";
}

class NamesTakenMidMove : public ::testing::TestWithParam<Disk> {
  protected:
    void SetUp() override {
        if (GetParam() == Disk::fuseExfat) {
            exfat.emplace(home.path());
            if (exfat->failure()) {
                GTEST_SKIP() << "no FUSE exFAT disk on the home here (" << *exfat->failure() << ")";
            }
        }
        for (int number = 0; number < itemsOfEachKind; ++number) {
            items.push_back(
                {home / ("racing/file " + std::to_string(number) + ".txt"), Makes::file});
            items.push_back({home / ("racing/folder " + std::to_string(number)), Makes::folder});
        }
        for (const auto& item : items) {
            item.make();
        }
    }

    // The racer at the given paths, each to make what the item there is.
    std::unique_ptr<NameRacer> racerAt(const std::vector<std::string>& paths) const {
        std::map<std::string, Makes> watched;
        for (std::size_t index = 0; index < items.size(); ++index) {
            watched.emplace(paths[index], items[index].kind);
        }
        return std::make_unique<NameRacer>(GetParam() == Disk::fuseExfat
                                               ? NameRacer::Disk::asItIs
                                               : NameRacer::Disk::refusingFlagAndLinks,
                                           watched);
    }

    static void expectNothingReplaced(const NameRacer& racer) {
        EXPECT_EQ(racer.replaced(), 0) << "of " << racer.made().size() << " items it made";
        EXPECT_FALSE(racer.made().empty()) << "the racer never got to make anything";
    }

    std::vector<std::string> originals() const {
        std::vector<std::string> paths;
        for (const auto& item : items) {
            paths.push_back(item.path);
        }
        return paths;
    }

    FixtureHome home;
    std::optional<testing::ExfatDisk> exfat;
    std::vector<Item> items;
};

TEST_P(NamesTakenMidMove, APutBackFromTheTrashReplacesNothing) {
    const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    ReviewPile pile;
    for (const auto& item : items) {
        pile.add({item.path, 1, std::nullopt});
    }
    const auto committed = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    ASSERT_EQ(committed.moved.size(), items.size());
    std::vector<UUID> ids;
    for (const auto& record : committed.moved) {
        ids.push_back(record.id);
    }

    const auto racer = racerAt(originals());
    const auto restored = history->restoreAll(ids);

    expectNothingReplaced(*racer);
    ASSERT_EQ(restored.restored.size() + restored.failed.size(), items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& record = committed.moved[index];
        const bool isBack = std::any_of(restored.restored.begin(), restored.restored.end(),
                                        [&](const auto& back) { return back.id == record.id; });
        EXPECT_TRUE(items[index].isWholeAt(isBack ? record.originalPath : record.trashedPath))
            << record.originalPath << (isBack ? " put back" : " still in the Trash");
    }
}

TEST_P(NamesTakenMidMove, ASortingMoveAndItsUndoReplaceNothing) {
    SortingStore store(SortingStore::defaultURL());
    std::vector<std::string> targets;
    for (const auto& item : items) {
        targets.push_back(home /
                          ("Sorting/" + std::filesystem::path(item.path).filename().string()));
    }
    std::filesystem::create_directories(home / "Sorting");

    std::vector<std::optional<MoveRecord>> moved;
    {
        const auto racer = racerAt(targets);
        for (const auto& item : items) {
            try {
                moved.push_back(
                    store.move(item.path, 1, home / "Sorting", std::nullopt, someDay).record);
            } catch (const std::exception&) {
                moved.emplace_back();
            }
        }
        expectNothingReplaced(*racer);
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        EXPECT_TRUE(
            items[index].isWholeAt(moved[index] ? moved[index]->movedPath : items[index].path))
            << items[index].path;
    }

    const auto racer = racerAt(originals());
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!moved[index]) {
            continue;
        }
        bool isBack = false;
        try {
            store.undo(moved[index]->id);
            isBack = true;
        } catch (const std::exception&) {
        }
        EXPECT_TRUE(items[index].isWholeAt(isBack ? items[index].path : moved[index]->movedPath))
            << items[index].path << (isBack ? " put back" : " still sorted");
    }
    // What the racer let through the moves may all go back by copies into
    // names made exclusively, which it is not set on: it need not have made
    // anything here, but nothing it made may be gone.
    EXPECT_EQ(racer->replaced(), 0) << "of " << racer->made().size() << " items it made";
}

INSTANTIATE_TEST_SUITE_P(OnADiskWithoutTheFlagOrLinks, NamesTakenMidMove,
                         ::testing::Values(Disk::playedThroughTheSeam, Disk::fuseExfat),
                         [](const auto& row) { return diskName(row.param); });

}  // namespace
}  // namespace tandor
