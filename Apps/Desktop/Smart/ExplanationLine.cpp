/*
 * Keeps one card's explanation in step with its suggestion. Setting the model, the id or the
 * service each ends in follow, which looks the suggestion up and, when its value differs from the
 * one last asked about, asks the service on the background pool. Each request takes a new
 * generation number, and apply keeps an answer only while that number is still the latest, storing
 * it with the suggestion it answers. text, symbol and help read that stored pair and choose
 * between the on-device model's wording and the template sentences.
 */
#include "Smart/ExplanationLine.hpp"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include "Smart/Explanations.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorSmart/ExplanationFacts.hpp"
#include "TandorSmart/TemplateExplainer.hpp"

namespace tandor {

using ui::Texts;

ExplanationLine::ExplanationLine(QObject* parent)
    : QObject(parent), service_(Explanations::service()) {
}

void ExplanationLine::setSuggestions(SuggestionListModel* suggestions) {
    if (suggestions_ == suggestions) {
        return;
    }
    if (suggestions_) {
        disconnect(suggestions_, nullptr, this, nullptr);
    }
    suggestions_ = suggestions;
    if (suggestions_) {
        // Both a reset and an edit rerun follow; follow compares by value, so a change that leaves
        // this card's suggestion equal makes no new request.
        connect(suggestions_, &QAbstractItemModel::modelReset, this, &ExplanationLine::follow);
        connect(suggestions_, &QAbstractItemModel::dataChanged, this, &ExplanationLine::follow);
    }
    // Emitted before follow, because follow may return early without emitting anything.
    emit requestChanged();
    follow();
}

void ExplanationLine::setSuggestionId(const QString& id) {
    if (suggestionId_ == id) {
        return;
    }
    suggestionId_ = id;
    emit requestChanged();
    follow();
}

void ExplanationLine::setService(std::shared_ptr<ExplanationService> service) {
    service_ = std::move(service);
    // Clearing asked_ makes follow ask the new service even though the suggestion is unchanged;
    // the old answer stays shown until the new one arrives.
    asked_.reset();
    follow();
}

void ExplanationLine::follow() {
    if (!suggestions_ || !service_) {
        return;
    }
    const Suggestion* current = suggestions_->suggestionWithID(suggestionId_.toStdString());
    // An id missing from the model leaves the current answer in place rather than clearing it.
    if (current == nullptr || (asked_ && *asked_ == *current)) {
        return;
    }
    asked_ = *current;
    // For example, with requests 1 and 2 both on the pool, generation_ is 2, so answer 1 arriving
    // late is dropped by apply.
    const std::uint64_t generation = ++generation_;
    whenFinished(QtConcurrent::run(BackgroundPool::shared(),
                                   [service = service_, suggestion = *asked_] {
                                       return service->explain(suggestion);
                                   }),
                 this, [this, generation, suggestion = *asked_](Explanation explanation) {
                     // The suggestion asked about travels with the answer, so text builds template
                     // sentences from that same suggestion even if a newer request has started.
                     apply(generation, suggestion, std::move(explanation));
                 });
}

void ExplanationLine::apply(std::uint64_t generation, const Suggestion& suggestion,
                            Explanation explanation) {
    if (generation != generation_) {
        return;
    }
    explanation_ = std::move(explanation);
    explained_ = suggestion;
    emit explanationChanged();
}

QString ExplanationLine::text() const {
    if (!explanation_) {
        return {};
    }
    if (explanation_->source == Explanation::Source::onDeviceModel) {
        return ui::fromEngine(explanation_->text);
    }
    // Each template sentence on its own, so that the line follows the
    // interface language; the reason is left out, as the card shows it just
    // above the line.
    QStringList sentences;
    // The template sentences are rebuilt from explained_ instead of using the answer's text, so
    // each one can be localized on its own; apply always sets explained_ together with
    // explanation_.
    for (const auto& sentence : TemplateExplainer::sentences(ExplanationFacts(*explained_))) {
        // A sentence equal to the suggestion's reason is skipped, since the card already shows the
        // reason.
        if (sentence == explained_->reason) {
            continue;
        }
        sentences.append(Texts::localized(ui::fromEngine(sentence)));
    }
    return sentences.join(QLatin1Char(' '));
}

QString ExplanationLine::symbol() const {
    return explanation_ && explanation_->source == Explanation::Source::onDeviceModel
               ? QStringLiteral("sparkles")
               : QStringLiteral("text.bubble");
}

QString ExplanationLine::help() const {
    if (explanation_ && explanation_->source == Explanation::Source::onDeviceModel) {
        return Texts::tr(
            QStringLiteral("Written on this computer by the on-device language model "
                           "from the facts below. Nothing left your computer."));
    }
    return Texts::tr(QStringLiteral("Written by Tandor from the facts below."));
}

}  // namespace tandor
