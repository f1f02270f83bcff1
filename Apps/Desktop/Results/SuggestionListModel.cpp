/*
 * Lists a scan's suggestions for QML, grouped by safety level, with each row's texts, evidence and
 * items worked out on each data() call. The followed ScanModel drives it: suggestion or result
 * changes reset the rows through setContent, while pile changes only swap the pile copy and
 * refresh the roles that read it. The add methods put a whole suggestion or one of its shown items
 * on the pile, name the addition and return the announcement text. Expansion is kept by suggestion
 * id, so it survives rebuilds.
 */
#include "Results/SuggestionListModel.hpp"

#include <algorithm>

#include "Pile/PileModel.hpp"
#include "Pile/PileText.hpp"
#include "Results/ResultsText.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

using results::engineText;
using results::noteText;
using results::uiText;

SuggestionListModel::SuggestionListModel(QObject* parent) : QAbstractListModel(parent) {
}

void SuggestionListModel::setScanModel(ScanModel* model) {
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(&scan, &ScanModel::suggestionsChanged, this, &SuggestionListModel::rebuild);
        connect(&scan, &ScanModel::resultsChanged, this, &SuggestionListModel::rebuild);
        connect(scan.pile(), &PileModel::changed, this, &SuggestionListModel::followPile);
    });
    if (!followed) {
        return;
    }
    rebuild();
    emit scanModelChanged();
}

const Suggestion* SuggestionListModel::suggestionWithID(const std::string& id) const {
    // The pointer points into rows_ and is valid only until the next setContent clears it.
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const Suggestion& row) { return row.id == id; });
    return found == rows_.end() ? nullptr : &*found;
}

void SuggestionListModel::rebuild() {
    if (scanModel_) {
        setContent(scanModel_->suggestions(), scanModel_->pile()->entries());
    } else {
        setContent({}, {});
    }
}

void SuggestionListModel::followPile() {
    if (scanModel_) {
        setPile(scanModel_->pile()->entries());
    }
}

void SuggestionListModel::setContent(const std::vector<Suggestion>& suggestions,
                                     const ReviewPile& pile) {
    // Taken before the reset so countChanged fires only when the number of rows really changes.
    const int before = rowCount();
    beginResetModel();
    rows_.clear();
    // Rows come out in the order of allSafetyLevels, keeping the incoming order within each level.
    for (const SafetyLevel level : allSafetyLevels) {
        std::copy_if(suggestions.begin(), suggestions.end(), std::back_inserter(rows_),
                     [level](const Suggestion& suggestion) { return suggestion.safety == level; });
    }
    pile_ = pile;
    endResetModel();
    if (before != rowCount()) {
        emit countChanged();
    }
}

void SuggestionListModel::setPile(const ReviewPile& pile) {
    pile_ = pile;
    // No reset: every row stays, and only the roles that depend on the pile are refreshed.
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1),
                         {InPileRole, MainButtonTextRole, PrimaryRole, ItemsRole});
    }
}

bool SuggestionListModel::inPile(const Suggestion& suggestion) const {
    // A suggestion counts as in the pile only when each of its items is; one with no items counts
    // as in it.
    return std::all_of(suggestion.items.begin(), suggestion.items.end(),
                       [this](const SuggestionItem& item) { return pile_.contains(item.path); });
}

int SuggestionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SuggestionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Suggestion& suggestion = rows_[std::size_t(index.row())];
    // Whether this safety level allows cleaning in one tap decides both the button text and the
    // primary flag.
    const bool oneTap = allowsOneTapClean(suggestion.safety);
    switch (role) {
        case IdRole:
            return QString::fromStdString(suggestion.id);
        case TitleRole:
            return engineText(suggestion.title);
        case ReasonRole:
            return engineText(suggestion.reason);
        case SubcategoryRole:
            return suggestion.subcategory ? engineText(*suggestion.subcategory) : QString();
        case CategoryRole:
            return QString::fromUtf8(rawValue(suggestion.category));
        case SafetyRole:
            return QString::fromUtf8(rawValue(suggestion.safety));
        case SafetyTitleRole:
            return engineText(title(suggestion.safety));
        case SizeTextRole:
            return ui::Texts::byteCount(suggestion.totalBytes());
        case InPileRole:
            return inPile(suggestion);
        case MainButtonTextRole:
            // Example: a one-tap suggestion not yet piled shows Clean and is primary; once all its
            // items are piled it shows In pile and is not.
            if (inPile(suggestion)) {
                return uiText("In pile");
            }
            return oneTap ? uiText("Clean") : uiText("Add to pile");
        case PrimaryRole:
            return oneTap && !inPile(suggestion);
        case EvidenceRole: {
            // The card shows the reason above the evidence: once is enough.
            QVariantList lines;
            for (const Evidence& evidence : suggestion.evidence) {
                if (evidence.text == suggestion.reason) {
                    continue;
                }
                lines.append(QVariantMap{
                    {QStringLiteral("text"), engineText(evidence.text)},
                    {QStringLiteral("observed"), evidence.kind == Evidence::Kind::observed}});
            }
            return lines;
        }
        case ItemsRole: {
            QVariantList items;
            const std::string home = homeFolderPath();
            // Only the first shownItemLimit items are listed; addItemToPile accepts the same
            // range, so indexes from QML match.
            const std::size_t shown = std::min(suggestion.items.size(), shownItemLimit);
            for (std::size_t i = 0; i < shown; ++i) {
                const SuggestionItem& item = suggestion.items[i];
                items.append(QVariantMap{
                    {QStringLiteral("sizeText"), ui::Texts::byteCount(item.bytes)},
                    {QStringLiteral("path"), ui::displayPath(ui::tildePath(item.path, home))},
                    {QStringLiteral("note"), item.note ? noteText(*item.note) : QString()},
                    {QStringLiteral("inPile"), pile_.contains(item.path)}});
            }
            return items;
        }
        case ExpandedRole:
            // Keyed by id, so a card stays open when a rebuild moves its row.
            return expanded_.contains(suggestion.id);
        default:
            return {};
    }
}

QHash<int, QByteArray> SuggestionListModel::roleNames() const {
    return {{IdRole, "suggestionId"},
            {TitleRole, "title"},
            {ReasonRole, "reason"},
            {SubcategoryRole, "subcategory"},
            {CategoryRole, "category"},
            {SafetyRole, "safety"},
            {SafetyTitleRole, "safetyTitle"},
            {SizeTextRole, "sizeText"},
            {InPileRole, "inPile"},
            {MainButtonTextRole, "mainButtonText"},
            {PrimaryRole, "primary"},
            {EvidenceRole, "evidence"},
            {ItemsRole, "items"},
            {ExpandedRole, "expanded"}};
}

QString SuggestionListModel::addToPile(int row) {
    if (!scanModel_ || row < 0 || row >= rowCount()) {
        return {};
    }
    // The row's translated title and size text, read before the pile changes, serve both
    // nameLastAddition and the returned announcement.
    const PileText::Words words{data(index(row), TitleRole).toString(),
                                data(index(row), SizeTextRole).toString()};
    scanModel_->pile()->addSuggestion(rows_[std::size_t(row)]);
    // Called after the add so the words go with the addition just made.
    scanModel_->pile()->nameLastAddition(words);
    return PileText::onThePile(words);
}

QString SuggestionListModel::addItemToPile(int row, int item) {
    if (!scanModel_ || row < 0 || row >= rowCount()) {
        return {};
    }
    const Suggestion& suggestion = rows_[std::size_t(row)];
    // The item index must fall within the shown items, not all of the suggestion's items.
    if (item < 0 || std::size_t(item) >= std::min(suggestion.items.size(), shownItemLimit)) {
        return {};
    }
    const SuggestionItem& chosen = suggestion.items[std::size_t(item)];
    // Announced by the last path component, e.g. a path ending in /Caches gives Caches, with the
    // item's own bytes.
    const PileText::Words words{ui::displayPath(paths::lastComponent(chosen.path)),
                                ui::Texts::byteCount(chosen.bytes)};
    // Unlike an add from the kind detail panel, this entry keeps the suggestion's rule ID.
    scanModel_->pile()->add({chosen.path, chosen.bytes, suggestion.ruleID});
    scanModel_->pile()->nameLastAddition(words);
    return PileText::onThePile(words);
}

void SuggestionListModel::setExpanded(int row, bool expanded) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const std::string& id = rows_[std::size_t(row)].id;
    // insert reports a new id and erase a removed one, so a call that changes nothing sends no
    // dataChanged.
    if (expanded ? expanded_.insert(id).second : expanded_.erase(id) > 0) {
        emit dataChanged(index(row), index(row), {ExpandedRole});
    }
}

}  // namespace tandor
