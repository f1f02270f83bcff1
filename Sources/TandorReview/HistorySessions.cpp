/*
 * Groups a history's records into sessions by the time between them, and sums bytes and counts
 * over a session by its records' statuses. Sessions hold positions into one shared, unchanging
 * reading, not copies of records. Records are sorted by date and each joins the current session
 * when it is within gap seconds of that session's last record; the list is then reversed, so
 * sessions run newest first while each keeps its records oldest first.
 */
#include "TandorReview/HistorySessions.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>

#include "TandorCore/CheckedMath.hpp"
#include "TandorReview/CleanupHistory.hpp"

namespace tandor {
namespace {

// Takes a vector of records or a SessionRecords alike, since both iterate as HistoryRecord.
std::int64_t sumOfBytes(const auto& records) {
    std::int64_t total = 0;
    for (const auto& record : records) {
        total = saturatingAdd(total, record.bytes);
    }
    return total;
}

double secondsBetween(Date earlier, Date later) {
    return std::chrono::duration<double>(later - earlier).count();
}

}  // namespace

// missingFromTrash and noLongerInTrash count as neither put back nor in the Trash, so they fall in
// neither total.
bool isPutBack(RestoreStatus status) {
    return status == RestoreStatus::restored || status == RestoreStatus::putBackElsewhere;
}

bool isInTrash(RestoreStatus status) {
    return status == RestoreStatus::restorable || status == RestoreStatus::originalPathTaken;
}

std::int64_t HistorySession::bytesInTrash(const StatusOf& status) const {
    std::int64_t total = 0;
    for (const auto& record : records) {
        if (isInTrash(status(record))) {
            total = saturatingAdd(total, record.bytes);
        }
    }
    return total;
}

std::size_t HistorySession::putBackCount(const StatusOf& status) const {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [&](const HistoryRecord& record) { return isPutBack(status(record)); }));
}

std::int64_t HistorySession::totalBytes() const {
    return sumOfBytes(records);
}

std::int64_t RestoreResult::restoredBytes() const {
    return sumOfBytes(restored);
}

std::vector<HistorySession> CleanupHistory::sessions(std::vector<HistoryRecord> from, double gap) {
    // The vector is moved into the shared reading, so its records are not copied.
    return sessions(std::make_shared<const std::vector<HistoryRecord>>(std::move(from)), gap);
}

std::vector<HistorySession> CleanupHistory::sessions(const HistoryRecords& from, double gap) {
    const std::vector<HistoryRecord>& records = *from;
    std::vector<std::size_t> byDate(records.size());
    std::iota(byDate.begin(), byDate.end(), std::size_t{0});
    // A stable sort keeps records with the same date in their stored order.
    std::stable_sort(byDate.begin(), byDate.end(), [&](std::size_t a, std::size_t b) {
        return records[a].date < records[b].date;
    });
    std::vector<HistorySession> sessions;
    for (const std::size_t position : byDate) {
        // A gap that is not a number compares false and opens a new session.
        const bool joins = !sessions.empty() && secondsBetween(sessions.back().records.back().date,
                                                               records[position].date) <= gap;
        // The gap is measured from the session's last record, so records chained within it join
        // one session: with gap 60, dates at 0, 50, 100 and 200 seconds give {0, 50, 100} and
        // {200}.
        if (!joins) {
            sessions.push_back(HistorySession{SessionRecords(from)});
        }
        sessions.back().records.push_back(position);
    }
    std::reverse(sessions.begin(), sessions.end());
    return sessions;
}

}  // namespace tandor
