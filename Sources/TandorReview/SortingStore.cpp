/*
 * Keeps the registered sorting folders and the records of moves into them, and runs the moves,
 * undos and fates that change them. Every change is a SortingState change applied to saved_ under
 * lock_ through changes_. It is then saved either as the whole file (commit, mutate) or as one
 * journal line (commitLine). A move plans its record under a PlanLock before FileMover moves the
 * item, announces any cross-disk copy, and then records or abandons the plan. undo goes through
 * putBacks_. The constructor loads and then calls settle, so plans and put backs left by ended
 * processes are folded in before any other call.
 */
#include "TandorReview/SortingStore.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FileIdentity.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/TextTrimming.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/PlanLock.hpp"
#include "TandorReview/SortingItemPresence.hpp"
#include "TandorReview/SortingPlanSettling.hpp"

namespace tandor {
namespace {

// A name that can stand as one folder in the sorting base: no "/" or ":", no
// surrounding white space, not hidden, never empty.
std::string safeName(std::string_view name) {
    // Slashes and colons become '-', white space is trimmed, then leading dots go; for example "
    // ./a:b " becomes ".-a-b" after trimming and "-a-b" once the dot is stripped, while "..."
    // leaves nothing and falls back to "Sorting".
    std::string replaced(name);
    std::replace(replaced.begin(), replaced.end(), '/', '-');
    std::replace(replaced.begin(), replaced.end(), ':', '-');
    std::string_view safe = trimmingWhiteSpace(replaced);
    while (safe.starts_with('.')) {
        safe.remove_prefix(1);
    }
    return safe.empty() ? "Sorting" : std::string(safe);
}

// The folder's new path when it was renamed within the folder that held it:
// the entry there with its identity.
std::optional<std::string> renamedBeside(const SortingFolder& folder) {
    // Without a stored identity there is nothing to match entries against, so no rename can be
    // found.
    if (!folder.identity) {
        return std::nullopt;
    }
    const std::string parent = paths::deletingLastComponent(folder.path);
    // A parent that cannot be listed counts as empty; entries are matched by identity, not name,
    // and the first match in listing order wins.
    for (const auto& name : folderNames(parent).value_or(std::vector<std::string>{})) {
        const std::string candidate = paths::join(parent, name);
        if (folder.isAt(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Used by the changes so that replaying one whose id is already present adds nothing twice.
template <typename Record>
bool hasID(const std::vector<Record>& records, const UUID& id) {
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& record) { return record.id == id; });
}

}  // namespace

std::string SortingStore::defaultURL() {
    return paths::join(paths::deletingLastComponent(CleanupHistory::defaultURL()), "sorting.json");
}

std::string SortingStore::defaultBase(std::string_view home) {
    return paths::join(home, "Tandor");
}

void SortingStore::checkMoveOnTarget(const SortingFolder& folder, const std::string& target) {
    // Both sides are normalized so spellings such as "a/./b" and "a/b" compare equal; with folder
    // /x/S, a target of /x/S or /x/S/sub is refused.
    const std::string cleaned = paths::lexicallyNormal(target);
    const std::string own = paths::lexicallyNormal(folder.path);
    if (cleaned == own || paths::isInside(cleaned, own)) {
        throw MoveError::intoItself(cleaned);
    }
    struct stat info {};
    // lstat, not stat, so a symbolic link to a folder fails S_ISDIR and is refused as well.
    if (::lstat(cleaned.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw MoveError::targetNotAFolder(cleaned);
    }
}

// file_ is declared before putBacks_ and changes_, so its path is ready when they are built from
// it; each journal line is turned back into the change it records.
SortingStore::SortingStore(std::string fileURL)
    : file_(std::move(fileURL)),
      putBacks_(file_.path()),
      changes_(StoreJournal(StoreJournal::pathFor(file_.path())), [](const nlohmann::json& line) {
          return Saved::recordedBy(SortingJournalLine::decode(line));
      }) {
    // The load replays the journal onto the file; with no file, saved_ stays empty.
    if (auto loaded = changes_.load(file_, Saved::decode)) {
        saved_ = std::move(*loaded);
    }
    // Must run before anything else uses the store, so unconfirmed plans never look like pending
    // moves.
    settle();
}

std::vector<SortingFolder> SortingStore::folders() const {
    // Reads return copies taken under the lock, so a caller never sees a change half applied.
    const std::lock_guard guard(lock_);
    return saved_.folders;
}

std::vector<MoveRecord> SortingStore::moves() const {
    const std::lock_guard guard(lock_);
    return saved_.moves;
}

std::vector<std::string> SortingStore::recentDestinations() const {
    const std::lock_guard guard(lock_);
    return saved_.recent;
}

std::optional<SortingFolder> SortingStore::folder(const UUID& id) const {
    const std::lock_guard guard(lock_);
    for (const auto& candidate : saved_.folders) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<MoveRecord> SortingStore::items(const UUID& folderID) const {
    // moves() copies under the lock, so the presence checks on the disk run without holding it;
    // present is indexed in step with intoFolder.
    std::vector<MoveRecord> intoFolder = moves();
    std::erase_if(intoFolder,
                  [&](const MoveRecord& record) { return record.folderID != folderID; });
    const std::vector<char> present = itemsStillInTheirFolders(intoFolder);
    std::vector<MoveRecord> found;
    for (std::size_t index = 0; index < intoFolder.size(); ++index) {
        if (present[index]) {
            found.push_back(std::move(intoFolder[index]));
        }
    }
    return found;
}

std::vector<SortingFolder> SortingStore::dueFolders(Date now) const {
    std::vector<SortingFolder> due = folders();
    std::erase_if(due, [&](const SortingFolder& candidate) { return !candidate.isDue(now); });
    return due;
}

bool SortingStore::isThere(const SortingFolder& folder) {
    // A folder not seen yet is made where it was registered, as a move
    // always did; one seen once is never made again.
    return !folder.identity || folder.isAt(folder.path);
}

void SortingStore::followFolders() {
    std::vector<Saved::Change> changes;
    // Iterates a copy and does every lookup on the disk outside the lock; only folders that have
    // an identity and are no longer at their path are searched.
    for (const auto& folder : folders()) {
        // A folder never seen has no identity to follow; a move makes it.
        if (!folder.identity || folder.isAt(folder.path)) {
            continue;
        }
        const auto path = renamedBeside(folder);
        // The identity is read again at the found path; if the entry is gone by then, that folder
        // is left unchanged.
        if (const auto identity = path ? FileIdentity::of(*path) : std::nullopt) {
            changes.push_back(Saved::placingFolder(folder.id, *path, *identity));
        }
    }
    if (!changes.empty()) {
        // All follow-ups go into one mutate, so one save covers every folder that moved.
        mutate([changes](Saved& saved) {
            for (const auto& change : changes) {
                change(saved);
            }
        });
    }
}

SortingFolder SortingStore::addFolder(std::string_view path, Date now) {
    const std::string cleaned = paths::lexicallyNormal(path);
    // The lock is held from the duplicate check through the commit, so two calls with the same
    // path cannot both register it.
    const std::lock_guard guard(lock_);
    for (const auto& existing : saved_.folders) {
        if (existing.path == cleaned) {
            return existing;
        }
    }
    // The identity is empty when nothing is at the path yet; isThere then treats the folder as
    // never seen, and a move makes it.
    const SortingFolder added{UUID::random(),
                              paths::lastComponent(cleaned),
                              cleaned,
                              false,
                              SortingFate::keep(),
                              now,
                              FileIdentity::of(cleaned)};
    commit([added](Saved& saved) {
        // The id guard keeps this change harmless when it is replayed onto a file that already
        // holds it.
        if (!hasID(saved.folders, added.id)) {
            saved.folders.push_back(added);
        }
    });
    return added;
}

SortingFolder SortingStore::createTemporaryFolder(std::string_view name, SortingFate fate,
                                                  std::string_view base, Date now) {
    const std::string safe = safeName(name);
    // The base is made first; freeName picks a name not yet taken in it, and a failed mkdir (for
    // example a name taken in between) throws before anything is registered.
    createFolders(std::string(base));
    const std::string path = FileMover::freeName(safe, base);
    if (::mkdir(path.c_str(), 0755) != 0) {
        throw FileError("Cannot create folder", path, errno);
    }
    const SortingFolder created{
        UUID::random(),        paths::lastComponent(path), path, true, std::move(fate), now,
        FileIdentity::of(path)};
    mutate([created](Saved& saved) {
        if (!hasID(saved.folders, created.id)) {
            saved.folders.push_back(created);
        }
    });
    return created;
}

void SortingStore::setFate(const SortingFate& fate, const UUID& id) {
    // Only the first folder with the id changes; with no match the change does nothing but is
    // still saved.
    mutate([fate, id](Saved& saved) {
        for (auto& candidate : saved.folders) {
            if (candidate.id == id) {
                candidate.fate = fate;
                return;
            }
        }
    });
}

void SortingStore::forget(const UUID& id) {
    // Only the entry goes: move records keep their folderID, and nothing on the disk is touched.
    mutate([id](Saved& saved) {
        std::erase_if(saved.folders,
                      [&](const SortingFolder& candidate) { return candidate.id == id; });
    });
}

SortingStore::MoveResult SortingStore::move(const std::string& path, std::int64_t bytes,
                                            const UUID& folderID, Date now) {
    try {
        // A failed save here still leaves the followed path applied in memory, so the lookup below
        // sees it.
        followFolders();
    } catch (const std::exception&) {
        // The new place stays in memory, and the move's record saves it.
    }
    const auto destination = folder(folderID);
    if (!destination) {
        throw MoveError::folderNotRegistered(path);
    }
    // False only for a folder that was seen once and is now neither at its path nor renamed beside
    // it.
    if (!isThere(*destination)) {
        throw MoveError::folderMissing(destination->path);
    }
    return move(path, bytes, destination->path, folderID, now);
}

SortingStore::MoveResult SortingStore::move(const std::string& path, std::int64_t bytes,
                                            const std::string& toPath, std::optional<UUID> folderID,
                                            Date now) {
    Planned planned{MoveRecord(paths::lexicallyNormal(path), mover_.destination(path, toPath),
                               bytes, folderID, now),
                    paths::lexicallyNormal(toPath), std::nullopt, false};
    MoveRecord& moved = planned.record;
    // The identity at the original place is taken before planning, so settling can tell whether
    // the item left; a missing source throws before anything is written.
    moved.identity = FileIdentity::of(moved.originalPath);
    if (!moved.identity) {
        throw MoveError::sourceMissing(path);
    }
    // sourceIdentity keeps the original identity, because identity is replaced below by the one at
    // the moved path.
    moved.sourceIdentity = moved.identity;
    std::optional<PlanLock> underWay;
    try {
        // The lock lives in underWay until this function returns, so settling in another process
        // skips this plan while the move and its record run.
        underWay.emplace(file_.path(), moved.id);
    } catch (const FileError& error) {
        throw MoveError::notRecorded(moved.originalPath, error.what());
    }
    // Written ahead: if the plan cannot be saved it throws MoveError::notRecorded and nothing has
    // moved.
    plan(planned);
    // The two callbacks run during a cross-disk copy; an announce that cannot be saved throws,
    // which stops moveItem. planned is captured by reference and is only used while moveItem runs.
    const CrossDeviceMove::Witness witness{
        moved.id.string(),
        {},
        [&](const FileIdentity& copy) { announce(planned, copy, false); },
        [&](const FileIdentity& copy) { announce(planned, copy, true); },
        {}};
    MoveOutcome outcome;
    try {
        // Any failure of the move itself drops the plan and rethrows; abandon never throws, so the
        // original error is what the caller sees.
        outcome = FileMover::moveItem(moved.originalPath, moved.movedPath, witness);
    } catch (const std::exception&) {
        abandon(moved.id);
        throw;
    }
    // The path the move actually ended at replaces the planned one.
    moved.movedPath = std::move(outcome.path);
    moved.leftBehind = std::move(outcome.leftBehind);
    // Re-read at the new place so that undo can later check it is still the same item.
    moved.identity = FileIdentity::of(moved.movedPath);
    // Recorded while the plan lock is still held; a failed save comes back as saveError instead of
    // throwing.
    MoveResult result = record(std::move(moved), planned.destination);
    // record returns these lists empty, so the move's outcome fills them in afterwards.
    result.keptFromOthers = std::move(outcome.keptFromOthers);
    result.keptInPart = std::move(outcome.keptInPart);
    return result;
}

SortingStore::UndoResult SortingStore::undo(const UUID& id) {
    std::optional<MoveRecord> found;
    for (const auto& candidate : moves()) {
        if (candidate.id == id) {
            found = candidate;
            break;
        }
    }
    // An unknown or already undone record returns an empty result and touches nothing.
    if (!found || found->undone) {
        return {};
    }
    if (!FileMover::exists(found->movedPath)) {
        throw MoveError::movedItemMissing(found->movedPath);
    }
    // A record without an identity skips this check and moves whatever is at the moved path.
    if (found->identity && !found->identity->isAt(found->movedPath)) {
        throw MoveError::movedItemChanged(found->movedPath);
    }
    if (FileMover::exists(found->originalPath)) {
        throw MoveError::originalPathTaken(found->originalPath);
    }
    // The original folder may have been removed since the move, so its parents are made again
    // first.
    createFolders(paths::deletingLastComponent(found->originalPath));
    UndoResult result;
    // The callback runs once the item is back; its save error is kept in the result rather than
    // thrown.
    MoveOutcome outcome = putBacks_.putBack(id, found->movedPath, found->originalPath, [&] {
        // The item is back: a failed save must not report it as still moved.
        try {
            mutate(Saved::undoing(id));
        } catch (const std::exception& error) {
            result.saveError = error.what();
        }
    });
    result.leftBehind = std::move(outcome.leftBehind);
    result.keptFromOthers = std::move(outcome.keptFromOthers);
    result.keptInPart = std::move(outcome.keptInPart);
    return result;
}

SortingStore::FinishResult SortingStore::finish(const UUID& id, Date now) {
    FinishResult result;
    // An unknown folder returns an empty result and forgets nothing.
    const auto finished = folder(id);
    if (!finished) {
        return result;
    }
    const SortingFate& fate = finished->fate;
    if (fate.fateCase() == SortingFate::Case::moveTo) {
        // The target is checked once, before any item moves, and an unusable target throws out of
        // finish.
        checkMoveOnTarget(*finished, fate.target());
    }
    switch (fate.fateCase()) {
        case SortingFate::Case::moveTo:
            for (const auto& item : items(id)) {
                // After one plan cannot be saved, the remaining items fail unmoved; with three
                // items and the second failing to plan, the first moves, the second and third
                // fail, and the entry is kept.
                if (result.recordError) {
                    result.failed.push_back(
                        {item.movedPath,
                         MoveError::notRecorded(item.movedPath, *result.recordError).what()});
                } else {
                    moveOn(item, fate.target(), now, result);
                }
            }
            break;
        case SortingFate::Case::pileAfter:
            for (const auto& item : items(id)) {
                // Each entry is labelled with the folder name, so a folder named "Taxes" gives
                // "sorting.Taxes"; the caller adds these entries to the pile.
                result.forPile.push_back({item.movedPath, item.bytes, "sorting." + finished->name});
            }
            break;
        case SortingFate::Case::keep:
            break;
    }
    // Forgetting only when nothing failed lets a later finish retry the rest; forget's save error
    // replaces any earlier saveError.
    if (result.failed.empty()) {
        try {
            forget(id);
        } catch (const std::exception& error) {
            result.saveError = error.what();
        }
    }
    return result;
}

void SortingStore::moveOn(const MoveRecord& item, const std::string& target, Date now,
                          FinishResult& result) {
    try {
        // The new record has no folderID, and its original path is the item's place in the sorting
        // folder.
        MoveResult recorded = move(item.movedPath, item.bytes, target, std::nullopt, now);
        result.moved.push_back(std::move(recorded.record));
        if (recorded.saveError) {
            result.saveError = std::move(recorded.saveError);
        }
    } catch (const MoveError& error) {
        if (error.errorCase() == MoveError::Case::notRecorded) {
            // Only a plan that could not be saved stops the remaining moves; other failures affect
            // just this item.
            result.recordError = error.reason();
        }
        result.failed.push_back({item.movedPath, error.what()});
    } catch (const std::exception& error) {
        result.failed.push_back({item.movedPath, error.what()});
    }
}

void SortingStore::plan(const Planned& planned) {
    const std::lock_guard guard(lock_);
    try {
        // commitLine applies the line in memory before saving, so a failed save must take the plan
        // back out explicitly, without saving.
        commitLine(SortingJournalLine(SortingJournalLine::Planned{planned}));
    } catch (const std::exception& error) {
        // Nothing moves, so the plan must not stay in memory to be saved later.
        changes_.apply(saved_, Saved::abandoning(planned.record.id));
        throw MoveError::notRecorded(planned.record.originalPath, error.what());
    }
}

void SortingStore::announce(const Planned& planned, const FileIdentity& copy, bool complete) {
    const std::lock_guard guard(lock_);
    const UUID& id = planned.record.id;
    try {
        // A thrown error propagates through the witness into moveItem, and from there to move's
        // catch, which abandons the plan.
        commitLine(SortingJournalLine(SortingJournalLine::CopyAnnounced{id, copy, complete}));
    } catch (const std::exception& error) {
        throw MoveError::notRecorded(planned.record.originalPath, error.what());
    }
}

void SortingStore::abandon(const UUID& id) {
    const std::lock_guard guard(lock_);
    try {
        commitLine(SortingJournalLine(SortingJournalLine::Abandoned{id}));
    } catch (const std::exception&) {
        // Stays pending for the next save; the next load drops the plan anyway.
    }
}

SortingStore::MoveResult SortingStore::record(MoveRecord moved, const std::string& destination) {
    // The item has moved: a failed save must not report it as not moved.
    try {
        // The lock is scoped inside the try, so building the failure result does not hold it.
        const std::lock_guard guard(lock_);
        commitLine(SortingJournalLine(SortingJournalLine::Moved{moved, destination}));
    } catch (const std::exception& error) {
        return {std::move(moved), error.what(), {}, {}};
    }
    return {std::move(moved), std::nullopt, {}, {}};
}

void SortingStore::settle() {
    // Put backs are settled outside the lock; with no plans, no put backs and an undamaged journal
    // there is nothing to save.
    const auto putBacks = putBacks_.settle();
    const std::lock_guard guard(lock_);
    if (saved_.planned.empty() && putBacks.empty() && !changes_.journalDamaged()) {
        return;
    }
    // Iterates a copy because the applied changes remove entries from saved_.planned;
    // settledRecord decides from the disk and appends what it keeps to keptBySettling_.
    for (const auto& planned : std::vector<Planned>(saved_.planned)) {
        if (PlanLock::isHeld(file_.path(), planned.record.id)) {
            continue;
        }
        if (auto moved = settledRecord(planned, keptBySettling_)) {
            changes_.apply(saved_, Saved::recording(*moved, planned.destination));
        } else {
            changes_.apply(saved_, Saved::abandoning(planned.record.id));
        }
    }
    for (const auto& putBack : putBacks) {
        // Only a put back whose item reached its place marks the record undone; what it kept is
        // listed either way.
        if (putBack.isBack) {
            changes_.apply(saved_, Saved::undoing(putBack.recordID));
        }
        keptBySettling_.insert(keptBySettling_.end(), putBack.kept.begin(), putBack.kept.end());
    }
    try {
        changes_.save(file_, saved_, Saved::decode, Saved::encode);
        // The put backs are released only after the save succeeds, so after a failed save the next
        // load settles them again.
        putBacks_.release(putBacks);
    } catch (const std::exception&) {
        // Written by the next save that succeeds; a load before it settles the
        // same way.
    }
}

void SortingStore::commitLine(const SortingJournalLine& line) {
    // Applied before saving; if the save throws, the change stays in memory for the next save that
    // succeeds.
    changes_.apply(saved_, Saved::recordedBy(line));
    changes_.saveLine(file_, saved_, line.encoded(), Saved::decode, Saved::encode);
}

void SortingStore::commit(StoreChanges<Saved>::Change change) {
    changes_.apply(saved_, std::move(change));
    changes_.save(file_, saved_, Saved::decode, Saved::encode);
}

void SortingStore::mutate(StoreChanges<Saved>::Change change) {
    // The locking form of commit, for callers that do not already hold lock_.
    const std::lock_guard guard(lock_);
    commit(std::move(change));
}

}  // namespace tandor
