/*
 * Holds rows built from leftovers for QML. show replaces all rows at once, with every display text
 * made up front, and setChosen flips one row's tick in place. Rows keep no link back to their
 * leftovers; the chosen flag is the only value that changes between shows.
 */
#include "Smart/LeftoverListModel.hpp"

#include "TandorCore/Paths.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {

using ui::Texts;

void LeftoverListModel::show(const std::vector<Leftover>& leftovers,
                             const std::set<std::string>& chosen) {
    // The old size is kept so countChanged fires only when the number of rows actually changes.
    const std::size_t before = rows_.size();
    beginResetModel();
    rows_.clear();
    rows_.reserve(leftovers.size());
    for (const auto& leftover : leftovers) {
        // The name is the path's last component; details joins the localized location and reason
        // with " · "; a row starts ticked when its path is in chosen.
        rows_.push_back(
            {ui::displayPath(paths::lastComponent(leftover.path)), ui::displayPath(leftover.path),
             Texts::localized(ui::fromEngine(leftover.location)) + QStringLiteral(" · ") +
                 Texts::localized(ui::fromEngine(leftover.reason)),
             ui::fromEngine(rawValue(leftover.safety)), leftover.match == Leftover::Match::name,
             Texts::byteCount(leftover.bytes), chosen.contains(leftover.path)});
    }
    endResetModel();
    if (rows_.size() != before) {
        emit countChanged();
    }
}

void LeftoverListModel::setChosen(int row, bool chosen) {
    // Out-of-range rows and unchanged values are ignored, so a no-op emits nothing.
    if (row < 0 || row >= rowCount() || rows_[std::size_t(row)].chosen == chosen) {
        return;
    }
    rows_[std::size_t(row)].chosen = chosen;
    // Only ChosenRole is reported as changed, so the view updates this one value and keeps the
    // row's delegate and its focus.
    emit dataChanged(index(row), index(row), {ChosenRole});
}

int LeftoverListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LeftoverListModel::data(const QModelIndex& index, int role) const {
    // checkIndex rejects invalid indices, indices with a parent and rows outside rows_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
        case NameRole:
            return row.name;
        case PathRole:
            return row.path;
        case DetailsRole:
            return row.details;
        case SafetyRole:
            return row.safety;
        case ByNameRole:
            return row.byName;
        case SizeTextRole:
            return row.sizeText;
        case ChosenRole:
            return row.chosen;
        default:
            return {};
    }
}

QHash<int, QByteArray> LeftoverListModel::roleNames() const {
    return {{NameRole, "name"},     {PathRole, "path"},     {DetailsRole, "details"},
            {SafetyRole, "safety"}, {ByNameRole, "byName"}, {SizeTextRole, "sizeText"},
            {ChosenRole, "chosen"}};
}

}  // namespace tandor
