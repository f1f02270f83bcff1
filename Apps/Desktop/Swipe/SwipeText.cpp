/*
 * Builds the words the swipe decks show and speak: deck tiles, the card stack's header, the
 * summary after a batch, and the screen reader's lines after a decision or an undo. Each template
 * goes through ui::Texts::tr, whose %lld and %@ slots are filled in order from the value list.
 * Sizes are formatted by ui::Texts::byteCount. The batch summary joins the session's lists for the
 * current batch with the ReviewPile and the optional DiskChanges, so that each tossed card lands
 * in one bucket: on the pile, in the Trash, or taken back. Nothing here keeps state between calls.
 */
#include "Swipe/SwipeText.hpp"

#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <iterator>

#include "Pile/PileText.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor::SwipeText {
namespace {

// Adds the sizes through saturatingAdd rather than a plain +, and an empty list gives 0.
std::int64_t bytesOf(const std::vector<SwipeCard>& cards) {
    std::int64_t bytes = 0;
    for (const auto& card : cards) {
        bytes = saturatingAdd(bytes, card.bytes);
    }
    return bytes;
}

// The cards whose item now answers `where`.
std::vector<SwipeCard> cardsWhere(const std::vector<SwipeCard>& cards,
                                  const std::function<bool(const SwipeCard&)>& where) {
    std::vector<SwipeCard> found;
    // copy_if keeps the cards in their input order and calls the predicate once per card.
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(found), where);
    return found;
}

// The batch's decisions as they stand: every card of the batch counts once,
// but for what is in the Trash now, which the reassurance line counts.
QString figuresLine(const std::vector<SwipeCard>& onPile, std::size_t kept, std::size_t later,
                    std::size_t takenBack) {
    const qlonglong tossed = qlonglong(onPile.size());
    const QString bytes = ui::Texts::byteCount(bytesOf(onPile));
    // The taken-back part is left off while it is zero. For example, 3 on the pile, 2 kept, 1 for
    // later and none taken back reads "3 on the pile (…) · 2 kept · 1 for later".
    if (takenBack == 0) {
        return ui::Texts::tr(QStringLiteral("%lld on the pile (%@) · %lld kept · %lld for later"),
                             {tossed, bytes, qlonglong(kept), qlonglong(later)});
    }
    return ui::Texts::tr(
        QStringLiteral("%lld on the pile (%@) · %lld kept · %lld for later · %lld taken back"),
        {tossed, bytes, qlonglong(kept), qlonglong(later), qlonglong(takenBack)});
}

}  // namespace

// Takes the engine's text for the kind, converts it with ui::fromEngine, and only then localizes
// it.
QString deckTitle(SwipeDeckKind kind) {
    return ui::Texts::localized(ui::fromEngine(title(kind)));
}

QString deckSubtitle(SwipeDeckKind kind) {
    return ui::Texts::localized(ui::fromEngine(subtitle(kind)));
}

QString deckSymbol(SwipeDeckKind kind) {
    switch (kind) {
        case SwipeDeckKind::downloads:
            return QStringLiteral("arrow.down.circle");
        case SwipeDeckKind::installers:
            return QStringLiteral("shippingbox");
        case SwipeDeckKind::largeVideos:
            return QStringLiteral("film");
        case SwipeDeckKind::oldFiles:
            return QStringLiteral("clock.arrow.circlepath");
    }
    // Reached only for a value outside the four listed kinds.
    return {};
}

// The noun follows from the two counts. No folders gives "files", and that includes 0 cards.
// Folders equal to cards gives "folders". Anything else gives "items" with the full card count, so
// cards 5 and folders 2 reads "5 items · …".
QString deckCount(int cards, int folders, std::int64_t bytes) {
    const QString size = ui::Texts::byteCount(bytes);
    if (folders == 0) {
        return ui::Texts::tr(QStringLiteral("%lld files · %@"), {qlonglong(cards), size});
    }
    if (folders == cards) {
        return ui::Texts::tr(QStringLiteral("%lld folders · %@"), {qlonglong(folders), size});
    }
    return ui::Texts::tr(QStringLiteral("%lld items · %@"), {qlonglong(cards), size});
}

QString fileType(const SwipeCard& card) {
    // A folder has no extension to match, so it is named through the inode/directory type. Other
    // cards are matched on their extension only, and comment() gives the type's readable
    // description.
    const QMimeDatabase types;
    const QMimeType type =
        card.isDirectory
            ? types.mimeTypeForName(QStringLiteral("inode/directory"))
            : types.mimeTypeForFile(ui::displayPath(card.path), QMimeDatabase::MatchExtension);
    return type.comment();
}

QString progress(const SwipeSession& session) {
    // batchIndex is zero-based, hence the +1. For example, index 0 of 3 batches with 4 of 20 done
    // reads "Batch 1 of 3 · 4 of 20".
    return ui::Texts::tr(QStringLiteral("Batch %lld of %lld · %lld of %lld"),
                         {qlonglong(session.batchIndex() + 1), qlonglong(session.batchCount()),
                          qlonglong(session.doneInBatch()), qlonglong(session.batchLength())});
}

QString tossedLine(const SwipeSession& session, const ReviewPile& pile) {
    std::vector<SwipeCard> tossed;
    // Walks every move of the whole session, not only the current batch, and keeps the tossed
    // cards.
    for (const auto& move : session.moves()) {
        if (move.decision == SwipeDecision::toss) {
            tossed.push_back(move.card);
        }
    }
    const std::int64_t bytes =
        bytesOf(cardsWhere(tossed, [&](const SwipeCard& card) { return pile.covers(card.path); }));
    // When no toss is still covered the total is 0, and the empty string lets the caller hide the
    // line.
    if (bytes <= 0) {
        return {};
    }
    return ui::Texts::tr(QStringLiteral("On the pile from this deck: %@"),
                         {ui::Texts::byteCount(bytes)});
}

BatchFigures batchFigures(const SwipeSession& session, const ReviewPile& pile,
                          const DiskChanges* changes) {
    BatchFigures figures;
    // A finished session names the deck instead of a batch number.
    figures.headline =
        session.isFinished()
            ? ui::Texts::tr(QStringLiteral("%@: all done"), {deckTitle(session.kind())})
            : ui::Texts::tr(QStringLiteral("Batch %lld of %lld done"),
                            {qlonglong(session.batchIndex() + 1), qlonglong(session.batchCount())});
    const auto tossed = session.tossedInBatch();
    const auto onPile =
        cardsWhere(tossed, [&](const SwipeCard& card) { return pile.covers(card.path); });
    // With null changes this list and cameBack both stay empty, so a toss the pile no longer
    // covers counts as taken back.
    const auto inTrash = cardsWhere(tossed, [&](const SwipeCard& card) {
        return !pile.covers(card.path) && changes != nullptr && changes->isTrashed(card.path);
    });
    // cameBack feeds only the reassurance line. It is not subtracted below, so its cards are
    // counted inside takenBack.
    const auto cameBack = cardsWhere(tossed, [&](const SwipeCard& card) {
        return !pile.covers(card.path) && changes != nullptr && !changes->isTrashed(card.path) &&
               changes->cameBackFromTrash(card.path);
    });
    // Without DiskChanges every move is taken to still stand. With them, a move counts only while
    // isGone holds for the card's own path.
    const auto moved = cardsWhere(session.movedInBatch(), [&](const SwipeCard& card) {
        return changes == nullptr || changes->isGone(card.path);
    });
    // A toss the pile's Undo or a take-out took off the pile, or a move that
    // History or the moves section put back: the file is where it was.
    const std::size_t takenBack = tossed.size() - onPile.size() - inTrash.size() +
                                  session.movedInBatch().size() - moved.size();
    // This checks the whole session's cards, not the batch, so only an empty deck gets the fixed
    // sentence.
    figures.figures = session.cards().empty()
                          ? ui::Texts::tr(QStringLiteral("Nothing left to review here."))
                          : figuresLine(onPile, session.keptInBatch().size(),
                                        session.laterInBatch().size(), takenBack);
    if (!moved.empty()) {
        figures.moved =
            ui::Texts::tr(QStringLiteral("%lld moved into folders"), {qlonglong(moved.size())});
    }
    // A Trash count comes first, then things put back from the Trash, then the fallback. So at
    // most one of these sentences shows.
    if (!inTrash.empty()) {
        figures.reassurance =
            ui::Texts::tr(QStringLiteral("%lld now in the Trash (%@). History can put them back."),
                          {qlonglong(inTrash.size()), ui::Texts::byteCount(bytesOf(inTrash))});
    } else if (!cameBack.empty()) {
        figures.reassurance =
            ui::Texts::tr(QStringLiteral("%lld went to the Trash and were put back."),
                          {qlonglong(cameBack.size())});
    } else {
        // A move put back since still moved: "Nothing has moved yet." would be
        // untrue of it.
        figures.reassurance =
            session.movedInBatch().empty()
                ? ui::Texts::tr(QStringLiteral("Nothing has moved yet."))
                : ui::Texts::tr(QStringLiteral("Nothing has gone to the Trash yet."));
    }
    if (session.hasNextBatch()) {
        // min caps the label at the cards left after this batch. For example, 45 cards, a batch
        // ending at 40 and a batch size of 20 give "Next 5 files".
        const std::size_t remaining = session.cards().size() - session.batchRange().end;
        figures.next = ui::Texts::tr(QStringLiteral("Next %lld files"),
                                     {qlonglong(std::min(session.batchSize(), remaining))});
    }
    return figures;
}

QString decided(SwipeDecision decision) {
    switch (decision) {
        case SwipeDecision::toss:
            return ui::Texts::tr(QStringLiteral("On the pile."));
        case SwipeDecision::keep:
            return ui::Texts::tr(QStringLiteral("Kept."));
        case SwipeDecision::later:
            return ui::Texts::tr(QStringLiteral("Later."));
        case SwipeDecision::move:
            // A Move is spoken by moved, which knows where the file went.
            return {};
    }
    return {};
}

QString moved(const std::string& movedPath, const std::string& cardName) {
    // Takes the parent folder of movedPath, shows the home folder as "~", and then converts it for
    // display.
    const QString folder =
        ui::displayPath(ui::tildePath(paths::deletingLastComponent(movedPath), homeFolderPath()));
    const std::string name = paths::lastComponent(movedPath);
    // The new name is added only when it differs. For example, a card named a.txt moved to
    // ~/Docs/a 2.txt reads "Moved to ~/Docs as a 2.txt.".
    if (name == cardName) {
        return ui::Texts::tr(QStringLiteral("Moved to %@."), {folder});
    }
    return ui::Texts::tr(QStringLiteral("Moved to %@ as %@."), {folder, ui::displayPath(name)});
}

QString withNext(const QString& done, const std::optional<SwipeCard>& next) {
    // An empty done stays empty even when a next card exists, so nothing extra is spoken.
    if (!next || done.isEmpty()) {
        return done;
    }
    // The name, the size and, when there is one, the first evidence line are joined with commas
    // after a single space.
    QStringList parts{ui::displayPath(next->name), ui::Texts::byteCount(next->bytes)};
    if (!next->evidence.empty()) {
        parts.append(ui::Texts::localized(ui::fromEngine(next->evidence.front().text)));
    }
    return done + QLatin1Char(' ') +
           ui::Texts::tr(QStringLiteral("Next: %@"), {parts.join(QStringLiteral(", "))});
}

// Names are gathered in the cards' order, and the sizes are summed as elsewhere. The wording
// itself is left to PileText::offThePile.
QString offThePile(const std::vector<SwipeCard>& cards) {
    QStringList names;
    for (const auto& card : cards) {
        names.append(ui::displayPath(card.name));
    }
    return PileText::offThePile(names, bytesOf(cards));
}

QString back(const SwipeCard& card) {
    return ui::Texts::tr(QStringLiteral("Back: %@"), {ui::displayPath(card.name)});
}

QString inTrashNow(const SwipeCard& card) {
    return ui::Texts::tr(
        QStringLiteral("%@ is in the Trash now, so this decision cannot be taken back here. "
                       "History can put it back."),
        {ui::displayPath(card.name)});
}

}  // namespace tandor::SwipeText
