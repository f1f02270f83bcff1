/*
 * Builds the categories sidebar rows from a storage breakdown and keeps the owned KindDetailModel
 * in step with them. The followed ScanModel's signals drive it: new results drop any recount and
 * rebuild, suggestion changes rebuild, pile changes refresh only the pile, and disk changes
 * rebuild at once and start a background recount. rebuild prefers the recounted breakdown and
 * hands it to setContent, which resets the rows and then refills the detail for the selection.
 */
#include "Results/CategoryListModel.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

#include "Results/ResultsText.hpp"
#include "Shell/HomeScan.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {

CategoryListModel::CategoryListModel(QObject* parent) : QAbstractListModel(parent) {
}

void CategoryListModel::setScanModel(ScanModel* model) {
    // When follow reports false nothing else runs, so the detail keeps its previous scan model and
    // no signal is sent.
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(&scan, &ScanModel::resultsChanged, this, &CategoryListModel::takeResults);
        connect(&scan, &ScanModel::suggestionsChanged, this, &CategoryListModel::rebuild);
        connect(scan.pile(), &PileModel::changed, this, &CategoryListModel::followPile);
        // Rebuilding at once drops gone items from the detail's largest list; the sizes change
        // only once recount finishes.
        connect(scan.changes(), &DiskChanges::changed, this, [this] {
            rebuild();
            recount();
        });
    });
    if (!followed) {
        return;
    }
    detail_.setScanModel(model);
    takeResults();
    emit scanModelChanged();
}

void CategoryListModel::takeResults() {
    // A recount belongs to the previous results; left in place, rebuild would keep showing it
    // instead of the new breakdown.
    recounted_.reset();
    rebuild();
    recount();
}

void CategoryListModel::rebuild() {
    if (scanModel_) {
        setContent(recounted_ ? recounted_ : scanModel_->breakdown(), scanModel_->suggestions(),
                   scanModel_->pile()->entries());
    } else {
        setContent(std::nullopt, {}, {});
    }
}

void CategoryListModel::recount() {
    // Bumped on every call, the early return included, so a count still running from an earlier
    // call is ignored when it finishes.
    const quint64 generation = ++recountGeneration_;
    if (!scanModel_ || !scanModel_->root() || scanModel_->changes()->isEmpty()) {
        // Dropping the recount needs a rebuild only when one had been shown, to go back to the
        // scan's own breakdown.
        if (std::exchange(recounted_, std::nullopt)) {
            rebuild();
        }
        return;
    }
    auto counting =
        QtConcurrent::run(BackgroundPool::shared(),
                          [shown = scanModel_->currentRoot(),
                           places = scanModel_->homePlaces()]() -> std::optional<StorageBreakdown> {
                              if (shown == nullptr) {
                                  return std::nullopt;
                              }
                              return HomeScan::breakdown(shown, places);
                          });
    whenFinished(std::move(counting), this,
                 [this, generation](std::optional<StorageBreakdown> counted) {
                     // Example: recounts start as generations 3 and 4; if 3 finishes last it is
                     // dropped, since the counter is already 4.
                     if (generation == recountGeneration_) {
                         recounted_ = std::move(counted);
                         rebuild();
                     }
                 });
}

void CategoryListModel::followPile() {
    if (scanModel_) {
        // Only the pile changes here: the rows stay as they are and the detail refreshes just its
        // largest items.
        pile_ = scanModel_->pile()->entries();
        detail_.setPile(pile_);
    }
}

void CategoryListModel::setContent(const std::optional<StorageBreakdown>& breakdown,
                                   const std::vector<Suggestion>& suggestions,
                                   const ReviewPile& pile) {
    beginResetModel();
    breakdown_ = breakdown;
    suggestions_ = suggestions;
    pile_ = pile;
    // For category A with kinds a1, a2 and B with b1, the rows are A, a1, a2, B, b1: five rows,
    // the headers without a kind.
    rows_.clear();
    if (breakdown_) {
        for (const auto& category : breakdown_->categories()) {
            rows_.push_back({category.category, std::nullopt, category.bytes});
            for (const auto& kind : breakdown_->kinds(category.category)) {
                rows_.push_back({category.category, kind.kind, kind.bytes});
            }
        }
    }
    endResetModel();
    // The selection is kept: a kind missing from the new breakdown leaves
    // the detail empty until another row is chosen.
    updateDetail();
    emit contentChanged();
    emit selectionChanged();
}

void CategoryListModel::updateDetail() {
    std::optional<StorageBreakdown::KindTotal> total;
    if (breakdown_ && !breakdown_->kinds().empty()) {
        // With nothing selected the first kind of the breakdown is shown; a selected kind the
        // breakdown lacks leaves total empty.
        const FileKind current = selection_.value_or(breakdown_->kinds().front().kind);
        const auto& kinds = breakdown_->kinds();
        const auto found = std::find_if(kinds.begin(), kinds.end(),
                                        [current](const auto& k) { return k.kind == current; });
        if (found != kinds.end()) {
            total = *found;
            if (scanModel_) {
                // Items the disk changes mark as gone leave this copy at once, before any recount.
                std::erase_if(total->largest, [this](const StorageBreakdown::Item& item) {
                    return scanModel_->changes()->isGone(item.path);
                });
            }
        }
    }
    // With no breakdown the scan total is 0, which leaves the detail's share text empty.
    detail_.setContent(std::move(total), breakdown_ ? breakdown_->totalBytes() : 0, suggestions_,
                       pile_);
}

int CategoryListModel::selectedRow() const {
    if (!selection_) {
        return -1;
    }
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [this](const Row& row) { return row.kind == selection_; });
    // Header rows have no kind, so they never match the selection.
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

void CategoryListModel::select(int row) {
    if (row < 0 || row >= rowCount() || !rows_[std::size_t(row)].kind) {
        return;
    }
    const FileKind kind = *rows_[std::size_t(row)].kind;
    // Choosing the already selected kind again sends no signal and leaves the detail as it is.
    if (selection_ == kind) {
        return;
    }
    selection_ = kind;
    updateDetail();
    emit selectionChanged();
}

int CategoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
        case IsHeaderRole:
            return !row.kind.has_value();
        case TitleRole:
            return row.kind ? results::engineText(title(*row.kind))
                            : results::engineText(title(row.category));
        case SizeTextRole:
            return ui::Texts::byteCount(row.bytes);
        case CategoryRole:
            return QString::fromUtf8(rawValue(row.category));
        case KindRole:
            return row.kind ? QString::fromUtf8(rawValue(*row.kind)) : QString();
        default:
            return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const {
    return {{IsHeaderRole, "isHeader"},
            {TitleRole, "title"},
            {SizeTextRole, "sizeText"},
            {CategoryRole, "category"},
            {KindRole, "kind"}};
}

}  // namespace tandor
