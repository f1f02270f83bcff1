#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TandorReview/HistoryFile.hpp"
#include "TandorReview/HistoryRecord.hpp"
#include "TandorReview/HistorySessions.hpp"
#include "TandorReview/PutBackJournal.hpp"
#include "TandorReview/RecordIndex.hpp"
#include "TandorReview/UUID.hpp"

namespace tandor {

// The log of everything moved to the Trash, stored in "history.json" in the
// support folder and the journal of put-backs beside it (see HistoryFile).
// Records are never removed; a put-back record stays with `restored` true.
//
// Every change is saved at once: records appended rewrite the file, a
// put-back appends a line to the journal. A save merges by record id with
// what another object on the file wrote meanwhile (see HistoryFile). A failed
// save is thrown, and the change stays in memory and goes out with the next
// save that succeeds. A file that cannot be read or decoded is never written
// over.
class CleanupHistory final {
  public:
    // The support folder's "history.json"; computed only.
    static std::string defaultURL();

    // Loads the file. A missing file is an empty history and creates nothing;
    // throws FileError when it cannot be read and DecodingError when it is not
    // an array of records. Settles the put-backs from another disk that ended
    // processes left (see PutBackJournal): a record whose item reached its
    // place is marked restored and saved.
    explicit CleanupHistory(std::string fileURL);
    CleanupHistory(const CleanupHistory&) = delete;
    CleanupHistory& operator=(const CleanupHistory&) = delete;

    const std::string& fileURL() const { return file_.path(); }
    // What the load's settling kept for a person to look at, as paths (see
    // PutBackJournal::Settled::kept). Empty when it kept nothing.
    const std::vector<std::string>& keptBySettling() const { return keptBySettling_; }
    std::vector<HistoryRecord> records() const;
    // The records as they are now, shared rather than copied: a change made
    // later goes to a copy of its own.
    HistoryRecords sharedRecords() const;

    // Appends in order and saves, also when records is empty.
    void append(const std::vector<HistoryRecord>& records);

    // Puts the record's item back at its original path, creating missing
    // folders, never replacing anything, and saves. An unknown id or a record
    // already restored changes nothing. Throws ReviewError::trashedItemMissing
    // when nothing is at the trashed path, or when that path lies in a Trash's
    // files/ folder and its info file is gone, describes another original
    // path or is not the one written when the record's item was trashed (the
    // slot went to another item), ReviewError::trashedItemReplaced
    // when the record keeps the item's identity and another file is there now,
    // ReviewError::restoreTargetExists when something is at the original path
    // (both tested without following a link), ReviewError::restoreLeavesHome
    // when the original path lies in the home and a folder on its way now
    // leads out of it, FileError when a folder or the move fails (the record is
    // unchanged), and the save's error (the item is back and marked restored in
    // memory). Returns what of the item stayed where it was (see MoveOutcome).
    std::vector<std::string> restore(const UUID& id);

    // The records grouped into sessions: sorted by date (ties keep their order),
    // a record joining the session before it when it follows the session's
    // latest record by at most gap seconds; newest session first.
    static std::vector<HistorySession> sessions(std::vector<HistoryRecord> from, double gap);
    static std::vector<HistorySession> sessions(const HistoryRecords& from, double gap);
    std::vector<HistorySession> sessions(double gap) const;

    // The record judged as given, not as this history holds it. A later record
    // here at its trashed path owns the item there; when that item is the same
    // file, it had been put back in between.
    RestoreStatus status(const HistoryRecord& record) const;

    // Restores each id in turn; unknown and restored ids are skipped, failures
    // are kept with their message. The ids go in batches, each saved once
    // after its items moved, their put-backs written ahead (see
    // PutBackJournal::announce) so that a kill before the save leaves the next
    // load to record what came back. An item that came back counts as
    // restored even when the save after it failed; the save's error is the
    // result's saveError. Never throws.
    RestoreResult restoreAll(const std::vector<UUID>& ids);

  private:
    // The record with the id that is not put back yet, or null; the first
    // when two share the id. Holds until the records change. Lock held by the
    // caller.
    const HistoryRecord* awayRecord(const UUID& id) const;
    // Moves the record's item back, marks it restored and saves before a put
    // back from another disk is let go (see PutBackJournal), or throws as
    // restore does with nothing changed. Returns the save's error. Lock held
    // by the caller. Adds to gathered's lists what of the item stayed where it
    // was and what another program wrote at its name (see MoveOutcome).
    std::exception_ptr putBack(const HistoryRecord& record, MoveOutcome& gathered);
    // Throws as restore does when the record's item cannot be put back now.
    // Lock held by the caller.
    void checkPutBack(const HistoryRecord& record) const;
    // Each record as restoreBatch found it, with why it stayed.
    struct BatchOutcome {
        HistoryRecord record;
        std::optional<std::string> error;
    };

    // Puts back the records of ids that are away as one batch of restoreAll.
    // Lock held by the caller.
    void restoreBatch(std::span<const UUID> ids, RestoreResult& result);
    // The batch's records that are away, each once, in the order of ids, with
    // the error of those that cannot be put back now; the others go into
    // items. Lock held by the caller.
    std::vector<BatchOutcome> checkedBatch(std::span<const UUID> ids,
                                           std::vector<PutBackJournal::Item>& items);
    // Moves the announced items back in turn, marks their records restored
    // and notes why the others stayed; returns the ids of the records put
    // back. Lock held by the caller.
    std::vector<UUID> moveBatchBack(const PutBackJournal::Batch& batch,
                                    std::vector<BatchOutcome>& outcomes, RestoreResult& result);
    // Saves the batch's records put back, then lets its put-backs go; without
    // a save the journal's lines stay for the next load. Lock held by the
    // caller.
    void saveBatch(const std::vector<UUID>& back, const std::optional<PutBackJournal::Batch>& batch,
                   RestoreResult& result);
    // Saves everything. Lock held by the caller.
    void save();
    // Saves that the records with ids were put back. Lock held by the caller.
    void saveRestored(std::span<const UUID> ids);
    // Marks the records put back by processes cut short as restored and saves.
    void settlePutBacks();
    // The latest record at a trashed path: its id and its item's identity.
    struct LatestAt {
        UUID id;
        std::optional<FileIdentity> identity;
    };

    // The record that came later to the record's trashed path: its item took
    // the name once the record's own item had left it. Lock held by the caller.
    std::optional<LatestAt> successor(const HistoryRecord& record) const;

    HistoryFile file_;
    PutBackJournal putBacks_;
    mutable std::mutex mutex_;
    RecordIndex records_;
    std::vector<std::string> keptBySettling_;
};

}  // namespace tandor
