#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "Sorting/DialogFolderChooser.hpp"
#include "TandorCore/Date.hpp"

namespace tandor {

// Threads: every action runs on the main thread, the listing of a folder
// included.
//
// The folders the application's own folder dialog lists: the folders inside
// the folder shown (hidden ones left out), by name. One row may be
// highlighted; the folder chosen is the highlighted one, else the folder
// shown, so a folder with nothing inside can be chosen too. Paths stay here
// as bytes and reach the chooser as they are.
class FolderPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    // The chooser whose request the dialog answers.
    Q_PROPERTY(
        tandor::DialogFolderChooser* chooser READ chooser WRITE setChooser NOTIFY chooserChanged)
    // The folder shown, home as "~".
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // The highlighted row; -1 for none.
    Q_PROPERTY(int highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
    // The folder the accepting button would answer with, home as "~": what a
    // screen reader says it chooses.
    Q_PROPERTY(QString chosenText READ chosenText NOTIFY highlightedChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // QString: the folder's name
        DateTextRole,                 // QString: when it last changed, in the app's language
        SpokenNameRole,               // QString: "Work, folder, 3 of 12", for a screen reader
    };
    Q_ENUM(Role)

    explicit FolderPickerModel(QObject* parent = nullptr);

    DialogFolderChooser* chooser() const { return chooser_; }
    void setChooser(DialogFolderChooser* chooser);
    QString folderText() const;
    bool canGoUp() const;
    int highlighted() const { return highlighted_; }
    void setHighlighted(int row);
    QString chosenText() const;

    // The folder the chooser's request starts in, nothing highlighted.
    Q_INVOKABLE void start();
    // Shows the folder of the row, or the folder that holds the one shown.
    Q_INVOKABLE void enter(int row);
    Q_INVOKABLE void goUp();
    // Answers the chooser with the highlighted folder, else the folder shown.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void chooserChanged();
    void folderChanged();
    void highlightedChanged();

  private:
    struct Entry {
        std::string name;
        QString shownName;
        Date modified;
    };

    void show(std::string folder);
    std::string chosenPath() const;

    QPointer<DialogFolderChooser> chooser_;
    std::string folder_;
    std::vector<Entry> entries_;
    int highlighted_ = -1;
};

}  // namespace tandor
