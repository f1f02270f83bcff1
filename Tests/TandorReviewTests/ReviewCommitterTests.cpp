/*
 * Tests how a ReviewCommitter moves a ReviewPile's entries through a Trasher and records them in a
 * CleanupHistory, and what the HistoryJournal beside the history keeps when a save fails or a
 * commit is cut short. Each test writes files into a FixtureHome, fills a pile and commits it. It
 * then checks the CommitResult's moved, failed, partiallyMoved and saveError, the history reloaded
 * from its default location, and whether the journal file is still there. Small Trasher classes
 * wrap or replace the quarantine and system trashers to force failing syncs, partial moves and
 * chosen errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorReview/TrashInfoStamp.hpp"
#include "TestSupport/QuarantineTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::QuarantineTrasher;
using Entry = ReviewPile::Entry;
using testing::contentsOf;
using testing::FixtureHome;
using testing::isThere;
using testing::writeFile;

// A clock that moves one second on at every reading.
ReviewCommitter::Clock tickingClock() {
    // The capture is mutable and is advanced before each return, so the first reading is
    // 1'750'000'001 s and the next is 1'750'000'002 s. Record dates therefore rise strictly from
    // item to item, which the order check on moved dates relies on.
    return [tick = Date{std::chrono::seconds{1'750'000'000}}]() mutable {
        tick += std::chrono::seconds{1};
        return tick;
    };
}

// The committer shares the history pointer with the fixture, so a test can read f.history's
// in-memory records after a commit. Members are built in declaration order, so home exists before
// the quarantine path under it is formed.
struct CommitFixture {
    FixtureHome home;
    std::shared_ptr<CleanupHistory> history =
        std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    ReviewCommitter committer{std::make_shared<QuarantineTrasher>(home / "quarantine"), history,
                              tickingClock()};
};

// Even with nothing to move, commit writes the history, here as an empty JSON array.
TEST(ReviewCommitter, AnEmptyPileStillWritesTheHistory) {
    CommitFixture f;
    ReviewPile pile;
    const auto result = f.committer.commit(pile);
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(result.freedBytes(), 0);
    EXPECT_FALSE(result.saveError);
    EXPECT_EQ(contentsOf(CleanupHistory::defaultURL()), "[]\n");
}

// "b" is never written, so only its own item fails, with reason gone; "a" before it and "c" after
// it still move, and moved keeps pile order.
TEST(ReviewCommitter, OneFailureStopsOnlyItsOwnItem) {
    CommitFixture f;
    writeFile(f.home / "a", "a");
    writeFile(f.home / "c/inner", "c");
    ReviewPile pile;
    pile.add(Entry{f.home / "a", 1000, "caches.user"});
    pile.add(Entry{f.home / "b", 2000, std::nullopt});
    pile.add(Entry{f.home / "c", 3000, std::nullopt});

    const auto result = f.committer.commit(pile);

    ASSERT_EQ(result.moved.size(), 2u);
    EXPECT_EQ(result.moved[0].originalPath, f.home / "a");
    EXPECT_EQ(result.moved[0].ruleID, "caches.user");
    EXPECT_EQ(result.moved[1].originalPath, f.home / "c");
    EXPECT_FALSE(result.moved[1].ruleID);
    EXPECT_LT(result.moved[0].date, result.moved[1].date);
    EXPECT_EQ(contentsOf(result.moved[1].trashedPath + "/inner"), "c");
    // freedBytes counts only moved entries: 1000 + 3000 = 4000, without the 2000 of the missing
    // "b".
    EXPECT_EQ(result.freedBytes(), 4000);
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(result.failed[0].path, f.home / "b");
    EXPECT_THAT(result.failed[0].error, ::testing::HasSubstr("No such file or directory"));
    EXPECT_EQ(result.failed[0].reason, CommitResult::Failure::Reason::gone);
    // The saved history holds the moved records and nothing for the failure.
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(), result.moved);
}

// Each record holds the identity of its item and the stamp of its info file
// as the Trash holds them, which the trasher tells from the move itself.
TEST(ReviewCommitter, RecordsTheIdentityAndInfoStampTheTrashHolds) {
    const FixtureHome home;
    writeFile(home / "a", "a");
    writeFile(home / "b/c", "c");
    ReviewPile pile;
    pile.add(Entry{home / "a", 1, std::nullopt});
    pile.add(Entry{home / "b", 1, std::nullopt});
    const auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());

    // Here a real SystemTrasher moves the items, so the identity and info stamp come from the
    // Trash itself rather than from a quarantine.
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);

    ASSERT_EQ(result.moved.size(), 2u);
    for (const auto& record : result.moved) {
        SCOPED_TRACE(record.trashedPath);
        const auto identity = FileIdentity::of(record.trashedPath);
        ASSERT_TRUE(identity && record.identity);
        EXPECT_EQ(record.identity->device, identity->device);
        EXPECT_EQ(record.identity->inode, identity->inode);
        EXPECT_EQ(record.identity->look, identity->look);
        EXPECT_EQ(record.identity->volume, identity->volume);
        const auto infoPath = SystemTrasher::infoPathFor(record.trashedPath);
        ASSERT_TRUE(infoPath);
        EXPECT_EQ(record.trashInfo, TrashInfoStamp::of(*infoPath));
    }
}

// A folder where the history's lock file belongs: the history reads, but no
// save of it can succeed until the folder goes.
std::string blockHistorySaves() {
    const std::string lock = CleanupHistory::defaultURL() + ".lock";
    // create_directories also makes any missing parents, the support folder among them, so the
    // block works on a fresh home.
    std::filesystem::create_directories(lock);
    return lock;
}

// The move still happens even though the save fails. The record stays in result.moved and in the
// shared history's memory, and saveError names the support folder. Once the lock folder is gone,
// committing an empty pile saves the held record to disk.
TEST(ReviewCommitter, AFailedSaveKeepsTheResultAndTheRecordsForTheNextSave) {
    CommitFixture f;
    writeFile(f.home / "a", "a");
    const std::string lock = blockHistorySaves();
    ReviewPile pile;
    pile.add(Entry{f.home / "a", 10, std::nullopt});

    const auto result = f.committer.commit(pile);

    ASSERT_TRUE(result.saveError);
    EXPECT_THAT(*result.saveError, ::testing::HasSubstr(supportFolderPath()));
    ASSERT_EQ(result.moved.size(), 1u);
    EXPECT_EQ(f.history->records(), result.moved);

    std::filesystem::remove(lock);
    ReviewPile empty;
    EXPECT_FALSE(f.committer.commit(empty).saveError);
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(), result.moved);
}

// The records of a commit whose history could not be saved used to live only
// in the program's memory; now the journal keeps them for the next start.
TEST(ReviewCommitter, RecordsOfAFailedSaveOutliveTheProgramInTheJournal) {
    CommitFixture f;
    writeFile(f.home / "a", "a");
    writeFile(f.home / "b", "b");
    const std::string lock = blockHistorySaves();
    ReviewPile pile;
    pile.add(Entry{f.home / "a", 10, "caches.user"});
    pile.add(Entry{f.home / "b", 20, std::nullopt});

    const auto result = f.committer.commit(pile);
    ASSERT_TRUE(result.saveError);
    ASSERT_EQ(result.moved.size(), 2u);

    std::filesystem::remove(lock);
    // recover runs on its own here, without a commit; it merges the journal's records into the
    // history and then deletes the journal file.
    HistoryJournal::recover(CleanupHistory::defaultURL(), QuarantineTrasher(f.home / "quarantine"));
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(), result.moved);
    EXPECT_FALSE(isThere(HistoryJournal::pathFor(CleanupHistory::defaultURL())));
}

// Moves into the Trash and notes what it is asked to make durable; fails to
// when told to.
class NotingTrasher final : public Trasher {
  public:
    explicit NotingTrasher(bool fails) : fails_(fails) {}

    MoveOutcome trash(const std::string& path) const override { return trasher_.trash(path); }

    // The paths are appended before the throw, so the test sees what was asked to be made durable
    // even when the sync fails. The member is mutable because this override is const.
    void makeDurable(const std::vector<std::string>& trashedPaths) const override {
        madeDurable.insert(madeDurable.end(), trashedPaths.begin(), trashedPaths.end());
        if (fails_) {
            throw FileError("Cannot write", "/the disk", EIO);
        }
    }

    mutable std::vector<std::string> madeDurable;

  private:
    SystemTrasher trasher_;
    bool fails_;
};

// The Trash's notes of a commit's moves are synced once, at its end; until
// they are durable the journal must stay, and what it holds then adds nothing
// at the next start.
TEST(ReviewCommitter, TheJournalStaysUntilTheTrashersNotesAreDurable) {
    // The loop runs once with a succeeding sync and once with a failing one. Either way commit
    // reports no saveError and hands both trashed paths, in pile order, to makeDurable. The
    // journal stays only when the sync failed. Running recover then leaves the history equal to
    // moved, with nothing doubled, and removes the journal.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the sync fails" : "the sync succeeds");
        const FixtureHome home;
        writeFile(home / "a", "a");
        writeFile(home / "b", "b");
        const auto trasher = std::make_shared<NotingTrasher>(fails);
        ReviewPile pile;
        pile.add(Entry{home / "a", 1, std::nullopt});
        pile.add(Entry{home / "b", 1, std::nullopt});

        const auto result =
            ReviewCommitter(trasher, std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()),
                            tickingClock())
                .commit(pile);

        ASSERT_EQ(result.moved.size(), 2u);
        EXPECT_FALSE(result.saveError);
        EXPECT_EQ(trasher->madeDurable, (std::vector<std::string>{result.moved[0].trashedPath,
                                                                  result.moved[1].trashedPath}));
        EXPECT_EQ(isThere(HistoryJournal::pathFor(CleanupHistory::defaultURL())), fails);
        HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher());
        EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(), result.moved);
        EXPECT_FALSE(isThere(HistoryJournal::pathFor(CleanupHistory::defaultURL())));
    }
}

// A plain file at the support folder's path makes writing each record ahead fail. Neither item is
// then moved: both fail as notRecorded with the path's "Not a directory" error, both files keep
// their contents, and saveError is set too.
TEST(ReviewCommitter, AnItemWhoseRecordCannotBeWrittenAheadStaysWhereItIsAndSaysWhy) {
    CommitFixture f;
    writeFile(f.home / "a", "a");
    writeFile(f.home / "b", "b");
    writeFile(supportFolderPath(), "a plain file where the folder belongs");
    ReviewPile pile;
    pile.add(Entry{f.home / "a", 10, std::nullopt});
    pile.add(Entry{f.home / "b", 20, std::nullopt});

    const auto result = f.committer.commit(pile);

    EXPECT_TRUE(result.moved.empty());
    ASSERT_EQ(result.failed.size(), 2u);
    for (const auto& failure : result.failed) {
        EXPECT_THAT(failure.error, ::testing::HasSubstr(supportFolderPath() + ": Not a directory"));
        EXPECT_EQ(failure.reason, CommitResult::Failure::Reason::notRecorded);
    }
    EXPECT_EQ(contentsOf(f.home / "a"), "a");
    EXPECT_EQ(contentsOf(f.home / "b"), "b");
    EXPECT_TRUE(result.saveError);
}

TEST(ReviewCommitter, ACommitFirstRecoversWhatACommitCutShortLeftInTheJournal) {
    CommitFixture f;
    const QuarantineTrasher trasher(f.home / "quarantine");
    writeFile(f.home / "earlier", "e");
    // trashedPath starts empty and is filled from the trasher's outcome before noteMoved,
    // following the plan, move, note order a commit takes.
    HistoryRecord earlier(f.home / "earlier", "", 5, std::nullopt, Date{std::chrono::hours{1}});
    {
        // Cut short after one move: the journal stays, never merged.
        HistoryJournal journal(*f.history, trasher);
        journal.plan({{earlier, FileIdentity::of(earlier.originalPath)}});
        earlier.trashedPath = trasher.trash(earlier.originalPath).path;
        journal.noteMoved(earlier);
    }
    writeFile(f.home / "later", "l");
    ReviewPile pile;
    pile.add(Entry{f.home / "later", 7, std::nullopt});

    // Before it moves "later", commit recovers the left-over journal, so the history holds the
    // earlier record first and the journal is gone afterwards.
    const auto result = f.committer.commit(pile);

    ASSERT_EQ(result.moved.size(), 1u);
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(),
              (std::vector<HistoryRecord>{earlier, result.moved[0]}));
    EXPECT_FALSE(isThere(HistoryJournal::pathFor(CleanupHistory::defaultURL())));
}

// Moves as the quarantine does, and says that an entry named "partly..." left
// its "late" file behind, as a move across disks does for a file written
// meanwhile.
class PartlyMovingTrasher final : public Trasher {
  public:
    explicit PartlyMovingTrasher(std::string folder) : quarantine_(std::move(folder)) {}

    MoveOutcome trash(const std::string& path) const override {
        MoveOutcome outcome = quarantine_.trash(path);
        if (paths::lastComponent(path).starts_with("partly")) {
            // The "late" path is only reported, never created; the test checks that the committer
            // passes it through.
            outcome.leftBehind.push_back(path + "/late");
        }
        return outcome;
    }

  private:
    QuarantineTrasher quarantine_;
};

// The partial item still counts as moved, so there are two moved records; partiallyMoved lists it
// again with the path reported as left behind.
TEST(ReviewCommitter, APartialMoveIsRecordedAndListedWithWhatStayedBehind) {
    const FixtureHome home;
    writeFile(home / "partly/early", "e");
    writeFile(home / "whole", "w");
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    ReviewPile pile;
    pile.add(Entry{home / "partly", 1, std::nullopt});
    pile.add(Entry{home / "whole", 1, std::nullopt});

    const auto result =
        ReviewCommitter(std::make_shared<PartlyMovingTrasher>(home / "q"), history).commit(pile);

    ASSERT_EQ(result.moved.size(), 2u);
    ASSERT_EQ(result.partiallyMoved.size(), 1u);
    EXPECT_EQ(result.partiallyMoved[0].originalPath, home / "partly");
    EXPECT_EQ(result.partiallyMoved[0].leftBehind, std::vector<std::string>{home / "partly/late"});
}

// Throws, for each path, the error the test gave for it.
class RefusingTrasher final : public Trasher {
  public:
    explicit RefusingTrasher(std::map<std::string, std::function<void()>> throwers)
        : throwers_(std::move(throwers)) {}

    MoveOutcome trash(const std::string& path) const override {
        // at throws std::out_of_range for a path without a thrower. Every pile path here has one,
        // so the return below is reached only by a thrower that does not throw.
        throwers_.at(path)();
        return {};
    }

  private:
    std::map<std::string, std::function<void()>> throwers_;
};

// Pile paths are home/0 to home/9 in table order, so failed[i] lines up with cases[i] as long as
// failures keep pile order. ENOENT and sourceMissing both map to gone, EACCES and EROFS to
// noPermission, and EIO to other, as does an error that is not a FileError.
TEST(ReviewCommitter, EachFailureCarriesTheKindOfItsError) {
    using enum CommitResult::Failure::Reason;
    const struct {
        std::function<void()> thrower;
        CommitResult::Failure::Reason reason;
    } cases[] = {
        {[] { throw FileError("Cannot move to the Trash", "/x", ENOENT); }, gone},
        {[] { throw MoveError::sourceMissing("/x"); }, gone},
        {[] { throw FileError("Cannot move to the Trash", "/x", EBUSY); }, inUse},
        {[] { throw FileError("Cannot move to the Trash", "/x", EACCES); }, noPermission},
        {[] { throw FileError("Cannot move to the Trash", "/x", EROFS); }, noPermission},
        {[] { throw FileError("Cannot create", "/x", ENOSPC); }, noSpace},
        {[] { throw ReviewError::protectedFromTrash("/x"); }, protectedPlace},
        {[] { throw ReviewError::noTrashOnVolume("/x"); }, noTrash},
        {[] { throw FileError("Cannot move to the Trash", "/x", EIO); }, other},
        {[] { throw std::runtime_error("odd"); }, other},
    };
    FixtureHome home;
    std::map<std::string, std::function<void()>> throwers;
    ReviewPile pile;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = home / std::to_string(i);
        throwers[path] = cases[i].thrower;
        pile.add(Entry{path, 1, std::nullopt});
    }
    const ReviewCommitter committer(std::make_shared<RefusingTrasher>(throwers),
                                    std::make_shared<CleanupHistory>(CleanupHistory::defaultURL()));

    const auto result = committer.commit(pile);

    ASSERT_EQ(result.failed.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(result.failed[i].reason, cases[i].reason) << result.failed[i].error;
    }
}

// The name's raw non-ASCII bytes must survive the history's save and reload byte for byte. The
// restore must then put the contents back at that exact path.
TEST(ReviewCommitter, ANameThatIsNotUTF8GoesToTheTrashAndComesBack) {
    const FixtureHome home;
    const std::string original = home / "docs/r\xE9sum\xE9 \xFF.txt";
    writeFile(original, "bytes");
    ReviewPile pile;
    pile.add(Entry{original, 5, std::nullopt});
    auto history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), history).commit(pile);
    ASSERT_EQ(result.moved.size(), 1u);
    EXPECT_FALSE(isThere(original));

    CleanupHistory reloaded(CleanupHistory::defaultURL());
    ASSERT_EQ(reloaded.records().size(), 1u);
    EXPECT_EQ(reloaded.records()[0].originalPath, original);
    EXPECT_EQ(reloaded.records()[0].trashedPath, result.moved[0].trashedPath);
    reloaded.restore(result.moved[0].id);
    EXPECT_EQ(contentsOf(original), "bytes");
    // The Trash's info folder under the fixture home ends empty, so the restore also removed the
    // item's info file.
    EXPECT_TRUE(std::filesystem::is_empty(home / ".local/share/Trash/info"));
}

}  // namespace
}  // namespace tandor
