#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <string>

class QQmlEngine;
class QJSEngine;

namespace tandor {

// Threads: main thread only.
//
// What the window says when a "Show in File Manager" found nothing to show
// the item with, for QML as the singleton RevealNotice: one process-wide
// instance, so that every screen's reveal reports to the same line.
class RevealNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Empty when there is nothing to say.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

  public:
    static RevealNotice* instance();
    static RevealNotice* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString message() const;
    // "No file manager answered. The item is at %@." with the item's path.
    void noFileManager(const std::string& path);
    Q_INVOKABLE void dismiss();

  signals:
    void messageChanged();

  private:
    RevealNotice() = default;
    void setMessage(const QString& message);

    QString message_;
};

}  // namespace tandor
