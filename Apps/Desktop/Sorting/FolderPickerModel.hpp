#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/FolderPickerRows.hpp"

namespace tandor {

// Threads: every action runs on the main thread, the listing of a folder
// included.
//
// The folders the application's own folder dialog lists: the folders inside
// the folder shown (hidden ones left out), by name. One row may be
// highlighted; the folder chosen is the highlighted one, else the folder
// shown, so a folder with nothing inside can be chosen too. Paths stay here
// as bytes and reach the chooser as they are.
//
// The rows are in two lists that take turns: each folder shown fills the one
// not shown, so the rows of the folder before, the one a screen reader last
// had the focus on among them, live on until the next change.
class FolderPickerModel : public QObject {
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
    Q_PROPERTY(tandor::FolderPickerRows* firstRows READ firstRows CONSTANT)
    Q_PROPERTY(tandor::FolderPickerRows* secondRows READ secondRows CONSTANT)
    // Which of the two holds the rows of the folder shown: 0 or 1.
    Q_PROPERTY(int shownRows READ shownRows NOTIFY folderChanged)

  public:
    explicit FolderPickerModel(QObject* parent = nullptr);

    DialogFolderChooser* chooser() const { return chooser_; }
    void setChooser(DialogFolderChooser* chooser);
    QString folderText() const;
    bool canGoUp() const;
    int highlighted() const { return highlighted_; }
    void setHighlighted(int row);
    QString chosenText() const;
    FolderPickerRows* firstRows() { return &rows_[0]; }
    FolderPickerRows* secondRows() { return &rows_[1]; }
    int shownRows() const { return shown_; }

    // The folder the chooser's request starts in, nothing highlighted.
    Q_INVOKABLE void start();
    // Shows the folder of the row, or the folder that holds the one shown.
    Q_INVOKABLE void enter(int row);
    Q_INVOKABLE void goUp();
    // Answers the chooser with the highlighted folder, else the folder shown.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

  signals:
    void chooserChanged();
    void folderChanged();
    void highlightedChanged();

  private:
    const FolderPickerRows& rows() const { return rows_[shown_]; }
    void show(std::string folder);
    std::string chosenPath() const;

    QPointer<DialogFolderChooser> chooser_;
    std::string folder_;
    FolderPickerRows rows_[2];
    int shown_ = 0;
    int highlighted_ = -1;
};

}  // namespace tandor
