/*
 * Holds the single notice line for failed reveals. noFileManager and dismiss both go through
 * setMessage, which emits messageChanged only when the text really changes.
 */
#include "Support/RevealNotice.hpp"

#include <QJSEngine>

#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {

RevealNotice* RevealNotice::instance() {
    // The function-local static is made once, on the first call, and never deleted.
    static RevealNotice* const notice = new RevealNotice;
    return notice;
}

RevealNotice* RevealNotice::create(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/) {
    RevealNotice* notice = instance();
    // CppOwnership keeps the QML engine from deleting the shared instance it is handed.
    QJSEngine::setObjectOwnership(notice, QJSEngine::CppOwnership);
    return notice;
}

QString RevealNotice::message() const {
    return message_;
}

void RevealNotice::noFileManager(const std::string& path) {
    setMessage(ui::Texts::tr(QStringLiteral("No file manager answered. The item is at %@."),
                             {ui::displayPath(path)}));
}

void RevealNotice::dismiss() {
    setMessage({});
}

void RevealNotice::setMessage(const QString& message) {
    if (message != message_) {
        message_ = message;
        emit messageChanged();
    }
}

}  // namespace tandor
