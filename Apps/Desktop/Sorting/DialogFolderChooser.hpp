#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <string>

#include "Sorting/FolderChooser.hpp"

namespace tandor {

// Threads: main thread only.
//
// The application's folder chooser: each request is shown by the folder dialog
// of FolderChooserDialog.qml, which answers through accept or cancel.
class DialogFolderChooser : public QObject, public FolderChooser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sorting model owns its folder chooser.")

    // The title of the dialog's accepting button for the open request.
    Q_PROPERTY(QString prompt READ prompt NOTIFY requested)
    // Where the dialog opens: the folder chosen last, else the home folder.
    Q_PROPERTY(QUrl startFolder READ startFolder NOTIFY requested)

  public:
    explicit DialogFolderChooser(QObject* parent = nullptr);

    void choose(const QString& prompt, Done done) override;
    QString prompt() const { return prompt_; }
    QUrl startFolder() const;

    // Where the application's own dialog opens, as bytes.
    std::string startPath() const;

    // The folder the user chose; its path is taken from the URL's bytes.
    Q_INVOKABLE void accept(const QUrl& folder);
    void acceptPath(std::string path);
    Q_INVOKABLE void cancel();

    // Whether Qt shows the folder dialog with the desktop's own chooser (a
    // platform theme's, or the desktop portal's) once it is open: without
    // one, the helper of Qt's own Quick dialog is among its children.
    Q_INVOKABLE bool isNative(QObject* dialog) const;

  signals:
    // A request waits for the dialog.
    void requested();

  private:
    void answer(std::optional<std::string> path);

    QString prompt_;
    Done done_;
    std::string lastFolder_;
};

}  // namespace tandor
