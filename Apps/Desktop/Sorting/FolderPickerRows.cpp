/*
 * Lists the folder entries of one folder for QML. reset swaps in every entry at once as a model
 * reset, and data gives each row's shown name, its modification time as text, and a spoken line
 * with its position.
 */
#include "Sorting/FolderPickerRows.hpp"

#include "TandorShared/Texts.hpp"

namespace tandor {

FolderPickerRows::FolderPickerRows(QObject* parent) : QAbstractListModel(parent) {
}

void FolderPickerRows::reset(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int FolderPickerRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant FolderPickerRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case NameRole:
            return entry.shownName;
        case DateTextRole:
            return ui::Texts::dateTime(entry.modified);
        case SpokenNameRole:
            // The position counts from one. For example, row 2 of a 12-row list reads "name,
            // folder, 3 of 12".
            return ui::Texts::tr(QStringLiteral("%@, folder, %lld of %lld"),
                                 {entry.shownName, index.row() + 1, rowCount()});
        default:
            return {};
    }
}

QHash<int, QByteArray> FolderPickerRows::roleNames() const {
    return {{NameRole, "name"}, {DateTextRole, "dateText"}, {SpokenNameRole, "spokenName"}};
}

}  // namespace tandor
