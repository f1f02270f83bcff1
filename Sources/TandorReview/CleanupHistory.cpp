#include "TandorReview/CleanupHistory.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_set>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/HeldFiles.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"

namespace tandor {
namespace {

// The put-backs of restoreAll that share one save of the history and one
// sync of the put-back journal.
constexpr std::size_t putBackBatchSize = 256;

// Whether the record's item is still where it was put. In a Trash, the slot
// must also still be this item's: emptied or put back elsewhere, it may hold
// another item of the same name now, or the same file trashed again, which
// the Trash's info file tells apart.
bool isStillAway(const HistoryRecord& record) {
    if (!FileMover::exists(record.trashedPath)) {
        return false;
    }
    const auto infoPath = SystemTrasher::infoPathFor(record.trashedPath);
    if (!infoPath) {
        return true;
    }
    return SystemTrasher::infoDescribes(*infoPath, record.originalPath) &&
           (!record.trashInfo || TrashInfoStamp::of(*infoPath) == record.trashInfo);
}

// Whether the record's own item is at its original path again, brought back
// by another tool: only a record that kept the item's identity can tell.
bool isBackElsewhere(const HistoryRecord& record) {
    return record.identity && record.identity->isAt(record.originalPath);
}

// Whether another file now sits where the record's item was put. Records
// written before identities were kept are taken at their word.
bool isReplaced(const HistoryRecord& record) {
    return record.identity && !record.identity->isAt(record.trashedPath);
}

// What can be told of a record's item that is no longer where it was put:
// back at its place by its identity, or gone with nothing at its trashed path
// (the Trash was probably emptied), or gone while something else holds that
// path, which says nothing of where the item went.
RestoreStatus whereItWent(const HistoryRecord& record) {
    if (isBackElsewhere(record)) {
        return RestoreStatus::putBackElsewhere;
    }
    return FileMover::exists(record.trashedPath) ? RestoreStatus::noLongerInTrash
                                                 : RestoreStatus::missingFromTrash;
}

// The path with every link on the way resolved, as far as its folders exist.
std::string resolved(const std::string& path) {
    std::error_code error;
    const auto place = std::filesystem::weakly_canonical(path, error);
    return error ? path : place.string();
}

// The device of the nearest item on path's way that exists.
std::optional<dev_t> deviceOfNearest(std::string path) {
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0) {
        if (path == "/" || path.empty()) {
            return std::nullopt;
        }
        path = paths::deletingLastComponent(path);
    }
    return info.st_dev;
}

// Whether putting the record's item back at its original path in the home
// would put it outside the home now: a folder on the way became a link that
// leads out. A folder linked to another disk is where the item came from when
// the item lies in that disk's own Trash.
bool leadsOutOfHome(const HistoryRecord& record) {
    const std::string written = paths::lexicallyNormal(homeFolderPath());
    const std::string home = resolved(written);
    const std::string original = record.originalPath;
    if (!paths::isInside(original, written) && !paths::isInside(original, home)) {
        return false;
    }
    const std::string folder = resolved(paths::deletingLastComponent(original));
    if (folder == home || paths::isInside(folder, home)) {
        return false;
    }
    const bool inHomeTrash =
        paths::isInside(resolved(record.trashedPath), resolved(homeTrashPath()));
    const auto device = deviceOfNearest(folder);
    return inHomeTrash || !device || device != deviceOfNearest(record.trashedPath);
}

}  // namespace

std::string CleanupHistory::defaultURL() {
    return paths::join(supportFolderPath(), "history.json");
}

CleanupHistory::CleanupHistory(std::string fileURL)
    : file_(std::move(fileURL)), putBacks_(file_.path()), records_(file_.load()) {
    settlePutBacks();
}

std::vector<HistoryRecord> CleanupHistory::records() const {
    const std::lock_guard lock(mutex_);
    return records_.records();
}

HistoryRecords CleanupHistory::sharedRecords() const {
    const std::lock_guard lock(mutex_);
    return records_.shared();
}

void CleanupHistory::append(const std::vector<HistoryRecord>& records) {
    const std::lock_guard lock(mutex_);
    records_.append(records);
    save();
}

std::vector<std::string> CleanupHistory::restore(const UUID& id) {
    const std::lock_guard lock(mutex_);
    MoveOutcome gathered;
    if (const HistoryRecord* found = awayRecord(id)) {
        if (const std::exception_ptr saveError = putBack(*found, gathered)) {
            std::rethrow_exception(saveError);
        }
    }
    return gathered.leftBehind;
}

std::exception_ptr CleanupHistory::putBack(const HistoryRecord& record, MoveOutcome& gathered) {
    // Copied: marking the record restored may move the records.
    const UUID id = record.id;
    const std::string trashedPath = record.trashedPath;
    const std::string originalPath = record.originalPath;
    checkPutBack(record);
    createFolders(paths::deletingLastComponent(originalPath));
    std::exception_ptr saveError;
    MoveOutcome outcome = putBacks_.putBack(id, trashedPath, originalPath, [&] {
        records_.markRestored(id);
        SystemTrasher::forgetTrashInfo(trashedPath, originalPath);
        try {
            saveRestored(std::span(&id, 1));
        } catch (const std::exception&) {
            saveError = std::current_exception();
        }
    });
    gathered.leftBehind.insert(gathered.leftBehind.end(), outcome.leftBehind.begin(),
                               outcome.leftBehind.end());
    gathered.keptFromOthers.insert(gathered.keptFromOthers.end(), outcome.keptFromOthers.begin(),
                                   outcome.keptFromOthers.end());
    gathered.keptInPart.insert(gathered.keptInPart.end(), outcome.keptInPart.begin(),
                               outcome.keptInPart.end());
    return saveError;
}

void CleanupHistory::checkPutBack(const HistoryRecord& record) const {
    if (successor(record) || !isStillAway(record)) {
        throw ReviewError::trashedItemMissing(record.trashedPath);
    }
    if (isReplaced(record)) {
        throw ReviewError::trashedItemReplaced(record.trashedPath);
    }
    if (FileMover::exists(record.originalPath)) {
        throw ReviewError::restoreTargetExists(record.originalPath);
    }
    if (leadsOutOfHome(record)) {
        throw ReviewError::restoreLeavesHome(record.originalPath);
    }
}

void CleanupHistory::settlePutBacks() {
    const auto settled = putBacks_.settle();
    if (settled.empty()) {
        return;
    }
    for (const auto& putBack : settled) {
        if (putBack.isBack && awayRecord(putBack.recordID) != nullptr) {
            const HistoryRecord* back = records_.markRestored(putBack.recordID);
            SystemTrasher::forgetTrashInfo(back->trashedPath, back->originalPath);
        }
        keptBySettling_.insert(keptBySettling_.end(), putBack.kept.begin(), putBack.kept.end());
    }
    try {
        save();
        putBacks_.release(settled);
    } catch (const std::exception&) {
        // Settled again by the next load.
    }
}

RestoreStatus CleanupHistory::status(const HistoryRecord& record) const {
    if (record.restored) {
        return RestoreStatus::restored;
    }
    std::optional<LatestAt> later;
    {
        const std::lock_guard lock(mutex_);
        later = successor(record);
    }
    // The same file trashed again under the name came back in between.
    if (later && record.identity && later->identity &&
        record.identity->matches(*later->identity, InodeNumbering::ofDiskAt(record.trashedPath))) {
        return RestoreStatus::putBackElsewhere;
    }
    if (later || !isStillAway(record) || isReplaced(record)) {
        return whereItWent(record);
    }
    if (FileMover::exists(record.originalPath)) {
        return RestoreStatus::originalPathTaken;
    }
    return RestoreStatus::restorable;
}

RestoreResult CleanupHistory::restoreAll(const std::vector<UUID>& ids) {
    RestoreResult result;
    for (std::size_t start = 0; start < ids.size(); start += putBackBatchSize) {
        const std::lock_guard lock(mutex_);
        restoreBatch(std::span(ids).subspan(start, std::min(putBackBatchSize, ids.size() - start)),
                     result);
    }
    return result;
}

void CleanupHistory::restoreBatch(std::span<const UUID> ids, RestoreResult& result) {
    // Another program may still be writing into a file held at a name an item
    // took: what it wrote by the batch's end is kept too.
    HeldFiles held;
    std::vector<PutBackJournal::Item> items;
    std::vector<BatchOutcome> outcomes = checkedBatch(ids, items);
    std::optional<PutBackJournal::Batch> batch;
    try {
        batch.emplace(putBacks_.announce(items));
    } catch (const std::exception& error) {
        for (auto& outcome : outcomes) {
            if (!outcome.error) {
                outcome.error = error.what();
            }
        }
    }
    const std::vector<UUID> back =
        batch ? moveBatchBack(*batch, outcomes, result) : std::vector<UUID>{};
    for (auto& outcome : outcomes) {
        if (outcome.error) {
            result.failed.push_back({std::move(outcome.record), std::move(*outcome.error)});
        } else {
            result.restored.push_back(std::move(outcome.record));
        }
    }
    saveBatch(back, batch, result);
    HeldFiles::Kept kept = held.letGo();
    result.keptFromOthers.insert(result.keptFromOthers.end(), kept.whole.begin(), kept.whole.end());
    result.keptInPart.insert(result.keptInPart.end(), kept.inPart.begin(), kept.inPart.end());
}

std::vector<CleanupHistory::BatchOutcome> CleanupHistory::checkedBatch(
    std::span<const UUID> ids, std::vector<PutBackJournal::Item>& items) {
    std::vector<BatchOutcome> outcomes;
    std::unordered_set<UUID> seen;
    for (const auto& id : ids) {
        const HistoryRecord* found = awayRecord(id);
        if (found == nullptr || !seen.insert(id).second) {
            continue;
        }
        outcomes.push_back({*found, std::nullopt});
        try {
            checkPutBack(*found);
            items.push_back({id, found->trashedPath, found->originalPath});
        } catch (const std::exception& error) {
            outcomes.back().error = error.what();
        }
    }
    return outcomes;
}

std::vector<UUID> CleanupHistory::moveBatchBack(const PutBackJournal::Batch& batch,
                                                std::vector<BatchOutcome>& outcomes,
                                                RestoreResult& result) {
    std::vector<UUID> back;
    std::size_t item = 0;
    for (auto& outcome : outcomes) {
        if (outcome.error) {
            continue;
        }
        const std::size_t index = item++;
        const HistoryRecord& record = *awayRecord(outcome.record.id);
        try {
            // Checked again: the batch's earlier moves took their time.
            checkPutBack(record);
            createFolders(paths::deletingLastComponent(record.originalPath));
            MoveOutcome moved = batch.putBack(index);
            result.leftBehind.insert(result.leftBehind.end(), moved.leftBehind.begin(),
                                     moved.leftBehind.end());
            result.keptFromOthers.insert(result.keptFromOthers.end(), moved.keptFromOthers.begin(),
                                         moved.keptFromOthers.end());
            result.keptInPart.insert(result.keptInPart.end(), moved.keptInPart.begin(),
                                     moved.keptInPart.end());
        } catch (const std::exception& error) {
            outcome.error = error.what();
            continue;
        }
        const HistoryRecord* marked = records_.markRestored(outcome.record.id);
        SystemTrasher::forgetTrashInfo(marked->trashedPath, marked->originalPath);
        back.push_back(marked->id);
    }
    return back;
}

void CleanupHistory::saveBatch(const std::vector<UUID>& back,
                               const std::optional<PutBackJournal::Batch>& batch,
                               RestoreResult& result) {
    if (back.empty()) {
        if (batch) {
            batch->release();
        }
        return;
    }
    try {
        saveRestored(back);
        batch->release();
    } catch (const std::exception& error) {
        // The lines stay: the next load records what came back.
        result.saveError = error.what();
    }
}

std::vector<HistorySession> CleanupHistory::sessions(double gap) const {
    return sessions(sharedRecords(), gap);
}

const HistoryRecord* CleanupHistory::awayRecord(const UUID& id) const {
    const HistoryRecord* record = records_.find(id);
    return record != nullptr && !record->restored ? record : nullptr;
}

void CleanupHistory::save() {
    records_.replace(file_.rewrite(records_.records()));
}

void CleanupHistory::saveRestored(std::span<const UUID> ids) {
    if (auto rewritten = file_.saveRestored(records_.records(), ids)) {
        records_.replace(std::move(*rewritten));
    }
}

std::optional<CleanupHistory::LatestAt> CleanupHistory::successor(
    const HistoryRecord& record) const {
    const HistoryRecord* latest = records_.latestAt(record.trashedPath);
    if (latest == nullptr || latest->id == record.id) {
        return std::nullopt;
    }
    return LatestAt{latest->id, latest->identity};
}

}  // namespace tandor
