#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

#include "TandorCore/Date.hpp"

namespace tandor {

// Threads: main thread only.
//
// The rows of one folder in the application's own folder dialog: the folders
// inside it, in the order given. A name stays here as bytes.
class FolderPickerRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The folder dialog's model keeps its rows.")

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // QString: the folder's name
        DateTextRole,                 // QString: when it last changed, in the app's language
        SpokenNameRole,               // QString: "Work, folder, 3 of 12", for a screen reader
    };
    Q_ENUM(Role)

    struct Entry {
        std::string name;
        QString shownName;
        Date modified;
    };

    explicit FolderPickerRows(QObject* parent = nullptr);

    void reset(std::vector<Entry> entries);
    const std::string& name(int row) const { return entries_[static_cast<std::size_t>(row)].name; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    std::vector<Entry> entries_;
};

}  // namespace tandor
