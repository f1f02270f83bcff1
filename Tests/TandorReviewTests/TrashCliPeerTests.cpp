#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "ReviewTestSupport.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/TrashCli.hpp"

// trash-cli reads the freedesktop Trash on its own; what it lists is what the
// other Trash tools of the desktop see of our items.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::trashPut;
using testing::trashRestore;
using testing::writeFile;

// What trash-list prints for the Trash under XDG_DATA_HOME (and for any other
// disk's Trash it finds). Fails the test when trash-list cannot be run.
std::string trashList() {
    FILE* pipe = ::popen("trash-list 2>/dev/null", "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start trash-list";
        return "";
    }
    std::string output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, count);
    }
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "trash-list failed; scripts/setup installs trash-cli";
    return output;
}

// The line trash-list prints for the item: its deletion date with a space for
// the "T", then its original path.
std::string expectedLine(const HistoryRecord& record) {
    const std::string info =
        paths::deletingLastComponent(paths::deletingLastComponent(record.trashedPath)) + "/info/" +
        paths::lastComponent(record.trashedPath) + ".trashinfo";
    const std::string contents = contentsOf(info);
    const auto start = contents.find("DeletionDate=") + 13;
    std::string date = contents.substr(start, 19);
    date[10] = ' ';
    return date + " " + record.originalPath + "\n";
}

// Commits report, a file of 6 bytes, to the Trash; the record of its move.
HistoryRecord trashedReport(const std::string& report,
                            const std::shared_ptr<CleanupHistory>& history) {
    writeFile(report, "report");
    ReviewPile pile;
    pile.add({report, 6, std::nullopt});
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    EXPECT_EQ(result.moved.size(), 1u);
    return result.moved.at(0);
}

TEST(SystemTrasherPeer, TrashListSeesOurItemsAndForgetsThoseWePutBack) {
    const FixtureHome home;
    writeFile(home / "Downloads/big movie (1) é%.mkv", "movie");
    writeFile(home / "Projects/old/build/out.o", "object");
    writeFile(home / "Other/big movie (1) é%.mkv", "another");
    ReviewPile pile;
    pile.add({home / "Downloads/big movie (1) é%.mkv", 5, std::nullopt});
    pile.add({home / "Projects/old/build", 6, std::nullopt});
    pile.add({home / "Other/big movie (1) é%.mkv", 7, std::nullopt});
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    ASSERT_EQ(result.moved.size(), 3u);

    const std::string listed = trashList();
    for (const auto& record : result.moved) {
        EXPECT_THAT(listed, HasSubstr(expectedLine(record)));
    }

    const std::string putBack = expectedLine(result.moved[0]);
    history->restore(result.moved[0].id);
    const std::string after = trashList();
    EXPECT_THAT(after, Not(HasSubstr(putBack)));
    EXPECT_THAT(after, HasSubstr(expectedLine(result.moved[1])));
    EXPECT_THAT(after, HasSubstr(expectedLine(result.moved[2])));
}

TEST(SystemTrasherPeer, HistoryFollowsTrashRestoreAndASecondTrashingUnderTheSameName) {
    const FixtureHome home;
    const std::string report = home / "Documents/Taxes/report.pdf";
    writeFile(report, "report");
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const ReviewCommitter committer(std::make_shared<SystemTrasher>(), history);
    const auto commit = [&] {
        ReviewPile pile;
        pile.add({report, 6, std::nullopt});
        const auto result = committer.commit(pile);
        EXPECT_EQ(result.moved.size(), 1u);
        return result.moved.empty() ? HistoryRecord(report, "", 0, std::nullopt, Date())
                                    : result.moved.front();
    };

    const HistoryRecord first = commit();
    trashRestore(report);
    ASSERT_EQ(contentsOf(report), "report");
    EXPECT_EQ(history->status(first), RestoreStatus::putBackElsewhere);

    const HistoryRecord second = commit();
    ASSERT_EQ(second.trashedPath, first.trashedPath);
    EXPECT_EQ(history->status(first), RestoreStatus::putBackElsewhere);
    EXPECT_EQ(history->status(second), RestoreStatus::restorable);
    EXPECT_THROW(history->restore(first.id), ReviewError);
    history->restore(second.id);
    EXPECT_EQ(contentsOf(report), "report");
    const auto records = history->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].restored);
    EXPECT_TRUE(records[1].restored);
}

// Another tool that put the item back and trashed it again under the same
// name wrote an info file of its own: the record no longer names that item.
TEST(SystemTrasherPeer, AnInfoFileWrittenLaterIsNotTheRecordsOwn) {
    const FixtureHome home;
    const std::string report = home / "Documents/report.pdf";
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const HistoryRecord record = trashedReport(report, history);
    ASSERT_TRUE(record.trashInfo.has_value());
    EXPECT_EQ(history->status(record), RestoreStatus::restorable);

    const std::string info = *SystemTrasher::infoPathFor(record.trashedPath);
    writeFile(info, "[Trash Info]\nPath=" + report + "\nDeletionDate=2030-01-02T03:04:05\n");
    EXPECT_EQ(history->status(record), RestoreStatus::noLongerInTrash);
    EXPECT_THROW(history->restore(record.id), ReviewError);
    EXPECT_TRUE(FileMover::exists(record.trashedPath));
}

// trash-restore put the item back, then it left its place or another file
// took it, and another program's item of that name now holds its slot in the
// Trash: nothing says the Trash was emptied, and that item is not put back.
TEST(SystemTrasherPeer, AnItemPutBackOutsideWhoseSlotHoldsAnotherItemIsNoLongerInTheTrash) {
    for (const bool replacedAtItsPlace : {false, true}) {
        const FixtureHome home;
        const std::string report = home / "Documents/report.pdf";
        auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
        const HistoryRecord record = trashedReport(report, history);

        trashRestore(report);
        if (replacedAtItsPlace) {
            writeFile(home / "new.pdf", "new report");
            std::filesystem::rename(home / "new.pdf", report);
        } else {
            writeFile(home / "Elsewhere/.keep", "");
            std::filesystem::rename(report, home / "Elsewhere/report.pdf");
        }
        writeFile(home / "Other/report.pdf", "another program's");
        trashPut(home / "Other/report.pdf");
        ASSERT_EQ(contentsOf(record.trashedPath), "another program's");

        EXPECT_EQ(history->status(record), RestoreStatus::noLongerInTrash) << replacedAtItsPlace;
        EXPECT_THROW(history->restore(record.id), ReviewError);
        EXPECT_EQ(contentsOf(record.trashedPath), "another program's");
        EXPECT_EQ(FileMover::exists(report), replacedAtItsPlace);
    }
}

TEST(SystemTrasherPeer, ALongNameIsListedAndPutBackWhole) {
    const FixtureHome home;
    // The Trash has to cut this name among its two-byte characters.
    std::string name(82, 'n');
    for (int i = 0; i < 82; ++i) {
        name += "\xC3\xA9";
    }
    name += ".pdf";
    writeFile(home / "a/" + name, "first");
    writeFile(home / "b/" + name, "second");
    ReviewPile pile;
    pile.add({home / "a/" + name, 5, std::nullopt});
    pile.add({home / "b/" + name, 6, std::nullopt});
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    ASSERT_EQ(result.moved.size(), 2u);

    const std::string listed = trashList();
    EXPECT_THAT(listed, HasSubstr(expectedLine(result.moved[0])));
    EXPECT_THAT(listed, HasSubstr(expectedLine(result.moved[1])));

    const std::string putBack = expectedLine(result.moved[1]);
    history->restore(result.moved[1].id);
    EXPECT_EQ(contentsOf(home / "b/" + name), "second");
    const std::string after = trashList();
    EXPECT_THAT(after, Not(HasSubstr(putBack)));
    EXPECT_THAT(after, HasSubstr(expectedLine(result.moved[0])));
}

}  // namespace
}  // namespace tandor
