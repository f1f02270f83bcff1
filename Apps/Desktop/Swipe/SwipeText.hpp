#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/DiskChanges.hpp"
#include "TandorReview/ReviewPile.hpp"
#include "TandorReview/SwipeCard.hpp"
#include "TandorReview/SwipeDecision.hpp"
#include "TandorReview/SwipeDeckKind.hpp"
#include "TandorReview/SwipeSession.hpp"

namespace tandor::SwipeText {

// The deck's title and subtitle in the current language.
QString deckTitle(SwipeDeckKind kind);
QString deckSubtitle(SwipeDeckKind kind);
// The name of the symbol on the deck's tile.
QString deckSymbol(SwipeDeckKind kind);
// A deck tile's "%lld files · %@", "%lld folders · %@" when every card is a
// folder, or "%lld items · %@" when the cards are both.
QString deckCount(int cards, int folders, std::int64_t bytes);

// The kind of file the card is, as the system's type list describes it
// ("JPEG image"). Judged by the name alone: the file is never opened here.
QString fileType(const SwipeCard& card);

// The card stack's header: "Batch %lld of %lld · %lld of %lld".
QString progress(const SwipeSession& session);
// "On the pile from this deck: %@" over the whole session's tosses that the
// pile still covers; empty while none is.
QString tossedLine(const SwipeSession& session, const ReviewPile& pile);

// What the summary of a finished batch shows. Figures count this batch only,
// as the pile stands now, each card once: a toss the pile already covered
// counts with its bytes while the pile covers it; one that a commit moved to
// the Trash says so; a move counts while the item is still where it was
// moved; a toss taken back off the pile and a move put back count as taken
// back.
struct BatchFigures {
    QString headline;
    // "Nothing left to review here." for a deck without cards.
    QString figures;
    // "%lld moved into folders"; empty when nothing moved.
    QString moved;
    // What of the batch is in the Trash now, else that nothing has gone
    // there or moved yet.
    QString reassurance;
    // "Next %lld files" with the next batch's size; empty on the last batch.
    QString next;

    friend bool operator==(const BatchFigures&, const BatchFigures&) = default;
};

// changes may be null: nothing is known to be in the Trash then.
BatchFigures batchFigures(const SwipeSession& session, const ReviewPile& pile,
                          const DiskChanges* changes);

// What a screen reader says after a decision or an undo.

// "On the pile.", "Kept." or "Later."; empty for a Move, whose line says
// where its file went (see moved).
QString decided(SwipeDecision decision);
// "Moved to %@." with the folder of movedPath (home as "~"), or "Moved to %@
// as %@." when the file took another name than cardName there.
QString moved(const std::string& movedPath, const std::string& cardName);
// done, then "Next: %@" with the next card's name, size and first line of
// evidence; done alone without a next card, and nothing when done is empty.
QString withNext(const QString& done, const std::optional<SwipeCard>& next);
// "%@, %@, off the pile" with the cards' names and bytes, for what left the
// pile by other means than a decision of the deck (the pile's own Undo).
QString offThePile(const std::vector<SwipeCard>& cards);
// "Back: %@" with the name of the card an undo brought back.
QString back(const SwipeCard& card);
// Why an undo cannot take back the decision on a card whose file a commit has
// since moved to the Trash.
QString inTrashNow(const SwipeCard& card);

}  // namespace tandor::SwipeText
