/*
 * Adapts the swipe model for the QML views: getters turn the running session, the published deck
 * summaries and the pile into lists, maps and texts, and actions forward decisions, undos and
 * batch steps to the model. Decisions that change the pile run inside the pile's change call,
 * which hands the pile in place. setSwipe wires the model, its sorting model, pile and change
 * record to publish, which emits screenChanged before changed. A pending flag, raised by decide
 * and lowered by cardShown, a finished batch or a Move that ended without moving the card, keeps
 * one press to one card. Notices for a Move or an undo that ends on a worker are built in the
 * sessionChanged handler, from how many decisions the session held when each began.
 */
#include "Swipe/SwipeReview.hpp"

#include <QSettings>
#include <algorithm>
#include <utility>
#include <vector>

#include "Support/FileManagerReveal.hpp"
#include "Swipe/SwipeGesture.hpp"
#include "Swipe/SwipeText.hpp"
#include "Swipe/SwipeThumbnailProvider.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {
namespace {

// The level's raw engine value as a QString; deck tiles and cards both carry safety in this form.
QString safetyName(SafetyLevel level) {
    return ui::fromEngine(rawValue(level));
}

// The pile's entries; none where the model has no pile.
const ReviewPile& entriesOf(const SwipeModel& model) {
    // A function-local static, so the returned reference stays valid after the call when the model
    // has no pile.
    static const ReviewPile none;
    return model.pile() != nullptr ? model.pile()->entries() : none;
}

}  // namespace

SwipeReview::SwipeReview(QObject* parent) : QObject(parent), reveal_(&FileManagerReveal::reveal) {
}

void SwipeReview::setSwipe(SwipeModel* model) {
    // Setting the same model again returns early, so its signals are not connected twice.
    if (swipe_ == model) {
        return;
    }
    // Cuts every connection from the previous model, its sorting model, pile and change record to
    // this object before the new model's are made.
    if (SwipeModel* previous = swipe_) {
        for (const QObject* source :
             {static_cast<QObject*>(previous), static_cast<QObject*>(previous->sorting()),
              static_cast<QObject*>(previous->pile()),
              static_cast<QObject*>(previous->changes())}) {
            disconnect(source, nullptr, this, nullptr);
        }
    }
    swipe_ = model;
    if (SwipeModel* swipe = swipe_) {
        // A new tree ends the session through close, which also deals the decks again.
        connect(swipe, &SwipeModel::treeChanged, this, &SwipeReview::close);
        if (swipe->pile() != nullptr) {
            // refresh deals again only while no session runs; during a session the pile change
            // only republishes through followPile.
            connect(swipe->pile(), &PileModel::changed, this, &SwipeReview::refresh);
            // Once the change is over: a commit empties the pile before the
            // change record learns what went to the Trash.
            connect(swipe->pile(), &PileModel::changed, this, &SwipeReview::followPile,
                    Qt::QueuedConnection);
        }
        if (swipe->changes() != nullptr) {
            // Connected twice: once to deal again, once to republish, because lastDecisionTrashed,
            // summary and followPile read the change record.
            connect(swipe->changes(), &DiskChanges::changed, this, &SwipeReview::refresh);
            connect(swipe->changes(), &DiskChanges::changed, this, &SwipeReview::publish);
        }
        connect(swipe, &SwipeModel::decksChanged, this, &SwipeReview::publish);
        // advanced_ tells cardShown and the busy handler that the decision changed the session.
        // Both waits are cleared with std::exchange, so only the first session change after a Move
        // or undo gets its notice.
        connect(swipe, &SwipeModel::sessionChanged, this, [this, swipe] {
            advanced_ = true;
            undoNotice_.clear();
            pileNotice_.clear();
            onPile_ = tossedOnPile();
            const auto moveFrom = std::exchange(awaitingMove_, std::nullopt);
            const auto undoFrom = std::exchange(awaitingUndo_, std::nullopt);
            decisionNotice_ = noticeOfChange(moveFrom, undoFrom);
            // A finished batch shows no next card to wait for.
            if (!swipe->session() || swipe->session()->isBatchFinished()) {
                setPending(false);
            }
            publish();
        });
        connect(swipe, &SwipeModel::busyChanged, this, [this, swipe] {
            // A Move that ended without moving the card frees the stack at once.
            if (!swipe->isBusy() && pending_ && !advanced_) {
                setPending(false);
            }
        });
        connect(swipe->sorting(), &SortingModel::destinationChanged, this, &SwipeReview::publish);
        connect(swipe->sorting(), &SortingModel::foldersChanged, this, &SwipeReview::publish);
    }
    emit swipeChanged();
    publish();
}

const SwipeSession* SwipeReview::currentSession() const {
    const SwipeModel* model = swipe();
    // swipe() is read once into a plain pointer, so the null check and the dereference see the
    // same model.
    return model != nullptr && model->session() ? &*model->session() : nullptr;
}

QString SwipeReview::screen() const {
    const SwipeModel* model = swipe();
    if (model == nullptr || !model->session()) {
        return QStringLiteral("picker");
    }
    // A session with its batch done shows the summary; otherwise the card stack.
    return model->session()->isBatchFinished() ? QStringLiteral("summary")
                                               : QStringLiteral("stack");
}

QVariantList SwipeReview::decks() const {
    QVariantList tiles;
    const SwipeModel* model = swipe();
    if (model == nullptr) {
        return tiles;
    }
    // One tile per published summary, in the model's deck order; the list is empty before the
    // first refresh, and start takes an index into it.
    for (const auto& deck : model->decks()) {
        tiles.append(QVariantMap{
            {QStringLiteral("title"), SwipeText::deckTitle(deck.kind)},
            {QStringLiteral("subtitle"), SwipeText::deckSubtitle(deck.kind)},
            {QStringLiteral("symbol"), SwipeText::deckSymbol(deck.kind)},
            {QStringLiteral("safety"), safetyName(safety(deck.kind))},
            {QStringLiteral("count"), deck.count},
            {QStringLiteral("countText"),
             SwipeText::deckCount(deck.count, deck.folders, deck.bytes)},
        });
    }
    return tiles;
}

int SwipeReview::deckKinds() const {
    // Counts every kind, dealt or not, so the picker can lay out its tiles before any deal.
    return int(allSwipeDeckKinds.size());
}

QStringList SwipeReview::orders() const {
    QStringList titles;
    for (const SwipeOrder order : allSwipeOrders) {
        titles << ui::Texts::localized(ui::fromEngine(title(order)));
    }
    return titles;
}

int SwipeReview::orderIndex() const {
    const SwipeModel* model = swipe();
    if (model == nullptr) {
        return 0;
    }
    const auto found = std::find(allSwipeOrders.begin(), allSwipeOrders.end(), model->order());
    return int(found - allSwipeOrders.begin());
}

void SwipeReview::setOrderIndex(int index) {
    SwipeModel* model = swipe();
    // Out-of-range indexes are ignored; publish follows because orderIndex notifies through
    // changed.
    if (model != nullptr && index >= 0 && index < int(allSwipeOrders.size())) {
        model->setOrder(allSwipeOrders[std::size_t(index)]);
        publish();
    }
}

QVariantMap SwipeReview::cardMap(const SwipeCard& card, std::size_t position) const {
    // The picture and icon sources share this id, so both image providers resolve the same card.
    const QString id = SwipeThumbnailProvider::idFor(card.path);
    QVariantList evidence;
    for (const auto& line : card.evidence) {
        evidence.append(QVariantMap{
            {QStringLiteral("text"), ui::Texts::localized(ui::fromEngine(line.text))},
            {QStringLiteral("observed"), line.kind == Evidence::Kind::observed},
        });
    }
    return {
        {QStringLiteral("position"), qlonglong(position)},
        {QStringLiteral("name"), ui::displayPath(card.name)},
        {QStringLiteral("sizeText"), ui::Texts::byteCount(card.bytes)},
        {QStringLiteral("location"),
         ui::displayPath(ui::tildePath(card.parentPath(), homeFolderPath()))},
        {QStringLiteral("safety"), safetyName(card.safety())},
        {QStringLiteral("evidence"), evidence},
        {QStringLiteral("type"), SwipeText::fileType(card)},
        {QStringLiteral("thumbnail"),
         QStringLiteral("image://%1/%2").arg(QLatin1String(SwipeThumbnailProvider::name), id)},
        {QStringLiteral("icon"),
         QStringLiteral("image://%1/%2").arg(QLatin1String(SwipeIconProvider::name), id)},
    };
}

QVariantList SwipeReview::cards() const {
    QVariantList shown;
    const SwipeSession* session = currentSession();
    if (session == nullptr) {
        return shown;
    }
    // At most three cards; positions continue from the session's, so at position 5 the maps carry
    // 5, 6 and 7.
    const auto upcoming = session->upcoming(3);
    for (std::size_t i = 0; i < upcoming.size(); ++i) {
        shown.append(cardMap(upcoming[i], session->position() + i));
    }
    return shown;
}

QString SwipeReview::deckTitle() const {
    const SwipeSession* session = currentSession();
    return session != nullptr ? SwipeText::deckTitle(session->kind()) : QString();
}

QString SwipeReview::progressText() const {
    const SwipeSession* session = currentSession();
    return session != nullptr ? SwipeText::progress(*session) : QString();
}

int SwipeReview::doneInBatch() const {
    const SwipeSession* session = currentSession();
    return session != nullptr ? int(session->doneInBatch()) : 0;
}

int SwipeReview::batchLength() const {
    const SwipeSession* session = currentSession();
    return session != nullptr ? int(session->batchLength()) : 0;
}

QString SwipeReview::tossedText() const {
    const SwipeSession* session = currentSession();
    // entriesOf gives an empty pile when the model has none, so the tossed line still builds.
    return session != nullptr ? SwipeText::tossedLine(*session, entriesOf(*swipe())) : QString();
}

bool SwipeReview::canUndo() const {
    const SwipeSession* session = currentSession();
    return session != nullptr && session->canUndo();
}

QVariantMap SwipeReview::summary() const {
    const SwipeSession* session = currentSession();
    if (session == nullptr) {
        return {};
    }
    // The change record may be null here; the figures are built from the session and the pile's
    // entries either way.
    const auto figures = SwipeText::batchFigures(*session, entriesOf(*swipe()), swipe()->changes());
    return {
        {QStringLiteral("headline"), figures.headline},
        {QStringLiteral("figures"), figures.figures},
        {QStringLiteral("moved"), figures.moved},
        {QStringLiteral("reassurance"), figures.reassurance},
        {QStringLiteral("next"), figures.next},
    };
}

bool SwipeReview::hasDestination() const {
    SwipeModel* model = swipe();
    return model != nullptr && model->sorting()->destination().has_value();
}

void SwipeReview::refresh() {
    SwipeModel* model = swipe();
    // While a session runs the deal it started from is left alone.
    if (model != nullptr && !model->session()) {
        model->refresh();
    }
}

void SwipeReview::start(int deck) {
    SwipeModel* model = swipe();
    // deck is an index into the published summaries, not a kind; an empty deck starts nothing.
    if (model == nullptr || deck < 0 || deck >= int(model->decks().size())) {
        return;
    }
    const auto& summary = model->decks()[std::size_t(deck)];
    if (summary.count > 0) {
        model->start(summary.kind);
    }
}

void SwipeReview::close() {
    if (SwipeModel* model = swipe()) {
        // Pending is lowered first, so a wait tied to the ending session cannot block the picker.
        setPending(false);
        model->endSession();
        model->refresh();
    }
}

bool SwipeReview::decide(const QString& name) {
    const auto decision = swipeDecisionFromRawValue(name.toStdString());
    SwipeModel* model = swipe();
    // Refused when the name is no decision, a decision is still pending, or no card is current.
    if (!decision || pending_ || model == nullptr || !model->session() ||
        !model->session()->currentCard()) {
        return false;
    }
    // Pending from here: the session may finish the batch, and so end the
    // wait, before this returns.
    advanced_ = false;
    setPending(true);
    if (*decision == SwipeDecision::move) {
        // The count before the Move; noticeOfChange expects one more once it is recorded, e.g. 4
        // held, then 5 == 4 + 1.
        const std::size_t decided = model->session()->moves().size();
        // No move started, so the wait ends at once and the press counts as refused.
        if (!model->moveTop()) {
            setPending(false);
            return false;
        }
        awaitingMove_ = decided;
    } else {
        // If the model refused the decision the session did not change, advanced_ stays false, and
        // pending is lowered again.
        model->pile()->change([&](ReviewPile& pile) { model->decide(*decision, pile); });
        if (!advanced_) {
            setPending(false);
            return false;
        }
        // Set after the sessionChanged handler, which cleared the notice, then published again so
        // the views read it.
        decisionNotice_ = noticeOf(*decision);
        publish();
    }
    return true;
}

QString SwipeReview::noticeOf(SwipeDecision decision) const {
    return withNextCard(decision == SwipeDecision::move ? movedText()
                                                        : SwipeText::decided(decision));
}

QString SwipeReview::movedText() const {
    const SwipeModel* model = swipe();
    const SwipeSession* session = currentSession();
    // Only when the last recorded decision is a Move; otherwise no path is named.
    if (session == nullptr || session->moves().empty() ||
        session->moves().back().decision != SwipeDecision::move) {
        return {};
    }
    const SwipeMove& last = session->moves().back();
    // The Move record is looked up by the card's position in the session; none found gives an
    // empty text.
    const auto moved = model->movedPath(last.index);
    return moved ? SwipeText::moved(*moved, last.card.name) : QString();
}

QString SwipeReview::withNextCard(const QString& done) const {
    const SwipeSession* session = currentSession();
    // After the batch is finished no next card is named.
    return SwipeText::withNext(done, session == nullptr || session->isBatchFinished()
                                         ? std::nullopt
                                         : session->currentCard());
}

void SwipeReview::undo() {
    SwipeModel* model = swipe();
    if (pending_ || model == nullptr) {
        return;
    }
    // A commit already moved the file to the Trash, so nothing is taken back; the notice says why.
    if (const auto trashed = lastDecisionTrashed()) {
        undoNotice_ = SwipeText::inTrashNow(*trashed);
        publish();
        return;
    }
    // Decisions held before the undo; noticeOfChange announces the card back on top once fewer are
    // held.
    awaitingUndo_ = model->session() ? model->session()->moves().size() : 0;
    model->pile()->change([&](ReviewPile& pile) { model->undo(pile); });
    // An undo that neither took a decision back nor went on a worker is over.
    if (!model->sorting()->isMoving()) {
        // Left set, a later unrelated session change would be announced as this undo.
        awaitingUndo_.reset();
    }
}

QString SwipeReview::noticeOfChange(std::optional<std::size_t> moveFrom,
                                    std::optional<std::size_t> undoFrom) const {
    const SwipeSession* session = currentSession();
    if (session == nullptr) {
        return {};
    }
    const std::size_t decided = session->moves().size();
    // Exactly one decision more than when the Move began means the Move itself was recorded.
    if (moveFrom && decided == *moveFrom + 1) {
        return noticeOf(SwipeDecision::move);
    }
    // Fewer decisions than when the undo began, e.g. 5 then 4: the undone card is on top again and
    // is announced.
    if (undoFrom && decided < *undoFrom && session->currentCard()) {
        return SwipeText::back(*session->currentCard());
    }
    return {};
}

std::optional<SwipeCard> SwipeReview::lastDecisionTrashed() const {
    const SwipeModel* model = swipe();
    if (model == nullptr || !model->session() || !model->session()->canUndo()) {
        return std::nullopt;
    }
    const SwipeMove& last = model->session()->moves().back();
    const DiskChanges* changes = model->changes();
    // A Move's file went into a sorting folder, where no commit took it from.
    if (last.decision == SwipeDecision::move || changes == nullptr ||
        !changes->isTrashed(last.card.path)) {
        return std::nullopt;
    }
    return last.card;
}

void SwipeReview::startNextBatch() {
    if (SwipeModel* model = swipe()) {
        model->startNextBatch();
    }
}

void SwipeReview::showKeptAgain() {
    if (SwipeModel* model = swipe()) {
        model->showKeptAgain();
    }
}

void SwipeReview::reveal() {
    const SwipeSession* session = currentSession();
    // reveal_ may hold no function after setRevealer, and then nothing is shown.
    if (session == nullptr || !reveal_) {
        return;
    }
    if (const auto card = session->currentCard()) {
        reveal_(card->path);
    }
}

void SwipeReview::cardShown() {
    // Only once the session has changed since the decision; a call before that, while a Move still
    // runs, keeps the stack held.
    if (pending_ && advanced_) {
        setPending(false);
    }
}

bool SwipeReview::tutorialSeen() const {
    // A default QSettings uses the application's organization and name; the value is read on each
    // call.
    return QSettings().value(tutorialSeenKey, false).toBool();
}

void SwipeReview::setTutorialSeen(bool seen) {
    // Writes and signals only when the value differs from the stored one.
    if (tutorialSeen() != seen) {
        QSettings().setValue(tutorialSeenKey, seen);
        emit tutorialSeenChanged();
    }
}

QVariantMap SwipeReview::stampAt(double w, double h) const {
    const auto stamp = SwipeGesture::stamp(w, h);
    // No stamp for this point gives an empty map.
    if (!stamp) {
        return {};
    }
    return {
        {QStringLiteral("key"), stamp->key},
        {QStringLiteral("text"), ui::Texts::tr(stamp->key)},
        {QStringLiteral("opacity"), stamp->opacity},
        {QStringLiteral("tilt"), stamp->tilt},
    };
}

QString SwipeReview::releaseAt(double w, double h) const {
    const auto decision = SwipeGesture::release(w, h);
    // The raw value is the same name decide parses, so the view can pass the result straight back.
    return decision ? ui::fromEngine(rawValue(*decision)) : QString();
}

std::set<std::string> SwipeReview::tossedOnPile() const {
    std::set<std::string> onPile;
    const SwipeSession* session = currentSession();
    if (session == nullptr) {
        return onPile;
    }
    const ReviewPile& pile = entriesOf(*swipe());
    for (const auto& move : session->moves()) {
        // Only tosses the pile still covers; keeps, laters and Moves never count, nor tosses
        // already taken off.
        if (move.decision == SwipeDecision::toss && pile.covers(move.card.path)) {
            onPile.insert(move.card.path);
        }
    }
    return onPile;
}

void SwipeReview::followPile() {
    const SwipeSession* session = currentSession();
    if (session == nullptr) {
        return;
    }
    // A path on the pile at the last look and off it now left the pile; when the change record
    // says it is in the Trash, a commit took it and it is not announced.
    const std::set<std::string> before = std::exchange(onPile_, tossedOnPile());
    const DiskChanges* changes = swipe()->changes();
    std::vector<SwipeCard> left;
    for (const auto& move : session->moves()) {
        const std::string& path = move.card.path;
        if (before.contains(path) && !onPile_.contains(path) &&
            (changes == nullptr || !changes->isTrashed(path))) {
            left.push_back(move.card);
        }
    }
    // With nothing left, the previous pile notice stays until the session changes.
    if (!left.empty()) {
        pileNotice_ = SwipeText::offThePile(left);
    }
    publish();
}

void SwipeReview::publish() {
    // A new screen first: it takes the focus while the screen it replaces
    // still shows what it showed.
    if (const QString shown = screen(); shown != shownScreen_) {
        shownScreen_ = shown;
        emit screenChanged();
    }
    emit changed();
}

void SwipeReview::setPending(bool pending) {
    // Signals only on a real change, so views are not told twice.
    if (pending_ != pending) {
        pending_ = pending;
        emit pendingChanged();
    }
}

}  // namespace tandor
