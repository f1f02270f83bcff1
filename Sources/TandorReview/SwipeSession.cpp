/*
 * Steps through a deck's cards batch by batch, recording each decision as a move that keeps the
 * card's index. position_ marks the next card to decide, and batchIndex_ times batchSize_ fixes
 * the current batch's range, from which most queries are derived. decide advances position_ and,
 * on a toss, adds the card to the review pile. undo pops the last move, restores the pile and sets
 * position_ back. startNextBatch moves on only once the batch is finished, after which the earlier
 * batches' moves can no longer be undone.
 */
#include "TandorReview/SwipeSession.hpp"

#include <algorithm>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {

// The clamp keeps batchSize_ at least 1, so batchCount never divides by zero.
SwipeSession::SwipeSession(SwipeDeckKind kind, std::vector<SwipeCard> cards, std::int64_t batchSize)
    : kind_(kind),
      cards_(std::move(cards)),
      batchSize_(batchSize < 1 ? 1 : static_cast<std::size_t>(batchSize)) {
}

SwipeSession::Range SwipeSession::batchRange() const {
    const std::size_t count = cards_.size();
    // Example: with 25 cards in batches of 10, batch 2 gives [20, 25). Both ends are capped at the
    // card count, which keeps the range valid after dropUndecided shrinks the deck.
    const std::size_t start = std::min(count, batchIndex_ * batchSize_);
    return {start, std::min(count, start + batchSize_)};
}

std::size_t SwipeSession::batchCount() const {
    // Rounds up: 25 cards in batches of 10 give 3 batches, and no cards give 0.
    return (cards_.size() + batchSize_ - 1) / batchSize_;
}

std::size_t SwipeSession::batchLength() const {
    const Range range = batchRange();
    return range.end - range.start;
}

std::size_t SwipeSession::doneInBatch() const {
    return position_ - batchRange().start;
}

std::optional<SwipeCard> SwipeSession::currentCard() const {
    if (isBatchFinished()) {
        return std::nullopt;
    }
    return cards_[position_];
}

std::vector<SwipeCard> SwipeSession::upcoming(std::size_t n) const {
    const std::size_t end = batchRange().end;
    if (position_ >= end) {
        return {};
    }
    // Example: at position 23 in [20, 25) with n of 3, this returns cards 23 and 24.
    const std::size_t last = position_ + std::min(n, end - position_);
    return {cards_.begin() + static_cast<std::ptrdiff_t>(position_),
            cards_.begin() + static_cast<std::ptrdiff_t>(last)};
}

bool SwipeSession::isBatchFinished() const {
    return position_ >= batchRange().end;
}

bool SwipeSession::hasNextBatch() const {
    // For batch 2 of 25 cards, 20 + 10 < 25 fails, so that batch is the last.
    return batchRange().start + batchSize_ < cards_.size();
}

bool SwipeSession::isFinished() const {
    return isBatchFinished() && !hasNextBatch();
}

std::vector<SwipeMove> SwipeSession::movesInBatch() const {
    const Range range = batchRange();
    std::vector<SwipeMove> inBatch;
    std::copy_if(moves_.begin(), moves_.end(), std::back_inserter(inBatch),
                 [&](const SwipeMove& move) { return range.contains(move.index); });
    return inBatch;
}

std::vector<SwipeCard> SwipeSession::keptInBatch() const {
    return cardsInBatch(SwipeDecision::keep);
}

std::vector<SwipeCard> SwipeSession::tossedInBatch() const {
    return cardsInBatch(SwipeDecision::toss);
}

std::vector<SwipeCard> SwipeSession::laterInBatch() const {
    return cardsInBatch(SwipeDecision::later);
}

std::vector<SwipeCard> SwipeSession::movedInBatch() const {
    return cardsInBatch(SwipeDecision::move);
}

std::int64_t SwipeSession::tossedBytes() const {
    std::int64_t total = 0;
    for (const auto& move : moves_) {
        if (move.decision == SwipeDecision::toss) {
            // Capped by saturatingAdd rather than overflowing.
            total = saturatingAdd(total, move.card.bytes);
        }
    }
    return total;
}

bool SwipeSession::canUndo() const {
    return !moves_.empty() && batchRange().contains(moves_.back().index);
}

std::optional<SwipeMove> SwipeSession::decide(SwipeDecision decision, ReviewPile& pile) {
    if (isBatchFinished()) {
        return std::nullopt;
    }
    SwipeMove move{position_, cards_[position_], decision, false, {}};
    const SwipeCard& card = move.card;
    // A toss whose path the pile already covers is recorded without touching the pile. addedToPile
    // stays false, so undo leaves the pile alone.
    if (decision == SwipeDecision::toss && !pile.covers(card.path)) {
        std::vector<ReviewPile::Entry> inside;
        // Pile entries inside the tossed path are captured before the add. They are kept as
        // absorbed only when the add succeeds, so that undo can put them back.
        std::copy_if(
            pile.entries().begin(), pile.entries().end(), std::back_inserter(inside),
            [&](const ReviewPile::Entry& entry) { return paths::isInside(entry.path, card.path); });
        if (pile.add({card.path, card.bytes, card.ruleID()})) {
            move.addedToPile = true;
            move.absorbed = std::move(inside);
        }
    }
    moves_.push_back(move);
    ++position_;
    return move;
}

std::optional<SwipeMove> SwipeSession::undo(ReviewPile& pile) {
    if (!canUndo()) {
        return std::nullopt;
    }
    SwipeMove move = std::move(moves_.back());
    moves_.pop_back();
    // Removing the card and re-adding what it absorbed reverses a toss; any other move changes
    // only the position.
    if (move.addedToPile) {
        pile.remove(move.card.path);
        for (const auto& entry : move.absorbed) {
            pile.add(entry);
        }
    }
    // Moves are recorded in order, so this puts the position back onto the card just undone.
    position_ = move.index;
    return move;
}

void SwipeSession::startNextBatch() {
    if (!isBatchFinished() || !hasNextBatch()) {
        return;
    }
    ++batchIndex_;
    position_ = batchRange().start;
}

std::size_t SwipeSession::dropUndecided(const std::function<bool(const SwipeCard&)>& isGone) {
    // Only cards from position on are filtered, so the decided cards and the indices stored in
    // moves stay valid. remove_if keeps the remaining cards in their order.
    const auto undecided = cards_.begin() + static_cast<std::ptrdiff_t>(position_);
    const auto kept = std::remove_if(undecided, cards_.end(), isGone);
    const auto dropped = static_cast<std::size_t>(cards_.end() - kept);
    cards_.erase(kept, cards_.end());
    return dropped;
}

std::vector<SwipeCard> SwipeSession::cardsInBatch(SwipeDecision decision) const {
    std::vector<SwipeCard> found;
    for (const auto& move : movesInBatch()) {
        if (move.decision == decision) {
            found.push_back(move.card);
        }
    }
    return found;
}

}  // namespace tandor
