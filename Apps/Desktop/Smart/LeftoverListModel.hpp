#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include "TandorApps/Leftover.hpp"

namespace tandor {

// Threads: main thread only.
//
// The leftovers of the application an uninstall detail shows, each with
// whether it goes with the application. Choosing one changes its row in
// place, so that the row's checkbox, focused as it was pressed, stays.
class LeftoverListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the uninstall detail")

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // QString: the entry's own name
        PathRole,                     // QString: its whole path
        DetailsRole,                  // QString: "<location> · <reason>"
        SafetyRole,                   // QString: its safety level's raw value
        ByNameRole,                   // bool: tied to the application by its name only
        SizeTextRole,                 // QString: its size on disk
        ChosenRole,                   // bool: it goes with the application
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Shows these leftovers, those whose paths are in chosen ticked.
    void show(const std::vector<Leftover>& leftovers, const std::set<std::string>& chosen);
    void setChosen(int row, bool chosen);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    struct Row {
        QString name;
        QString path;
        QString details;
        QString safety;
        bool byName = false;
        QString sizeText;
        bool chosen = false;
    };

    std::vector<Row> rows_;
};

}  // namespace tandor
