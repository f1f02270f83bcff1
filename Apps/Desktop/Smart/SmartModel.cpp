/*
 * Turns AutomationModel state into QVariant rows for QML. Each action (refresh, preview, enable,
 * disable, and a run's start and finish) updates model_ and then calls publish, which rebuilds
 * enabledRows_ and proposalRows_ in full and emits changed. runNow evaluates on the background
 * pool and applies the results on the main thread, adding to the scan's pile only entries that are
 * still there. Rows refer to proposals and enabled automations by their positions in model_'s
 * lists.
 */
#include "Smart/SmartModel.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include "Shell/ScanModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorScanner/LastUsedText.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {
namespace {

using ui::Texts;

QString engineText(const std::string& text) {
    return Texts::localized(ui::fromEngine(text));
}

// Each evidence line becomes a map with its localized text and whether it was observed.
QVariantList evidenceRows(const std::vector<Evidence>& lines) {
    QVariantList rows;
    for (const auto& line : lines) {
        rows.append(
            QVariantMap{{QStringLiteral("text"), engineText(line.text)},
                        {QStringLiteral("observed"), line.kind == Evidence::Kind::observed}});
    }
    return rows;
}

QVariantList previewItemRows(const AutomationPreview& preview, Date now) {
    QVariantList rows;
    // At most shownPreviewItems rows are built; proposalRow reports the rest as a count.
    const auto shown = std::min(preview.items.size(), SmartModel::shownPreviewItems);
    const std::string home = homeFolderPath();
    for (std::size_t index = 0; index < shown; ++index) {
        const auto& item = preview.items[index];
        // An item with no last-opened date gets an empty lastOpened text.
        const auto opened = preview.lastOpened.find(item.path);
        rows.append(
            QVariantMap{{QStringLiteral("sizeText"), ui::Texts::byteCount(item.bytes)},
                        {QStringLiteral("path"), ui::displayPath(ui::tildePath(item.path, home))},
                        {QStringLiteral("lastOpened"),
                         opened == preview.lastOpened.end()
                             ? QString()
                             : engineText(LastUsedText::describe(opened->second, now))}});
    }
    return rows;
}

// Adds the entries Tandor has not moved away since the scan as one action;
// answers for every entry.
std::vector<bool> addWhatIsStillThere(ScanModel& scan, std::vector<ReviewPile::Entry> entries) {
    // present and at run in parallel: at[k] is the index in entries of present[k].
    std::vector<ReviewPile::Entry> present;
    std::vector<std::size_t> at;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (!scan.changes()->isGone(entries[index].path)) {
            present.push_back(std::move(entries[index]));
            at.push_back(index);
        }
    }
    // Entries already gone stay false without being offered to the pile.
    std::vector<bool> taken(entries.size(), false);
    const std::vector<bool> added = scan.pile()->add(std::move(present));
    for (std::size_t index = 0; index < added.size(); ++index) {
        // For example, with three entries where the second is gone, present holds entries 0 and 2
        // and at is {0, 2}; added {true, false} gives taken {true, false, false}.
        taken[at[index]] = added[index];
    }
    return taken;
}

}  // namespace

SmartModel::SmartModel(QObject* parent)
    : SmartModel(AutomationModel::Services::standard(), parent) {
}

SmartModel::SmartModel(AutomationModel::Services services, QObject* parent)
    : QObject(parent), model_(std::move(services)) {
    // Publishing at construction means QML sees rows before any action.
    publish();
}

const AutomationRule* SmartModel::proposalAt(int row) const {
    const auto& proposals = model_.proposals();
    // A row outside the proposals gives null, which every caller checks.
    return row >= 0 && std::size_t(row) < proposals.size() ? &proposals[std::size_t(row)] : nullptr;
}

void SmartModel::refresh(ScanModel* scan) {
    // A null scan refreshes with no suggestions.
    model_.refresh(scan != nullptr ? scan->suggestions() : std::vector<Suggestion>{});
    publish();
}

void SmartModel::preview(int row, ScanModel* scan) {
    const auto* rule = proposalAt(row);
    if (rule == nullptr || scan == nullptr || !scan->root()) {
        return;
    }
    model_.preview(*rule, scan->currentRoot(),
                   [scan](const std::string& path) { return scan->changes()->isGone(path); });
    publish();
}

void SmartModel::enable(int row) {
    if (const auto* rule = proposalAt(row)) {
        // enable drops the rule from the proposals it is read from.
        const AutomationRule chosen = *rule;
        model_.enable(chosen);
        publish();
    }
}

void SmartModel::disable(int row) {
    const auto& enabled = model_.enabled();
    if (row < 0 || std::size_t(row) >= enabled.size()) {
        return;
    }
    // The row indexes the enabled list, and the automation is disabled by its rule's id.
    model_.disable(enabled[std::size_t(row)].rule.id);
    publish();
}

void SmartModel::runNow(ScanModel* scan) {
    // running_ refuses a second run until the first finishes; it is published so QML can show that
    // a run is going.
    if (running_ || scan == nullptr || !scan->root()) {
        return;
    }
    running_ = true;
    publish();
    whenFinished(
        QtConcurrent::run(BackgroundPool::shared(), model_.evaluation(scan->currentRoot(), false)),
        this, [this, scan = QPointer<ScanModel>(scan)](AutomationModel::RunResults results) {
            // Cleared before applyRun and publish, so the published rows no longer show a run
            // going.
            running_ = false;
            // The run's items go on as one action. Asked here rather than
            // when the run began: Tandor may have moved some while the worker
            // evaluated.
            model_.applyRun(results, [scan](std::vector<ReviewPile::Entry> entries) {
                return scan ? addWhatIsStillThere(*scan, std::move(entries))
                            : std::vector<bool>(entries.size(), false);
            });
            publish();
        });
}

QVariantMap SmartModel::proposalRow(const AutomationRule& rule) const {
    // Every key is present even without a preview, so QML reads the same fields for every row.
    QVariantMap row{{QStringLiteral("title"), engineText(rule.title)},
                    {QStringLiteral("summary"), engineText(rule.summary())},
                    {QStringLiteral("safety"), ui::fromEngine(rawValue(rule.safety))},
                    {QStringLiteral("why"), evidenceRows(rule.why)},
                    {QStringLiteral("canEnable"), model_.canEnable(rule)},
                    {QStringLiteral("hasPreview"), false},
                    {QStringLiteral("previewEvidence"), QVariantList()},
                    {QStringLiteral("previewItems"), QVariantList()},
                    {QStringLiteral("moreText"), QString()}};
    const auto found = model_.previews().find(rule.id);
    if (found == model_.previews().end()) {
        return row;
    }
    const auto& preview = found->second;
    row[QStringLiteral("hasPreview")] = true;
    row[QStringLiteral("previewEvidence")] = evidenceRows(preview.evidence());
    row[QStringLiteral("previewItems")] = previewItemRows(preview, model_.now());
    // For example, with shownPreviewItems + 3 items, moreText reads "… and 3 more".
    if (preview.items.size() > shownPreviewItems) {
        row[QStringLiteral("moreText")] =
            Texts::tr(QStringLiteral("… and %lld more"),
                      {QVariant(qlonglong(preview.items.size() - shownPreviewItems))});
    }
    return row;
}

QVariantMap SmartModel::enabledRow(const EnabledAutomation& automation) const {
    const auto paused = model_.paused().find(automation.rule.id);
    // A paused automation shows the pause reason and how to resume it; otherwise the text is
    // empty.
    const QString pausedText =
        paused == model_.paused().end()
            ? QString()
            : Texts::tr(
                  QStringLiteral("Paused: %@ Preview it again from Suggested to turn it back on."),
                  {ui::fromEngine(paused->second)});
    const QString lastRunText =
        automation.lastRun
            ? Texts::tr(QStringLiteral("Last run %@"), {Texts::dateTime(*automation.lastRun)})
            : QString();
    return {{QStringLiteral("title"), engineText(automation.rule.title)},
            {QStringLiteral("summary"), engineText(automation.rule.summary())},
            {QStringLiteral("pausedText"), pausedText},
            {QStringLiteral("lastRunText"), lastRunText}};
}

void SmartModel::publish() {
    // Both lists are rebuilt in full, so row positions always follow model_'s current order.
    enabledRows_.clear();
    for (const auto& automation : model_.enabled()) {
        enabledRows_.append(enabledRow(automation));
    }
    proposalRows_.clear();
    for (const auto& rule : model_.proposals()) {
        proposalRows_.append(proposalRow(rule));
    }
    emit changed();
}

}  // namespace tandor
