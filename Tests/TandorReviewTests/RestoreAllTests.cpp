#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// Putting a long history back at once: how often the history is written, and
// what a kill in the middle leaves for the next start.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::IsEmpty;
using testing::isThere;
using testing::someDay;
using testing::writeFile;

// count items moved from home/files to home/away, a hundred to a folder, with
// their records in the history.
std::vector<HistoryRecord> awayItems(const FixtureHome& home, int count) {
    std::vector<HistoryRecord> records;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::to_string(i / 100) + "/file " + std::to_string(i);
        const std::string away = home / ("away/" + name);
        writeFile(away, name);
        HistoryRecord record(home / ("files/" + name), away, 1, std::nullopt, someDay);
        record.identity = FileIdentity::of(away);
        records.push_back(std::move(record));
    }
    CleanupHistory(CleanupHistory::defaultURL()).append(records);
    return records;
}

std::vector<UUID> idsOf(const std::vector<HistoryRecord>& records) {
    std::vector<UUID> ids;
    for (const auto& record : records) {
        ids.push_back(record.id);
    }
    return ids;
}

// Counts the times a file named name is put in place in folder by a rename,
// as every atomic write of it ends.
class RenamesInto {
  public:
    // The creations of the writes' temporary files come between the renames,
    // which the queue would otherwise merge into one.
    RenamesInto(const std::string& folder, std::string name)
        : watch_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), name_(std::move(name)) {
        EXPECT_GE(::inotify_add_watch(watch_.get(), folder.c_str(), IN_MOVED_TO | IN_CREATE), 0)
            << folder;
    }

    // The renames so far; the events of finished writes are all queued.
    int count() {
        alignas(inotify_event) char events[16384];
        ssize_t length = 0;
        while ((length = ::read(watch_.get(), events, sizeof events)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name_ == event->name) {
                    ++count_;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

  private:
    FileDescriptor watch_;
    std::string name_;
    int count_ = 0;
};

// The put-backs go into the journal beside the history: what they write does
// not grow with the history.
TEST(RestoreAll, PutsBackThousandsOfRecordsWithoutRewritingTheHistory) {
    constexpr int items = 1500;
    const FixtureHome home;
    const std::vector<HistoryRecord> records = awayItems(home, items);
    CleanupHistory history(CleanupHistory::defaultURL());
    RenamesInto writes(paths::deletingLastComponent(history.fileURL()), "history.json");

    const RestoreResult result = history.restoreAll(idsOf(records));

    EXPECT_EQ(result.restored.size(), std::size_t{items});
    EXPECT_THAT(result.failed, IsEmpty());
    EXPECT_EQ(writes.count(), 0);
    for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
        EXPECT_TRUE(record.restored && isThere(record.originalPath)) << record.originalPath;
    }
}

// After a kill and the next load, each item is either back with its record
// saying so, or still away with its record saying that.
TEST(RestoreAll, AKillAtAnyMomentLeavesEachItemWhereItsRecordSays) {
    constexpr int items = 400;
    constexpr int kills = 10;
    testing::KillTestSetting setting;
    const FixtureHome home;
    std::vector<UUID> ids;
    const auto freshStart = [&] {
        std::filesystem::remove_all(home / "files");
        std::filesystem::remove_all(home / "away");
        std::filesystem::remove_all(home / ".local");
        ids = idsOf(awayItems(home, items));
    };
    const auto expectEachWhereItsRecordSays = [&] {
        std::vector<std::string> problems;
        for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
            const std::string recorded = record.restored ? record.originalPath : record.trashedPath;
            const std::string other = record.restored ? record.trashedPath : record.originalPath;
            if (!isThere(recorded) || isThere(other)) {
                problems.push_back((record.restored ? "recorded back: " : "recorded away: ") +
                                   record.originalPath);
            }
        }
        EXPECT_THAT(problems, IsEmpty());
    };

    testing::killAtRandomMoments(
        setting.random, kills, freshStart,
        [&] { CleanupHistory(CleanupHistory::defaultURL()).restoreAll(ids); },
        expectEachWhereItsRecordSays, expectEachWhereItsRecordSays);
}

// A program that saves at an item's name as the item comes back, on a disk
// refusing the no-replace rename and hard links: it opens the file held at the
// name and writes part of its save, the item takes the name, and the rest of
// the save arrives while the batch's next item comes back.
class LateSave {
  public:
    static int renameThenSaveLate(int fromFolder, const char* from, int toFolder, const char* to) {
        const std::string name = std::filesystem::path(to).filename();
        if (name == "file 0") {
            saving.reset(::openat(toFolder, to, O_WRONLY | O_CLOEXEC));
            EXPECT_EQ(::write(saving.get(), "their", 5), 5);
        } else if (name == "file 1" && saving.get() >= 0) {
            EXPECT_EQ(::write(saving.get(), "s", 1), 1);
            saving.reset();
        }
        return ::renameat(fromFolder, from, toFolder, to);
    }

    static inline FileDescriptor saving;
};

TEST(RestoreAll, ASaveIntoAHeldNameFinishedLaterInTheBatchIsKeptWhole) {
    FixtureHome home;
    const auto records = awayItems(home, 2);
    const RenameCallsOverride disk(
        {&testing::refuseFlag, &testing::refuseLink, &LateSave::renameThenSaveLate});

    const auto result = CleanupHistory(CleanupHistory::defaultURL()).restoreAll(idsOf(records));

    EXPECT_THAT(result.failed, IsEmpty());
    EXPECT_EQ(contentsOf(home / "files/0/file 0"), "0/file 0");
    EXPECT_EQ(contentsOf(home / "files/0/file 0 2"), "theirs");
    EXPECT_THAT(result.keptFromOthers, ::testing::ElementsAre(home / "files/0/file 0 2"));
}

}  // namespace
}  // namespace tandor
