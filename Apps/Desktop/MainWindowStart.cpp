#include "MainWindowStart.hpp"

#include <QQuickWindow>

#include "ApplicationEngine.hpp"

namespace tandor {

MainWindowStart::MainWindowStart() : duplicates_(model_), memoryRelease_(model_) {
    model_.pile()->recoverInterruptedCommit();
    ApplicationEngine::prepare(engine_, model_);
    DuplicatesModel::prepare(engine_, &duplicates_);
    engine_.load(QUrl(QStringLiteral("qrc:/Tandor/Shell/Main.qml")));
}

QQuickWindow* MainWindowStart::window() const {
    const auto roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

}  // namespace tandor
