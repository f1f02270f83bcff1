/*
 * Flattens the cleanup sessions into list rows: each session is a header row with no record index,
 * followed by one row per record in session order. The constructor first links each record whose
 * item is gone from the Trash to a later move into a sorting folder. Only then does it sum the
 * per-session totals through statusOf, which reads that link. A record with no status from the
 * reading falls back to its own restored flag.
 */
#include "History/HistoryRows.hpp"

#include <algorithm>

#include "TandorCore/CheckedMath.hpp"

namespace tandor {
namespace {

// The records of each cleanup, by id: what decides the rows.
std::vector<std::vector<UUID>> recordIDs(const std::vector<HistorySession>& sessions) {
    std::vector<std::vector<UUID>> ids;
    ids.reserve(sessions.size());
    for (const auto& session : sessions) {
        std::vector<UUID>& own = ids.emplace_back();
        own.reserve(session.records.size());
        for (const auto& record : session.records) {
            own.push_back(record.id);
        }
    }
    return ids;
}

// The move into a sorting folder that took the record's item on after
// another program had put it back: from the record's original path, of the
// item itself by its identity where it lay before the move (a move across
// file systems leaves a copy), after the cleanup, and not put back since.
// Newest first, as the sorting model lists them.
const MoveRecord* moveAfterPutBack(const HistoryRecord& record,
                                   const std::vector<MoveRecord>& moves) {
    // Without an identity the item cannot be matched to a move, so such a record is never linked.
    if (!record.identity) {
        return nullptr;
    }
    // The moves are newest first, so find_if returns the newest matching move.
    const auto found = std::find_if(moves.begin(), moves.end(), [&](const MoveRecord& move) {
        const bool sameItem =
            move.identity == record.identity || move.sourceIdentity == record.identity;
        return !move.undone && sameItem && move.originalPath == record.originalPath &&
               move.date >= record.date;
    });
    return found != moves.end() ? &*found : nullptr;
}

bool isGone(RestoreStatus status) {
    return status == RestoreStatus::missingFromTrash || status == RestoreStatus::noLongerInTrash;
}

}  // namespace

HistoryRows::HistoryRows(std::vector<HistorySession> sessions, RecordStatuses statuses,
                         const std::vector<MoveRecord>& moves)
    : sessions_(std::move(sessions)), statuses_(std::move(statuses)) {
    for (const auto& session : sessions_) {
        for (const auto& record : session.records) {
            // Only a record whose status says it is missing or no longer in the Trash is looked
            // up; a restorable one keeps its status.
            const RestoreStatus* found = statuses_.find(record.id);
            if (const MoveRecord* move = found != nullptr && isGone(*found)
                                             ? moveAfterPutBack(record, moves)
                                             : nullptr) {
                movedOn_.emplace(record.id, move->movedPath);
            }
        }
    }
    // An empty history is not all put back; each session then clears this unless every one of its
    // records is put back.
    allPutBack_ = !sessions_.empty();
    std::size_t rowCount = sessions_.size();
    for (const auto& session : sessions_) {
        rowCount += session.records.size();
    }
    // Two sessions of 3 and 2 records give 2 + 5 = 7 rows: (0,none), (0,0), (0,1), (0,2),
    // (1,none), (1,0), (1,1).
    rows_.reserve(rowCount);
    for (std::size_t session = 0; session < sessions_.size(); ++session) {
        const HistorySession& shown = sessions_[session];
        // Runs after movedOn_ is filled, because statusOf reads it; saturatingAdd caps the sum
        // instead of wrapping.
        bytesInTrash_ = saturatingAdd(bytesInTrash_, shown.bytesInTrash(statusOf()));
        allPutBack_ = allPutBack_ && shown.putBackCount(statusOf()) == shown.records.size();
        rows_.push_back({std::uint32_t(session), std::nullopt});
        for (std::uint32_t record = 0; record < shown.records.size(); ++record) {
            rows_.push_back({std::uint32_t(session), record});
        }
        restorableCounts_.push_back(int(restorableIDs(shown).size()));
    }
}

bool HistoryRows::listSameRecords(const std::vector<HistorySession>& sessions) const {
    // Session boundaries and record order count, so the same ids split into other sessions do not
    // match.
    return recordIDs(sessions) == recordIDs(sessions_);
}

const HistoryRecord* HistoryRows::recordAt(int row) const {
    if (row < 0 || std::size_t(row) >= rows_.size()) {
        return nullptr;
    }
    const Row& target = at(row);
    // A header row has no record and gives null.
    return target.record ? &sessions_[target.session].records[*target.record] : nullptr;
}

RestoreStatus HistoryRows::status(const HistoryRecord& record) const {
    // A linked move takes precedence over the status read from disk.
    if (movedOn_.contains(record.id)) {
        return RestoreStatus::putBackElsewhere;
    }
    if (const RestoreStatus* found = statuses_.find(record.id)) {
        return *found;
    }
    return record.restored ? RestoreStatus::restored : RestoreStatus::missingFromTrash;
}

HistorySession::StatusOf HistoryRows::statusOf() const {
    return [this](const HistoryRecord& record) { return status(record); };
}

const std::string* HistoryRows::movedOn(const HistoryRecord& record) const {
    const auto found = movedOn_.find(record.id);
    return found != movedOn_.end() ? &found->second : nullptr;
}

std::vector<UUID> HistoryRows::restorableIDs(const HistorySession& session) const {
    std::vector<UUID> ids;
    for (const auto& record : session.records) {
        const RestoreStatus* found = statuses_.find(record.id);
        // Reads statuses_ directly; a linked record never has restorable there, so this agrees
        // with status().
        if (found != nullptr && *found == RestoreStatus::restorable) {
            ids.push_back(record.id);
        }
    }
    return ids;
}

}  // namespace tandor
