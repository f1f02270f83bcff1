/*
 * Connects FolderChooser requests to the QML folder dialog. choose stores the prompt and callback
 * and emits requested; the dialog then answers through accept, acceptPath or cancel. Each answer
 * ends in answer, which takes the callback out before calling it, so one request is answered once.
 * Every accepted path becomes the folder the next dialog starts in.
 */
#include "Sorting/DialogFolderChooser.hpp"

#include <QFile>
#include <QJSEngine>
#include <algorithm>

#include "TandorCore/SupportFolder.hpp"

namespace tandor {

DialogFolderChooser::DialogFolderChooser(QObject* parent) : QObject(parent) {
    // The sorting model owns it; QML only borrows it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void DialogFolderChooser::choose(const QString& prompt, Done done) {
    // A request still waiting is answered with no folder before the new one replaces it.
    answer(std::nullopt);
    prompt_ = prompt;
    done_ = std::move(done);
    emit requested();
}

QUrl DialogFolderChooser::startFolder() const {
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(startPath())));
}

std::string DialogFolderChooser::startPath() const {
    return lastFolder_.empty() ? homeFolderPath() : lastFolder_;
}

void DialogFolderChooser::accept(const QUrl& folder) {
    // A folder that is not a local file is treated as a cancel.
    if (!folder.isLocalFile()) {
        answer(std::nullopt);
        return;
    }
    acceptPath(QFile::encodeName(folder.toLocalFile()).toStdString());
}

void DialogFolderChooser::acceptPath(std::string path) {
    lastFolder_ = path;
    answer(std::move(path));
}

bool DialogFolderChooser::isNative(QObject* dialog) const {
    if (dialog == nullptr) {
        return false;
    }
    const auto children = dialog->findChildren<QObject*>();
    return std::none_of(children.begin(), children.end(), [](const QObject* child) {
        return child->inherits("QQuickPlatformFolderDialog");
    });
}

void DialogFolderChooser::cancel() {
    answer(std::nullopt);
}

void DialogFolderChooser::answer(std::optional<std::string> path) {
    // Taken out first: done may ask for the next folder at once.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(std::move(path));
    }
}

}  // namespace tandor
