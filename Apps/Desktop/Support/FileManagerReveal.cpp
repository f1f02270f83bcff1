#include "Support/FileManagerReveal.hpp"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "Support/RevealNotice.hpp"

namespace tandor::FileManagerReveal {
namespace {

void openParentFolder(const std::string& path) {
    // From the bytes, never from display text: a name that is not UTF-8
    // must still lead to the folder that exists.
    if (!QDesktopServices::openUrl(QUrl(fileUri(parentFolder(path)), QUrl::StrictMode))) {
        RevealNotice::instance()->noFileManager(path);
    }
}

}  // namespace

QString fileUri(const std::string& path) {
    // The characters a path may hold as they are in the canonical form, which
    // the desktop's thumbnail cache hashes: any other escape names another
    // thumbnail.
    return QStringLiteral("file://") +
           QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/!$&'()*+,:=@"));
}

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

void reveal(const std::string& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{fileUri(path)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (finished->isError()) {
                             openParentFolder(path);
                         }
                     });
}

}  // namespace tandor::FileManagerReveal
