#include "TandorReview/ReviewCommitter.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"

namespace tandor {
namespace {

// Entries whose records share one sync of the journal and whose moves share
// one sync of the Trash: a small first batch, so that a small commit does not
// wait on a long plan, then each batch twice the one before, so that a long
// commit syncs a few times rather than once per few dozen items, up to a
// size where few items are planned long before they move.
constexpr std::size_t firstBatchSize = 64;
constexpr std::size_t largestBatchSize = 1024;

// The identities of a batch's items before they move. The disk's own
// identity is read for the first item on each disk only: every item on it
// shares it, and reading it again costs four lookups an item.
class PlannedIdentities {
  public:
    std::optional<FileIdentity> of(const std::string& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            if (const auto volume = volumes_.find(info.st_dev); volume != volumes_.end()) {
                return FileIdentity::of(info, volume->second);
            }
        }
        auto identity = FileIdentity::of(path);
        if (identity) {
            volumes_.emplace(static_cast<dev_t>(identity->device), identity->volume);
        }
        return identity;
    }

  private:
    std::map<dev_t, std::optional<VolumeIdentity>> volumes_;
};

std::vector<HistoryJournal::Planned> planned(std::span<const ReviewPile::Entry> entries, Date now) {
    std::vector<HistoryJournal::Planned> batch;
    batch.reserve(entries.size());
    PlannedIdentities identities;
    for (const auto& entry : entries) {
        HistoryRecord record(entry.path, "", entry.bytes, entry.ruleID, now);
        // A move within one disk keeps the identity, so a record recovered
        // from its planned line knows its item too.
        record.identity = identities.of(entry.path);
        batch.push_back({record, record.identity});
    }
    return batch;
}

std::vector<std::string> trashedPaths(std::span<const HistoryRecord> records) {
    std::vector<std::string> paths;
    paths.reserve(records.size());
    for (const auto& record : records) {
        paths.push_back(record.trashedPath);
    }
    return paths;
}

CommitResult::Failure::Reason reasonOf(int errorNumber) {
    using enum CommitResult::Failure::Reason;
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return gone;
        case EBUSY:
        case ETXTBSY:
            return inUse;
        case EACCES:
        case EPERM:
        case EROFS:
            return noPermission;
        case ENOSPC:
        case EDQUOT:
            return noSpace;
        default:
            return other;
    }
}

CommitResult::Failure::Reason reasonOf(const std::exception& error) {
    using enum CommitResult::Failure::Reason;
    if (const auto* fileError = dynamic_cast<const FileError*>(&error)) {
        return reasonOf(fileError->errorNumber());
    }
    if (const auto* reviewError = dynamic_cast<const ReviewError*>(&error)) {
        switch (reviewError->errorCase()) {
            case ReviewError::Case::protectedFromTrash:
                return protectedPlace;
            case ReviewError::Case::noTrashOnVolume:
                return noTrash;
            default:
                return other;
        }
    }
    if (const auto* moveError = dynamic_cast<const MoveError*>(&error)) {
        return moveError->errorCase() == MoveError::Case::sourceMissing ? gone : other;
    }
    return other;
}

}  // namespace

std::int64_t CommitResult::freedBytes() const {
    std::int64_t total = 0;
    for (const auto& record : moved) {
        total = saturatingAdd(total, record.bytes);
    }
    return total;
}

ReviewCommitter::ReviewCommitter(std::shared_ptr<const Trasher> trasher,
                                 std::shared_ptr<CleanupHistory> history, Clock now)
    : trasher_(std::move(trasher)), history_(std::move(history)), now_(std::move(now)) {
}

CommitResult ReviewCommitter::commit(const ReviewPile& pile,
                                     const BetweenItems& betweenItems) const {
    CommitResult result;
    // Until the trasher's notes of every move are durable, the journal stays
    // for the next start to write them again after a power cut.
    bool durable = true;
    std::optional<HistoryJournal> journal;
    std::optional<std::string> journalError;
    try {
        journal.emplace(*history_, *trasher_);
        result.keptByRecovery = journal->keptByRecovery();
    } catch (const std::exception& error) {
        journalError = error.what();
    }
    const std::vector<ReviewPile::Entry>& entries = pile.entries();
    result.moved.reserve(entries.size());
    for (std::size_t start = 0, size = firstBatchSize; start < entries.size();
         start += size, size = std::min(size * 2, largestBatchSize)) {
        const auto batch =
            std::span(entries).subspan(start, std::min(size, entries.size() - start));
        std::vector<HistoryJournal::Planned> records = planned(batch, now_());
        const std::size_t movedBefore = result.moved.size();
        if (!journalError) {
            try {
                journal->plan(records);
            } catch (const std::exception& error) {
                journalError = error.what();
            }
        }
        const std::unique_ptr<Trasher::Batch> moves = trasher_->startBatch();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (journalError) {
                result.failed.push_back(
                    {batch[i].path, *journalError, CommitResult::Failure::Reason::notRecorded});
            } else {
                move(*moves, batch[i], std::move(records[i].record), *journal, result);
            }
            if (betweenItems) {
                betweenItems();
            }
        }
        durable = madeDurable(std::span(result.moved).subspan(movedBefore)) && durable;
    }
    save(journal ? &*journal : nullptr, durable, result);
    return result;
}

bool ReviewCommitter::madeDurable(std::span<const HistoryRecord> moved) const {
    if (moved.empty()) {
        return true;
    }
    try {
        trasher_->makeDurable(trashedPaths(moved));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ReviewCommitter::save(HistoryJournal* journal, bool durable, CommitResult& result) const {
    std::vector<HistoryRecord> records =
        journal ? journal->earlierRecords() : std::vector<HistoryRecord>{};
    records.insert(records.end(), result.moved.begin(), result.moved.end());
    try {
        history_->append(records);
        if (journal && durable) {
            journal->remove();
        }
    } catch (const std::exception& error) {
        result.saveError = error.what();
    }
}

void ReviewCommitter::move(Trasher::Batch& moves, const ReviewPile::Entry& entry,
                           HistoryRecord record, HistoryJournal& journal,
                           CommitResult& result) const {
    MoveOutcome outcome;
    try {
        outcome = moves.trash(entry.path);
    } catch (const std::exception& error) {
        result.failed.push_back({entry.path, error.what(), reasonOf(error)});
        return;
    }
    record.trashedPath = std::move(outcome.path);
    // A move across disks copies, and the copy is the item from now on.
    record.identity =
        outcome.identity ? std::move(outcome.identity) : FileIdentity::of(record.trashedPath);
    if (outcome.trashInfo) {
        record.trashInfo = std::move(outcome.trashInfo);
    } else if (const auto infoPath = SystemTrasher::infoPathFor(record.trashedPath)) {
        record.trashInfo = TrashInfoStamp::of(*infoPath);
    }
    record.date = now_();
    try {
        journal.noteMoved(record);
    } catch (const FileError&) {
        // The planned line is on the disk; a recovery finds the item by its
        // identity without this one.
    }
    if (outcome.isPartial()) {
        result.partiallyMoved.push_back({entry.path, std::move(outcome.leftBehind)});
    }
    result.moved.push_back(std::move(record));
}

}  // namespace tandor
