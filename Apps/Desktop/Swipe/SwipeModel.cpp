/*
 * Drives the swipe review. It deals decks of cards on a worker thread, filters out what the pile
 * covers, what the memory keeps and what no longer exists, then runs a SwipeSession over one deck.
 * Each decision changes a copy of the session and publishes it through setSession. Keep decisions
 * go to SwipeMemory. Move decisions go through the sorting model, whose record is kept per move
 * index so undo can bring the file back. refreshGeneration_ and sessionNumber_ let late answers
 * from workers see that they are stale and do nothing.
 */
#include "Swipe/SwipeModel.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <ctime>
#include <exception>
#include <set>
#include <string>
#include <utility>

#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/SwipeDeckBuilder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

QString couldNotSave(const std::exception& error) {
    return ui::Texts::tr(QStringLiteral("Could not save the list of kept files: %@"),
                         {ui::fromEngine(error.what())});
}

}  // namespace

SwipeModel::Services SwipeModel::Services::standard() {
    return {SwipeMemory::defaultURL(), [] { return std::chrono::system_clock::now(); }};
}

SwipeModel::SwipeModel(Services services, SortingModel* sorting, PileModel* pile,
                       DiskChanges* changes, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      pile_(pile),
      changes_(changes),
      sorting_(sorting) {
    // Busy follows both the sorting model's move and the record's commit, so the view can refuse
    // decisions while either runs.
    connect(sorting_, &SortingModel::movingChanged, this, &SwipeModel::busyChanged);
    if (changes_ != nullptr) {
        connect(changes_, &DiskChanges::committingChanged, this, &SwipeModel::busyChanged);
        // Any change on disk may have sent session cards to the Trash; dropTrashedCards checks
        // once nothing is busy.
        connect(changes_, &DiskChanges::changed, this, &SwipeModel::dropTrashedCards);
        // A commit tells what went to the Trash before it ends.
        connect(changes_, &DiskChanges::committingChanged, this, &SwipeModel::dropTrashedCards);
        connect(sorting_, &SortingModel::movingChanged, this, &SwipeModel::dropTrashedCards);
    }
    try {
        // The memory is shared with dealing workers, which keep it alive through their captured
        // pointer.
        memory_ = std::make_shared<SwipeMemory>(services_.memoryURL);
    } catch (const std::exception&) {
        // Keeps work without the memory: kept cards are dealt again next time.
        memory_ = nullptr;
        errorMessage_ = ui::Texts::tr(QStringLiteral("Could not open the list of kept files."));
    }
    // The kept count starts from what the memory holds, or 0 without memory.
    publishKeptCount();
}

SwipeModel::~SwipeModel() = default;

void SwipeModel::setTree(FileNodePtr root, HomePlaces places) {
    tree_ = std::move(root);
    places_ = std::move(places);
    emit treeChanged();
}

void SwipeModel::setBatchSize(int size) {
    if (batchSize_ != size) {
        batchSize_ = size;
        emit batchSizeChanged();
    }
}

void SwipeModel::setOrder(SwipeOrder order) {
    order_ = order;
}

bool SwipeModel::isBusy() const {
    return sorting_->isMoving() || (changes_ != nullptr && changes_->isCommitting());
}

bool SwipeModel::holdsDecisions() const {
    return sorting_->isMoving() || (changes_ != nullptr && changes_->holdsBack());
}

int SwipeModel::dayOf(Date date) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // Local year*10000 + month*100 + day, so month 3, day 5 of year Y gives Y*10000+305. Two
    // moments on the same local day compare equal.
    return (local.tm_year + 1900) * 10'000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void SwipeModel::refresh(const FileNodePtr& root, const HomePlaces& places,
                         const ReviewPile& pile) {
    if (!root) {
        return;
    }
    // Each refresh takes a new number. A finished deal that is no longer the latest is dropped, so
    // only the last refresh publishes.
    const std::uint64_t generation = ++refreshGeneration_;
    dealing_ = true;
    const int day = dayOf(services_.now());
    // Building the decks is the costly part and depends on the current time, so decks are reused
    // only for the same tree on the same local day. Filtering runs again each time, because the
    // pile and the memory change.
    std::shared_ptr<const Decks> dealt =
        deal_ && deal_->root == root && deal_->day == day ? deal_->decks : nullptr;
    const SwipeDeckBuilder builder(places, services_.now(), downloadsMinimumBytes,
                                   installerMinimumBytes, largeVideoBytes, oldFileBytes,
                                   oldFileDays);
    using Outcome = std::pair<std::shared_ptr<const Decks>, Decks>;
    auto dealing = QtConcurrent::run(
        BackgroundPool::shared(), [builder, root, dealt, pile, memory = memory_]() {
            const std::shared_ptr<const Decks> decks =
                dealt ? dealt : std::make_shared<const Decks>(builder.decks(root));
            // The pair keeps the unfiltered decks for reuse in deal_ and the filtered decks to
            // publish.
            return Outcome{decks, filtered(*decks, pile, memory.get())};
        });
    whenFinished(std::move(dealing), this, [this, generation, root, day](Outcome outcome) {
        if (generation != refreshGeneration_) {
            return;
        }
        deal_ = Deal{root, day, std::move(outcome.first)};
        dealing_ = false;
        publish(std::move(outcome.second));
        // A start asked for while dealing runs now, and only when its deck has cards. exchange
        // clears the request either way.
        if (const auto kind = std::exchange(startWhenDealt_, std::nullopt);
            kind && !cards_[*kind].empty()) {
            start(*kind);
        }
    });
}

void SwipeModel::refresh() {
    if (tree_ && places_ && pile_ != nullptr) {
        // The tree with the record's pending changes applied is dealt, so cards show where items
        // will be.
        refresh(changes_ != nullptr ? changes_->applied(tree_) : tree_, *places_, pile_->entries());
    }
}

SwipeModel::Decks SwipeModel::filtered(const Decks& dealt, const ReviewPile& pile,
                                       const SwipeMemory* memory) {
    Decks cards;
    for (const SwipeDeckKind kind : allSwipeDeckKinds) {
        std::vector<SwipeCard>& kept = cards[kind];
        const auto found = dealt.find(kind);
        if (found == dealt.end()) {
            continue;
        }
        for (const auto& card : found->second) {
            if (!pile.covers(card.path) && !(memory && memory->isKept(card)) &&
                FileMover::exists(card.path)) {
                kept.push_back(card);
            }
        }
    }
    return cards;
}

void SwipeModel::publish(Decks cards) {
    cards_ = std::move(cards);
    decks_.clear();
    for (const SwipeDeckKind kind : allSwipeDeckKinds) {
        const std::vector<SwipeCard>& kept = cards_[kind];
        std::int64_t bytes = 0;
        int folders = 0;
        for (const auto& card : kept) {
            // saturatingAdd caps the total instead of overflowing on huge sizes.
            bytes = saturatingAdd(bytes, card.bytes);
            folders += card.isDirectory ? 1 : 0;
        }
        // decks_ gets one entry for each kind, in allSwipeDeckKinds order, even when a deck is
        // empty.
        decks_.push_back({kind, int(kept.size()), bytes, folders});
    }
    emit decksChanged();
    publishKeptCount();
}

void SwipeModel::start(SwipeDeckKind kind) {
    if (dealing_) {
        // A later start request replaces an earlier one; the finished deal runs it.
        startWhenDealt_ = kind;
        return;
    }
    const auto found = cards_.find(kind);
    std::vector<SwipeCard> cards = found == cards_.end() ? std::vector<SwipeCard>{} : found->second;
    // A new number makes pending move and undo answers from the previous session do nothing.
    ++sessionNumber_;
    moveRecords_.clear();
    sorting_->forgetMoveMessage();
    setSession(SwipeSession(kind, sorted(order_, std::move(cards)), batchSize_));
}

void SwipeModel::endSession() {
    startWhenDealt_.reset();
    ++sessionNumber_;
    moveRecords_.clear();
    if (session_) {
        // Decided cards leave the decks so they are not dealt again. Cards put off with later stay
        // in them.
        dropDecidedCards(*session_);
    }
    setSession(std::nullopt);
}

void SwipeModel::dropDecidedCards(const SwipeSession& session) {
    std::set<std::string> decided;
    for (const SwipeMove& move : session.moves()) {
        if (move.decision != SwipeDecision::later) {
            decided.insert(move.card.path);
        }
    }
    if (decided.empty()) {
        return;
    }
    // The decks are copied, thinned and published whole, so counts and bytes are recomputed.
    Decks remaining = cards_;
    for (auto& [kind, cards] : remaining) {
        std::erase_if(cards, [&](const SwipeCard& card) { return decided.contains(card.path); });
    }
    publish(std::move(remaining));
}

void SwipeModel::startNextBatch() {
    if (session_) {
        // The session is changed on a copy and published whole, so the view sees every change
        // through sessionChanged.
        SwipeSession next = *session_;
        next.startNextBatch();
        setSession(std::move(next));
    }
}

void SwipeModel::setSession(std::optional<SwipeSession> session) {
    session_ = std::move(session);
    emit sessionChanged();
}

void SwipeModel::dropTrashedCards() {
    // While a move or commit runs, the outcome is not settled. The movingChanged and
    // committingChanged connections call this again when they end.
    if (!session_ || isBusy()) {
        return;
    }
    SwipeSession next = *session_;
    if (next.dropUndecided(
            [this](const SwipeCard& card) { return changes_->isTrashed(card.path); }) > 0) {
        setSession(std::move(next));
    }
}

void SwipeModel::decide(SwipeDecision decision, ReviewPile& pile) {
    if (decision == SwipeDecision::move) {
        // A move is asynchronous and goes through the sorting model, so the session changes only
        // when its answer comes back.
        moveTop();
        return;
    }
    if (!session_ || holdsDecisions()) {
        return;
    }
    SwipeSession next = *session_;
    const auto move = next.decide(decision, pile);
    if (!move) {
        return;
    }
    setSession(std::move(next));
    // The keep is remembered only after the decision was taken, so a refused decision saves
    // nothing.
    if (decision == SwipeDecision::keep && memory_) {
        changeMemory(
            [&](SwipeMemory& memory) { memory.remember(move->card.path, services_.now()); });
    }
}

bool SwipeModel::moveTop() {
    if (!session_ || !session_->currentCard() || holdsDecisions()) {
        return false;
    }
    const auto card = session_->currentCard();
    // Records which session asked, so the answer can tell whether that session still runs.
    const std::uint64_t startedIn = sessionNumber_;
    // The words of the last try go, so that this one's are told afresh,
    // the same failure again too.
    sorting_->forgetMoveMessage();
    sorting_->move(card->path, card->bytes, [this, startedIn](std::optional<MoveRecord> record) {
        if (!record) {
            return;
        }
        // The item has moved; without a session to record it in, it goes back.
        std::optional<SwipeSession> next = session_;
        // A Move never puts anything on the pile, so the decision takes an empty one.
        ReviewPile untouched;
        const auto move = startedIn == sessionNumber_ && next
                              ? next->decide(SwipeDecision::move, untouched)
                              : std::nullopt;
        if (!move) {
            sorting_->undo(record->id);
            return;
        }
        // The record is keyed by the move's index, the same index undo finds as the session's last
        // move.
        moveRecords_.insert_or_assign(move->index, *record);
        setSession(std::move(next));
    });
    return true;
}

void SwipeModel::undo(ReviewPile& pile) {
    if (!session_ || !session_->canUndo() || holdsDecisions()) {
        return;
    }
    const SwipeMove& last = session_->moves().back();
    // Only moves made through the sorting model have records; any other decision is taken back in
    // the session alone.
    const auto recorded =
        last.decision == SwipeDecision::move ? moveRecords_.find(last.index) : moveRecords_.end();
    if (recorded == moveRecords_.end()) {
        takeBackLast(pile);
        return;
    }
    // The file first, on the sorting model's worker: when it cannot go back,
    // the decision stays with its record, and the sorting model's message
    // says why. No decision is taken meanwhile, since the model is busy.
    sorting_->undo(recorded->second.id,
                   [this, startedIn = sessionNumber_, index = last.index](bool back) {
                       // The session may have ended meanwhile.
                       if (!back || startedIn != sessionNumber_ || !session_ ||
                           !session_->canUndo() || session_->moves().back().index != index) {
                           return;
                       }
                       // The file is back, so its record goes before the decision is taken back.
                       moveRecords_.erase(index);
                       // A Move put nothing on the pile.
                       ReviewPile untouched;
                       takeBackLast(untouched);
                   });
}

void SwipeModel::takeBackLast(ReviewPile& pile) {
    SwipeSession next = *session_;
    // The pile gets back what the undone decision put on it.
    const auto undone = next.undo(pile);
    if (!undone) {
        return;
    }
    setSession(std::move(next));
    // Undoing a Keep forgets that path, so the card can be dealt again.
    if (undone->decision == SwipeDecision::keep && memory_) {
        changeMemory([&](SwipeMemory& memory) { memory.forget(undone->card.path); });
    }
}

std::optional<std::string> SwipeModel::movedPath(std::size_t index) const {
    const auto recorded = moveRecords_.find(index);
    // Absent for an index whose move was never recorded or was undone.
    return recorded != moveRecords_.end() ? std::optional(recorded->second.movedPath)
                                          : std::nullopt;
}

void SwipeModel::showKeptAgain(const FileNodePtr& root, const HomePlaces& places,
                               const ReviewPile& pile) {
    // The kept count changes with the decks that show those files again, once
    // they are dealt: until then the count and the decks agree.
    if (memory_) {
        // saveMemoryChange leaves the count alone; the refresh's publish updates it together with
        // the decks.
        saveMemoryChange([](SwipeMemory& memory) { memory.forgetAll(); });
    }
    refresh(root, places, pile);
}

void SwipeModel::showKeptAgain() {
    if (tree_ && places_ && pile_ != nullptr) {
        showKeptAgain(changes_ != nullptr ? changes_->applied(tree_) : tree_, *places_,
                      pile_->entries());
    }
}

void SwipeModel::changeMemory(const std::function<void(SwipeMemory&)>& change) {
    // Saves first and then updates the count, so the count follows the memory even after a failed
    // save.
    saveMemoryChange(change);
    publishKeptCount();
}

void SwipeModel::saveMemoryChange(const std::function<void(SwipeMemory&)>& change) {
    try {
        change(*memory_);
        // A successful save clears any earlier save error.
        setErrorMessage({});
    } catch (const std::exception& error) {
        setErrorMessage(couldNotSave(error));
    }
}

void SwipeModel::setErrorMessage(const QString& message) {
    if (errorMessage_ != message) {
        errorMessage_ = message;
        emit errorMessageChanged();
    }
}

void SwipeModel::publishKeptCount() {
    // Without memory no files are kept, so the count is 0.
    const int count = memory_ ? int(memory_->count()) : 0;
    if (keptCount_ != count) {
        keptCount_ = count;
        emit keptCountChanged();
    }
}

}  // namespace tandor
