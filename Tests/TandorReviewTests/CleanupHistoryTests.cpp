#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "ReviewTestSupport.hpp"
#include "StoreContract.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/JSONStoreFile.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/ReviewCommitter.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/FifoReader.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using namespace std::chrono_literals;
using testing::contentsOf;
using testing::FixtureHome;
using testing::isThere;
using testing::someDay;
using testing::StoreContract;
using testing::TemporaryFolder;
using testing::writeFile;

HistoryRecord recordOf(const std::string& original, const std::string& trashed) {
    return HistoryRecord(original, trashed, 100, std::nullopt, someDay);
}

class HistoryUnderTest final : public testing::StoreUnderTest {
  public:
    explicit HistoryUnderTest(const std::string& path) : history_(path) {}
    void addRecord() override { history_.append({recordOf("/home/u/a", "/trash/a")}); }
    std::size_t recordCount() const override { return history_.records().size(); }

  private:
    CleanupHistory history_;
};

testing::StoreAdapter historyAdapter() {
    const std::string valid =
        R"("id": "5F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10", "originalPath": "/a", "bytes": 1,
           "date": "2025-01-02T03:04:05Z", "restored": false)";
    return {"CleanupHistory",
            "history.json",
            [](const std::string& path) { return std::make_unique<HistoryUnderTest>(path); },
            {
                "{}",
                "[{" + valid + "}]",  // no trashedPath
                "[{" + valid + R"(, "trashedPath": 7}])",
                "[{" + valid + R"(, "trashedPath": "/t", "bytes": "1"}])",
                "[{" + valid + R"(, "trashedPath": "/t", "id": "not-a-uuid"}])",
                "[{" + valid + R"(, "trashedPath": "/t", "date": "yesterday"}])",
                "[{" + valid + R"(, "trashedPath": "/t", "bytes": 9223372036854775808}])",
                "[{" + valid + R"(, "trashedPath": "/t", "device": 2049}])",
                "[{" + valid + R"(, "trashedPath": "/t", "device": -1, "inode": 7}])",
            }};
}

INSTANTIATE_TEST_SUITE_P(CleanupHistory, StoreContract, ::testing::Values(historyAdapter()),
                         testing::storeName);

TEST(CleanupHistory, WritesSortedPrettyRecordsThatReadBackLosslessly) {
    const FixtureHome home;
    CleanupHistory history(CleanupHistory::defaultURL());
    HistoryRecord record("/home/u/caf\xE9.txt", "/trash/caf\xE9.txt", 42, std::nullopt,
                         someDay + 750ms);
    history.append({record});

    const std::string text = contentsOf(supportFolderPath() + "/history.json");
    EXPECT_THAT(text,
                ::testing::ContainsRegex(
                    "bytes.*\n.*date.*\n.*id.*\n.*originalPath.*\n.*restored.*\n.*trashedPath"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("ruleID")));

    record.date = someDay;
    EXPECT_EQ(CleanupHistory(history.fileURL()).records(), std::vector<HistoryRecord>{record});
}

// The history writes its file straight from its records; the text must stay
// what the JSON of the records gives, for every field a record may hold or
// lack and for every byte a path may hold.
TEST(CleanupHistory, WritesTheFileAsTheJSONOfItsRecords) {
    const FixtureHome home;
    std::vector<HistoryRecord> records{
        HistoryRecord("/home/u/plain", "/t/plain", 0, std::nullopt, someDay),
        HistoryRecord("/home/u/caf\xE9 \"q\"\\\t\x01\x7F.txt", "/t/\xFF%.txt", -1, "rule \"x\"",
                      someDay + 1s),
        HistoryRecord("/home/u/\xE2\x82\xAC", "/t/\xE2\x82\xAC", INT64_MAX, "", someDay + 2s),
    };
    records[1].identity = FileIdentity{UINT64_MAX, 0};
    records[1].trashInfo = TrashInfoStamp{"2025-06-15T10:00:00", 77};
    records[2].restored = true;
    CleanupHistory history(CleanupHistory::defaultURL());

    history.append({});
    EXPECT_EQ(contentsOf(history.fileURL()), JSONStoreFile::serialize(nlohmann::json::array()));
    history.append(records);
    EXPECT_EQ(contentsOf(history.fileURL()), JSONStoreFile::serialize(nlohmann::json(records)));
    EXPECT_EQ(CleanupHistory(history.fileURL()).records(), records);
}

// A save finds the file as it wrote it and spares decoding it again; a file
// changed meanwhile by another program is merged as ever.
TEST(CleanupHistory, ASaveKeepsWhatAnotherProgramWroteMeanwhile) {
    const FixtureHome home;
    CleanupHistory ours(CleanupHistory::defaultURL());
    const HistoryRecord first = recordOf("/home/u/a", "/t/a");
    ours.append({first});
    HistoryRecord theirs = recordOf("/home/u/b", "/t/b");
    theirs.restored = true;
    CleanupHistory(CleanupHistory::defaultURL()).append({theirs});
    const HistoryRecord last = recordOf("/home/u/c", "/t/c");

    ours.append({last});
    ours.append({first});

    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records(),
              (std::vector<HistoryRecord>{first, theirs, last}));
}

// The file as it was last read is known by its digest and its records' ids,
// which the records a save is given start with; records given that do not
// are merged with the file decoded again, and a file changed to the same
// length is seen as changed.
TEST(CleanupHistory, TheFileAsLastReadIsMergedFromItsDigestAndIDs) {
    const FixtureHome home;
    const std::string path = CleanupHistory::defaultURL();
    const HistoryRecord a = recordOf("/home/u/a", "/t/a");
    const HistoryRecord b = recordOf("/home/u/b", "/t/b");
    const HistoryRecord c = recordOf("/home/u/c", "/t/c");
    CleanupHistory(path).append({a, b});

    HistoryFile file(path);
    ASSERT_EQ(file.load().size(), 2u);
    EXPECT_EQ(file.rewrite({c}), (std::vector<HistoryRecord>{a, b, c}));

    std::vector<HistoryRecord> ours = file.load();
    std::string text = contentsOf(path);
    text.replace(text.find("/home/u/a"), 9, "/home/u/x");
    writeFile(path, text);
    const UUID id = ours[1].id;
    ours[1].restored = true;
    const auto rewritten = file.saveRestored(ours, std::span(&id, 1));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ((*rewritten)[0].originalPath, "/home/u/x");
    EXPECT_TRUE((*rewritten)[1].restored);
}

// A put-back leaves the history file as it is and says what came back in the
// journal beside it, which every reader applies and the next rewrite folds
// in, also when another object on the file is the one that rewrites.
TEST(CleanupHistory, PutBacksGoIntoAJournalThatReadersApplyAndTheNextRewriteFolds) {
    const FixtureHome home;
    std::vector<HistoryRecord> records;
    for (const std::string name : {"a", "b", "c"}) {
        writeFile(home / ("trash/" + name), name);
        records.push_back(recordOf(home / name, home / ("trash/" + name)));
    }
    CleanupHistory ours(CleanupHistory::defaultURL());
    ours.append(records);
    CleanupHistory theirs(CleanupHistory::defaultURL());
    const std::string before = contentsOf(ours.fileURL());
    const auto restoredFlags = [&] {
        std::vector<bool> flags;
        for (const auto& record : CleanupHistory(CleanupHistory::defaultURL()).records()) {
            flags.push_back(record.restored);
        }
        return flags;
    };

    ours.restore(records[0].id);
    ours.restoreAll({records[1].id});
    EXPECT_EQ(contentsOf(ours.fileURL()), before);
    EXPECT_THAT(restoredFlags(), ::testing::ElementsAre(true, true, false));

    const HistoryRecord later = recordOf(home / "d", home / "trash/d");
    theirs.append({later});
    EXPECT_FALSE(isThere(HistoryFile::restoredPathFor(ours.fileURL())));
    EXPECT_THAT(restoredFlags(), ::testing::ElementsAre(true, true, false, false));

    ours.restore(records[2].id);
    EXPECT_THAT(restoredFlags(), ::testing::ElementsAre(true, true, true, false));
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().back().id, later.id);
}

// The journal of put-backs grows with the history: a long history keeps a
// journal past the usual length, so that a put-back of many items does not
// rewrite the whole file again and again, while a short one folds it in.
TEST(CleanupHistory, APutBackFoldsALongJournalIntoAShortHistoryButNotIntoALongOne) {
    struct Case {
        std::size_t records;
        bool folds;
    };
    for (const auto [count, folds] : {Case{3, true}, Case{3000, false}}) {
        const FixtureHome home;
        std::vector<HistoryRecord> records;
        for (std::size_t index = 0; index < count; ++index) {
            const std::string name = "item-" + std::to_string(index);
            records.push_back(recordOf(home / name, home / ("trash/" + name)));
        }
        writeFile(records[1].trashedPath, "b");
        CleanupHistory(CleanupHistory::defaultURL()).append(records);
        const std::string journalPath = HistoryFile::restoredPathFor(CleanupHistory::defaultURL());
        const std::string line = StoreJournal::line({{"restored", {records[0].id.string()}}});
        std::string journal;
        while (journal.size() <= StoreJournal::compactionSize) {
            journal += line;
        }
        writeFile(journalPath, journal);
        const std::string before = contentsOf(CleanupHistory::defaultURL());
        ASSERT_EQ(before.size() / 2 > journal.size() + line.size(), !folds) << count;

        CleanupHistory(CleanupHistory::defaultURL()).restore(records[1].id);
        EXPECT_EQ(contentsOf(CleanupHistory::defaultURL()) == before, !folds) << count;
        EXPECT_EQ(isThere(journalPath), !folds) << count;
        const auto read = CleanupHistory(CleanupHistory::defaultURL()).records();
        EXPECT_TRUE(read[0].restored && read[1].restored && !read[2].restored) << count;
    }
}

TEST(CleanupHistory, MissingOrNullRuleIDReadsAsAbsentAndIsLeftOutOnSave) {
    const FixtureHome home;
    const std::string path = CleanupHistory::defaultURL();
    writeFile(path, R"([
        {"id": "5F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10", "originalPath": "/a", "trashedPath": "/t/a",
         "bytes": 1, "date": "2025-01-02T03:04:05Z", "restored": false, "future": [1]},
        {"id": "6F0C6A52-3C1B-4E5B-9A57-2B9C6E1D7A10", "originalPath": "/b", "trashedPath": "/t/b",
         "bytes": 2, "ruleID": null, "date": "2025-01-02T03:04:05Z", "restored": true}])");
    CleanupHistory history(path);
    ASSERT_EQ(history.records().size(), 2u);
    EXPECT_FALSE(history.records()[0].ruleID);
    EXPECT_FALSE(history.records()[1].ruleID);

    history.append({});
    EXPECT_THAT(contentsOf(path), ::testing::Not(::testing::HasSubstr("ruleID")));
}

TEST(CleanupHistory, EmptyAppendCreatesTheFolderAndAnEmptyArray) {
    const FixtureHome home;
    CleanupHistory history(CleanupHistory::defaultURL());
    history.append({});
    EXPECT_EQ(nlohmann::json::parse(contentsOf(history.fileURL())), nlohmann::json::array());
}

struct Refusal {
    bool itemInTrash;
    bool placeTaken;
    ReviewError::Case expected;
};

TEST(CleanupHistory, RestoreRefusesAMissingItemOrATakenPlaceAndMovesNothing) {
    for (const auto& c : {Refusal{false, false, ReviewError::Case::trashedItemMissing},
                          Refusal{false, true, ReviewError::Case::trashedItemMissing},
                          Refusal{true, true, ReviewError::Case::restoreTargetExists}}) {
        const FixtureHome home;
        const std::string original = home / "docs/a.txt";
        const std::string trashed = home / "trash/a.txt";
        if (c.itemInTrash) {
            writeFile(trashed, "trashed");
        }
        if (c.placeTaken) {
            writeFile(original, "new");
        }
        CleanupHistory history(CleanupHistory::defaultURL());
        const HistoryRecord record = recordOf(original, trashed);
        history.append({record});
        try {
            history.restore(record.id);
            ADD_FAILURE() << "restore went ahead";
        } catch (const ReviewError& error) {
            EXPECT_EQ(error.errorCase(), c.expected);
        }
        EXPECT_FALSE(history.records()[0].restored);
        EXPECT_EQ(isThere(trashed), c.itemInTrash);
        if (c.placeTaken) {
            EXPECT_EQ(contentsOf(original), "new");
        }
    }
}

// The Trash was emptied elsewhere and another item took the record's slot: it
// is not this record's item, so nothing moves, and all that is known is that
// the item is no longer there.
TEST(CleanupHistory, ASlotInTheTrashTakenByAnotherItemIsNoLongerTheRecords) {
    const FixtureHome home;
    const std::string trash = home / ".local/share/Trash";
    writeFile(home / "docs/a.txt", "mine");
    const HistoryRecord record =
        recordOf(home / "docs/a.txt", SystemTrasher().trash(home / "docs/a.txt").path);
    CleanupHistory history(CleanupHistory::defaultURL());
    history.append({record});
    std::filesystem::remove(trash + "/files/a.txt");
    std::filesystem::remove(trash + "/info/a.txt.trashinfo");
    writeFile(home / "other/a.txt", "another program's");
    ASSERT_EQ(SystemTrasher().trash(home / "other/a.txt").path, record.trashedPath);

    EXPECT_EQ(history.status(record), RestoreStatus::noLongerInTrash);
    try {
        history.restore(record.id);
        ADD_FAILURE() << "restore went ahead";
    } catch (const ReviewError& error) {
        EXPECT_EQ(error.errorCase(), ReviewError::Case::trashedItemMissing);
    }
    EXPECT_EQ(contentsOf(record.trashedPath), "another program's");
    EXPECT_TRUE(isThere(trash + "/info/a.txt.trashinfo"));
    EXPECT_FALSE(isThere(home / "docs/a.txt"));
    EXPECT_FALSE(history.records()[0].restored);
}

// The latest record at a trashed path owns the item there, and a put-back
// finds its record by id, after appends, put-backs and a reload alike; of two
// records that a file holds with one id, the first is the one put back.
TEST(CleanupHistory, FindsRecordsByIDAndByTrashedPathAfterEveryChange) {
    const FixtureHome home;
    // Four records a slot, appended in another order than the slots'.
    constexpr int slots = 5;
    std::vector<HistoryRecord> records;
    for (int i = 0; i < 4 * slots; ++i) {
        records.push_back(recordOf(home / ("docs/" + std::to_string(i)),
                                   home / ("trash/" + std::to_string(i * 3 % slots))));
    }
    for (int slot = 0; slot < slots; ++slot) {
        writeFile(home / ("trash/" + std::to_string(slot)), std::to_string(slot));
    }
    const auto expectLatestOwnTheirSlots = [&](const CleanupHistory& read, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const bool isLatest = std::none_of(
                records.begin() + std::ptrdiff_t(i) + 1, records.begin() + std::ptrdiff_t(count),
                [&](const HistoryRecord& later) {
                    return later.trashedPath == records[i].trashedPath;
                });
            EXPECT_EQ(read.status(records[i]),
                      isLatest ? RestoreStatus::restorable : RestoreStatus::noLongerInTrash)
                << i << " of " << count;
        }
    };
    CleanupHistory history(CleanupHistory::defaultURL());
    history.append({records.begin(), records.begin() + 7});
    expectLatestOwnTheirSlots(history, 7);
    history.append({records.begin() + 7, records.end()});
    expectLatestOwnTheirSlots(history, records.size());
    expectLatestOwnTheirSlots(CleanupHistory(history.fileURL()), records.size());

    // Slot 2's latest record is 19, an earlier one 14.
    history.restore(records[19].id);
    EXPECT_EQ(contentsOf(records[19].originalPath), "2");
    EXPECT_EQ(history.status(records[14]), RestoreStatus::missingFromTrash);
    EXPECT_THROW(history.restore(records[14].id), ReviewError);
    const RestoreResult all = history.restoreAll({records[16].id, records[3].id, records[17].id});
    ASSERT_EQ(all.restored.size(), 2u);
    EXPECT_EQ(all.restored[0].id, records[16].id);
    EXPECT_EQ(all.restored[1].id, records[17].id);
    ASSERT_EQ(all.failed.size(), 1u);
    EXPECT_EQ(all.failed[0].record.id, records[3].id);
    const std::vector<HistoryRecord> reloaded = CleanupHistory(history.fileURL()).records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(reloaded[i].restored, i == 16 || i == 17 || i == 19) << i;
    }

    HistoryRecord twin = recordOf(home / "docs/twin", home / "trash/twin");
    twin.id = records[15].id;
    writeFile(twin.trashedPath, "twin");
    std::vector<HistoryRecord> withTwin = reloaded;
    withTwin.push_back(twin);
    writeFile(history.fileURL(), historyFileText(withTwin));
    CleanupHistory twice(history.fileURL());
    twice.restore(twin.id);
    EXPECT_EQ(contentsOf(records[15].originalPath), "0");
    EXPECT_EQ(contentsOf(twin.trashedPath), "twin");
    twice.restore(twin.id);
    EXPECT_FALSE(isThere(twin.originalPath));
}

TEST(CleanupHistory, RestoreRebuildsTheFolderChainAndMarksOnlyItsRecord) {
    const FixtureHome home;
    const std::string original = home / "gone/deeper/a.txt";
    const std::string trashed = home / "trash/a.txt";
    writeFile(trashed, "payload");
    CleanupHistory history(CleanupHistory::defaultURL());
    const HistoryRecord first = recordOf(original, trashed);
    const HistoryRecord second = recordOf(home / "b", home / "trash/b");
    history.append({first, second});

    history.restore(first.id);
    EXPECT_EQ(contentsOf(original), "payload");
    EXPECT_FALSE(isThere(trashed));
    const auto saved = CleanupHistory(history.fileURL()).records();
    EXPECT_TRUE(saved[0].restored);
    EXPECT_FALSE(saved[1].restored);
}

TEST(CleanupHistory, RestoreOfAnUnknownOrRestoredRecordWritesNothing) {
    const FixtureHome home;
    writeFile(home / "trash/a", "x");
    CleanupHistory history(CleanupHistory::defaultURL());
    history.restore(UUID::random());
    EXPECT_FALSE(isThere(history.fileURL()));

    const HistoryRecord record = recordOf(home / "a", home / "trash/a");
    history.append({record});
    history.restore(record.id);
    std::filesystem::remove(history.fileURL());
    history.restore(record.id);
    EXPECT_FALSE(isThere(history.fileURL()));
}

// An item that came back has been restored, even when the history cannot be
// saved after it: the save's error goes beside it, and the next save writes it.
TEST(CleanupHistory, RestoreAllCountsAnItemThatCameBackWhenTheSaveFails) {
    const FixtureHome home;
    writeFile(home / "trash/a", "a");
    CleanupHistory history(CleanupHistory::defaultURL());
    const HistoryRecord back = recordOf(home / "a", home / "trash/a");
    const HistoryRecord missing = recordOf(home / "b", home / "trash/b");
    history.append({back, missing});
    const std::string lock = history.fileURL() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);

    const RestoreResult result = history.restoreAll({back.id, missing.id});
    ASSERT_EQ(result.restored.size(), 1u);
    EXPECT_EQ(result.restored[0].id, back.id);
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(result.failed[0].record.id, missing.id);
    EXPECT_TRUE(result.saveError);
    EXPECT_EQ(contentsOf(home / "a"), "a");
    EXPECT_TRUE(history.records()[0].restored);

    std::filesystem::remove(lock);
    history.append({});
    EXPECT_TRUE(CleanupHistory(history.fileURL()).records()[0].restored);
}

TEST(CleanupHistory, ALinkWhoseTargetIsGoneCanBePutBack) {
    const FixtureHome home;
    const std::string trashed = home / "trash/link";
    std::filesystem::create_directories(home / "trash");
    ASSERT_EQ(::symlink("/nonexistent/target", trashed.c_str()), 0);
    CleanupHistory history(CleanupHistory::defaultURL());
    const HistoryRecord record = recordOf(home / "link", trashed);
    history.append({record});

    EXPECT_EQ(history.status(record), RestoreStatus::restorable);
    history.restore(record.id);
    EXPECT_TRUE(std::filesystem::is_symlink(home / "link"));
    EXPECT_EQ(history.status(history.records()[0]), RestoreStatus::restored);
}

// The record of the one item at path, committed to the home Trash.
HistoryRecord committed(CleanupHistory& history, const std::string& path) {
    ReviewPile pile;
    pile.add({path, 4, std::nullopt});
    const auto unowned = std::shared_ptr<CleanupHistory>(&history, [](CleanupHistory*) {});
    const auto result = ReviewCommitter(std::make_shared<SystemTrasher>(), unowned, [] {
                            return someDay;
                        }).commit(pile);
    EXPECT_EQ(result.moved.size(), 1u);
    return history.records().back();
}

ReviewError::Case refusalOfRestoring(CleanupHistory& history, const HistoryRecord& record) {
    try {
        history.restore(record.id);
    } catch (const ReviewError& error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "restored " << record.originalPath;
    return {};
}

// Another file put in the Trash slot of a committed item, its info file
// intact, is not the item: putting it back would bring an intruder home.
TEST(CleanupHistory, RestoreRefusesAnotherFileInTheSlotOfTheCommittedItem) {
    const FixtureHome home;
    writeFile(home / "docs/a.txt", "mine");
    CleanupHistory history(CleanupHistory::defaultURL());
    const HistoryRecord record = committed(history, home / "docs/a.txt");
    writeFile(home / "intruder", "intruder");
    std::filesystem::rename(home / "intruder", record.trashedPath);

    EXPECT_EQ(history.status(record), RestoreStatus::noLongerInTrash);
    EXPECT_EQ(refusalOfRestoring(history, record), ReviewError::Case::trashedItemReplaced);
    EXPECT_FALSE(isThere(home / "docs/a.txt"));
    EXPECT_EQ(contentsOf(record.trashedPath), "intruder");
    EXPECT_EQ(CleanupHistory(history.fileURL()).records()[0].identity, record.identity);
}

// A folder of the home that became a link while its item was away: leading
// out of the home, the item is not put back out there; leading elsewhere in
// the home, it is.
TEST(CleanupHistory, RestoreRefusesAFolderThatNowLeadsOutOfTheHome) {
    const TemporaryFolder outside;
    for (const bool leadsOut : {true, false}) {
        const FixtureHome home;
        writeFile(home / "docs/a.txt", "mine");
        CleanupHistory history(CleanupHistory::defaultURL());
        const HistoryRecord record = committed(history, home / "docs/a.txt");
        std::filesystem::remove(home / "docs");
        const std::string target = leadsOut ? outside.path() : home / "elsewhere";
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(target, home / "docs");

        if (leadsOut) {
            EXPECT_EQ(refusalOfRestoring(history, record), ReviewError::Case::restoreLeavesHome);
            EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
            EXPECT_EQ(contentsOf(record.trashedPath), "mine");
        } else {
            history.restore(record.id);
            EXPECT_EQ(contentsOf(home / "elsewhere/a.txt"), "mine");
        }
    }
}

// Recovery runs before the first window shows: a FIFO left where the journal
// of a commit lies must not hold it.
TEST(CleanupHistory, StartUpRecoveryRefusesAFifoJournalWithoutWaiting) {
    const FixtureHome home;
    const std::string history = CleanupHistory::defaultURL();
    std::filesystem::create_directories(supportFolderPath());
    const std::string journal = HistoryJournal::pathFor(history);
    testing::makeFifo(journal);
    EXPECT_TRUE(testing::returnsWithoutAWriter(journal, [&] {
        EXPECT_THROW(HistoryJournal::recover(history, SystemTrasher()), FileError);
    }));
}

}  // namespace
}  // namespace tandor
