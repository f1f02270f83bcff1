/*
 * Holds the review pile and everything the desktop does to it: additions grouped into numbered
 * user actions so one Undo takes a whole action back, removals, and commits that move the pile to
 * the Trash on the background pool. additions_ records for each entry its action and the entries
 * its arrival absorbed; named_ keeps the words a screen used for an action; failures_ keeps why
 * entries stayed after the last commit. Every change ends in announce, which prunes named_ and
 * failures_ and emits changed(). commit and recoverInterruptedCommit set flags on the change
 * record and clear them when their background work comes back.
 */
#include "Pile/PileModel.hpp"

#include <QtConcurrent/qtconcurrenttask.h>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "Pile/PileCommit.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/DiskChanges.hpp"
#include "Support/KeptText.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"

namespace tandor {
namespace {

std::unordered_set<std::string> pathsOf(const ReviewPile& pile) {
    std::unordered_set<std::string> paths;
    paths.reserve(pile.count());
    for (const auto& entry : pile.entries()) {
        paths.insert(entry.path);
    }
    return paths;
}

}  // namespace

// A commit made on the background pool: the history it went into, what the
// history's load kept for a person to look at, and the result; or why the
// history could not be loaded, when nothing moved.
struct PileModel::CommitRun {
    std::shared_ptr<CleanupHistory> history;
    std::vector<std::string> kept;
    CommitResult result;
    std::optional<std::string> loadError;
};

// Only a freshly loaded history reports what its load settled and kept; a reused unsaved history
// was loaded by an earlier commit.
PileModel::CommitRun PileModel::commitCopy(const ReviewPile& pile,
                                           std::shared_ptr<CleanupHistory> history) {
    CommitRun run;
    run.history = std::move(history);
    if (!run.history) {
        try {
            run.history = std::make_shared<CleanupHistory>(CleanupHistory::defaultURL());
        } catch (const std::exception& error) {
            run.loadError = error.what();
            return run;
        }
        // Said once: the load that settled let what it settled go.
        run.kept = run.history->keptBySettling();
    }
    // The trasher moves the copied pile, recording into run.history.
    run.result = ReviewCommitter(std::make_shared<SystemTrasher>(), run.history).commit(pile);
    return run;
}

PileModel::PileModel(DiskChanges& changes, QObject* parent) : QObject(parent), changes_(changes) {
    // Items of the last commit that came back out of the Trash update or clear its message.
    connect(&changes_, &DiskChanges::cameBack, this, &PileModel::forgetPutBack);
}

PileModel::~PileModel() = default;

int PileModel::count() const {
    const auto count = pile_.count();
    // Clamped because the count is exposed to QML as an int.
    return count > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(count);
}

qint64 PileModel::bytes() const {
    return pile_.totalBytes();
}

std::vector<bool> PileModel::add(std::vector<ReviewPile::Entry> entries) {
    // Each call takes a new action number even if nothing goes on; such an empty action owns no
    // entries, so nameLastAddition leaves it unnamed.
    const std::uint64_t action = ++lastAction_;
    std::vector<bool> added(entries.size(), false);
    std::vector<std::size_t> allowed;
    std::vector<ReviewPile::Entry> offered;
    allowed.reserve(entries.size());
    offered.reserve(entries.size());
    ProtectedPlaces protectedPlaces(HomePlaces::withBaseFolders(homeFolderPath()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Protected places are filtered here before the pile sees them.
        if (!protectedPlaces.of(entries[i].path)) {
            allowed.push_back(i);
            offered.push_back(std::move(entries[i]));
        }
    }
    std::vector<std::vector<ReviewPile::Entry>> absorbed;
    const bool wasEmpty = pile_.isEmpty();
    // went and absorbed follow offered index by index, so allowed maps each answer back to the
    // caller's position.
    const std::vector<bool> went = pile_.addAll(offered, &absorbed);
    for (std::size_t i = 0; i < went.size(); ++i) {
        if (went[i]) {
            added[allowed[i]] = true;
            additions_[offered[i].path] = {std::move(absorbed[i]), action};
        }
    }
    // An addition that changed nothing leaves the last commit's message and the signals alone.
    if (std::find(added.begin(), added.end(), true) != added.end()) {
        forgetLastCommitOnANewPile(wasEmpty);
        announce();
    }
    return added;
}

bool PileModel::add(ReviewPile::Entry entry) {
    std::vector<ReviewPile::Entry> one;
    one.push_back(std::move(entry));
    return add(std::move(one)).front();
}

void PileModel::addSuggestion(const Suggestion& suggestion) {
    std::vector<ReviewPile::Entry> entries;
    entries.reserve(suggestion.items.size());
    for (const auto& item : suggestion.items) {
        // Every item carries the suggestion's rule, and all go on as one action.
        entries.push_back({item.path, item.bytes, suggestion.ruleID});
    }
    add(std::move(entries));
}

bool PileModel::isProtected(const std::string& path) {
    return protectedPlaceOf(path).has_value();
}

void PileModel::remove(const std::string& path) {
    // While a commit runs the change record holds the removal back.
    if (pile_.contains(path) && !changes_.holdsBack()) {
        pile_.remove(path);
        announce();
    }
}

std::uint64_t PileModel::actionOf(const std::string& path) const {
    const auto addition = additions_.find(path);
    return addition == additions_.end() ? 0 : addition->second.action;
}

std::vector<std::string> PileModel::lastActionPaths() const {
    const auto& entries = pile_.entries();
    if (entries.empty()) {
        return {};
    }
    // With entries [a(1), b(2), c(2)] this gives [c, b]; an entry of unknown action 0 is returned
    // alone.
    const std::uint64_t action = actionOf(entries.back().path);
    std::vector<std::string> paths{entries.back().path};
    for (auto entry = std::next(entries.rbegin());
         action != 0 && entry != entries.rend() && actionOf(entry->path) == action; ++entry) {
        paths.push_back(entry->path);
    }
    return paths;
}

void PileModel::undoLastAddition() {
    const std::vector<std::string> undone = lastActionPaths();
    // Undo is held back during a commit, like remove.
    if (undone.empty() || changes_.holdsBack()) {
        return;
    }
    const std::uint64_t action = actionOf(undone.front());
    pile_.removeAll(std::unordered_set<std::string>(undone.begin(), undone.end()));
    // The picks the undone items absorbed come back, each with what it had
    // absorbed in turn, so a second undo can go one step further; a pick of
    // the undone action itself stays off.
    for (auto path = undone.rbegin(); path != undone.rend(); ++path) {
        const auto addition = additions_.find(*path);
        if (addition == additions_.end()) {
            continue;
        }
        for (const auto& entry : addition->second.absorbed) {
            // With an unknown action every absorbed entry comes back, since none can be matched to
            // it.
            if (action == 0 || actionOf(entry.path) != action) {
                pile_.add(entry);
            }
        }
        additions_.erase(addition);
    }
    // The words told of the action just taken back, so they must not describe the next one.
    named_.erase(action);
    announce();
}

void PileModel::nameLastAddition(PileText::Words words) {
    const auto& entries = pile_.entries();
    const auto count =
        std::size_t(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return actionOf(entry.path) == lastAction_;
        }));
    // Stores the entry count so lastAdditionWords can tell when some have left since.
    if (lastAction_ != 0 && count > 0) {
        named_[lastAction_] = {std::move(words), count};
    }
}

std::optional<PileText::Words> PileModel::lastAdditionWords() const {
    const std::vector<std::string> paths = lastActionPaths();
    const auto named = paths.empty() ? named_.end() : named_.find(actionOf(paths.front()));
    // An action named for 3 entries of which one was removed has a run of 2, so its words no
    // longer fit and none are given.
    if (named == named_.end() || named->second.count != paths.size()) {
        return std::nullopt;
    }
    return named->second.words;
}

void PileModel::change(const std::function<void(ReviewPile&)>& change) {
    if (changes_.holdsBack()) {
        return;
    }
    // The snapshot tells what change did: whether anything changed, what left and what arrived.
    const ReviewPile before = pile_;
    change(pile_);
    if (pile_ == before) {
        // A change that did nothing takes no action number.
        return;
    }
    forgetLastCommitOnANewPile(before.isEmpty());
    const std::uint64_t action = ++lastAction_;
    const std::unordered_set<std::string> wasOn = pathsOf(before);
    const std::unordered_set<std::string> isOn = pathsOf(pile_);
    std::vector<const ReviewPile::Entry*> left;
    for (const auto& old : before.entries()) {
        if (!isOn.contains(old.path)) {
            left.push_back(&old);
        }
    }
    for (const auto& entry : pile_.entries()) {
        if (wasOn.contains(entry.path)) {
            continue;
        }
        std::vector<ReviewPile::Entry> absorbed;
        for (const auto* old : left) {
            // A new entry absorbs each entry that left and lies inside it, so Undo can restore
            // those; entries that left outside any new one are not recorded.
            if (paths::isInside(old->path, entry.path)) {
                absorbed.push_back(*old);
            }
        }
        additions_[entry.path] = {std::move(absorbed), action};
    }
    announce();
}

void PileModel::announce() {
    if (pile_.isEmpty()) {
        named_.clear();
    }
    if (!failures_.empty()) {
        // A failure is kept only while its entry is on the pile.
        const std::unordered_set<std::string> isOn = pathsOf(pile_);
        std::erase_if(failures_,
                      [&](const auto& failure) { return !isOn.contains(failure.first); });
    }
    emit changed();
}

void PileModel::forgetLastCommitOnANewPile(bool wasEmpty) {
    // Only a pile that was empty and now has entries drops a commit's message; messages set
    // without lastCommit_, such as a history failure, stay.
    if (wasEmpty && lastCommit_ && !pile_.isEmpty()) {
        setLastCommitMessage(QString());
    }
}

const CommitResult::Failure* PileModel::failure(const std::string& path) const {
    const auto found = failures_.find(path);
    // The pointer refers into failures_ and lasts only until the next announce or commit end.
    return found != failures_.end() ? &found->second : nullptr;
}

void PileModel::clearLastCommitMessage() {
    setLastCommitMessage(QString());
}

void PileModel::setLastCommitMessage(const QString& message) {
    // Always forgets the last commit, so callers that keep one must set lastCommit_ after calling
    // this.
    lastCommit_.reset();
    if (lastCommitMessage_ != message) {
        lastCommitMessage_ = message;
        emit lastCommitMessageChanged();
    }
}

void PileModel::commit() {
    if (changes_.isRecoveringHistory() || changes_.isCommitting() || changes_.isPuttingBack()) {
        return;
    }
    changes_.setCommitting(true);
    // A large pile takes a while, and so does loading and saving a long
    // history: it all runs on the background pool while the window goes on.
    // It goes ahead of the pool's queued work, such as a long list's
    // thumbnails.
    QFuture<CommitRun> moving = QtConcurrent::task([pile = pile_, history = unsavedHistory_] {
                                    return commitCopy(pile, history);
                                })
                                    .onThreadPool(*BackgroundPool::shared())
                                    .withPriority(1)
                                    .spawn();
    whenFinished(std::move(moving), this, [this](CommitRun run) { finishCommit(std::move(run)); });
}

void PileModel::finishCommit(CommitRun run) {
    if (run.loadError) {
        // The message first: the pane gives it the focus as the commit ends.
        setLastCommitMessage(PileCommit::historyFailure(*run.loadError));
        changes_.setCommitting(false);
        return;
    }
    const CommitResult& result = run.result;
    // The set both removes the moved entries and serves isCovered below.
    std::set<std::string> moved;
    for (const auto& record : result.moved) {
        moved.insert(record.originalPath);
    }
    pile_.removeAll(std::unordered_set<std::string>(moved.begin(), moved.end()));
    // A history that failed to save is kept for the next commit to save again; otherwise the next
    // commit loads the file afresh.
    unsavedHistory_ = result.saveError ? run.history : nullptr;
    // Failures of an earlier commit are replaced, not merged.
    failures_.clear();
    for (const auto& failure : result.failed) {
        failures_.emplace(failure.path, failure);
    }
    announce();

    // The moved items are gone from their places whether or not the history
    // could be saved, so the outcome is published either way.
    std::erase_if(additions_, [&](const auto& addition) {
        // Records for moved paths and for anything inside a moved folder go.
        return PileCommit::isCovered(addition.first, moved);
    });
    // A folder added while the commit ran absorbed entries it has since
    // moved: its Undo must not put them back on the pile.
    for (auto& [path, addition] : additions_) {
        std::erase_if(addition.absorbed, [&](const ReviewPile::Entry& entry) {
            return PileCommit::isCovered(entry.path, moved);
        });
    }
    // The change record learns of every moved item, including when the history could not be saved.
    changes_.trashed(result.moved);
    std::vector<std::string>& kept = run.kept;
    // The message lists what the load kept before what the recovery inside the commit kept.
    kept.insert(kept.end(), result.keptByRecovery.begin(), result.keptByRecovery.end());
    setLastCommitMessage(PileCommit::report(result, kept));
    // Set after the message, because setLastCommitMessage clears lastCommit_.
    lastCommit_ = LastCommit{std::move(run.result), std::move(kept)};
    changes_.setCommitting(false);
    emit committed();
}

void PileModel::forgetPutBack(const std::unordered_set<UUID>& records) {
    if (!lastCommit_) {
        return;
    }
    // Known by their records, without a look at the disk for each: an item of
    // an earlier cleanup may come back to the same path while this commit's
    // item stays in the Trash.
    const auto isBack = [&](const HistoryRecord& record) { return records.contains(record.id); };
    // Records not from this commit change nothing.
    if (std::erase_if(lastCommit_->result.moved, isBack) == 0) {
        return;
    }
    if (lastCommit_->result.moved.empty()) {
        setLastCommitMessage(QString());
        return;
    }
    // Moved out first, since setLastCommitMessage resets lastCommit_ and would destroy the result
    // the report is built from.
    LastCommit last = std::move(*lastCommit_);
    setLastCommitMessage(PileCommit::report(last.result, last.kept));
    lastCommit_ = std::move(last);
}

void PileModel::recoverInterruptedCommit() {
    if (changes_.isRecoveringHistory()) {
        return;
    }
    changes_.setRecoveringHistory(true);
    struct Recovery {
        std::vector<std::string> kept;
        std::optional<std::string> failure;
    };
    // Exceptions are caught on the pool and travel back as the failure text.
    auto recovered = QtConcurrent::run(BackgroundPool::shared(), []() -> Recovery {
        try {
            return {HistoryJournal::recover(CleanupHistory::defaultURL(), SystemTrasher()), {}};
        } catch (const std::exception& error) {
            return {{}, error.what()};
        }
    });
    // A recovery that kept nothing leaves the current message as it is.
    whenFinished(std::move(recovered), this, [this](const Recovery& recovery) {
        if (recovery.failure) {
            setLastCommitMessage(PileCommit::historyFailure(*recovery.failure));
        } else if (!recovery.kept.empty()) {
            setLastCommitMessage(KeptText::keptByLoad(recovery.kept));
        }
        changes_.setRecoveringHistory(false);
    });
}

}  // namespace tandor
