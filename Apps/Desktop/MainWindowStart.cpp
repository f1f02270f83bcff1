#include "MainWindowStart.hpp"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QWindow>

#include "ApplicationEngine.hpp"

namespace tandor {
namespace {

// Installed as the update handler, it takes every report of the items in place
// of the accessibility bridge, which then hears nothing more.
void dropAccessibilityUpdate(QAccessibleEvent* /*event*/) {
}

}  // namespace

MainWindowStart::MainWindowStart() : duplicates_(model_), memoryRelease_(model_) {
    model_.pile()->recoverInterruptedCommit();
    ApplicationEngine::prepare(engine_, model_);
    DuplicatesModel::prepare(engine_, &duplicates_);
    engine_.load(QUrl(QStringLiteral("qrc:/Tandor/Shell/Main.qml")));
}

// While a screen reader follows the window, its items report every change of
// their visibility to the accessibility bridge, which then asks about the
// item. Qt 6.4 reports the change an item's destruction makes as it unparents
// the item, its own parts already gone, and the bridge's work on that report
// ended the process in a segmentation fault. So the windows close while every
// item is whole, which the bridge passes on; then nothing reaches the bridge
// any more, and the windows go with their items before the engine that made
// them.
MainWindowStart::~MainWindowStart() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        window->hide();
    }
    QAccessible::installUpdateHandler(dropAccessibilityUpdate);
    qDeleteAll(engine_.rootObjects());
}

QQuickWindow* MainWindowStart::window() const {
    const auto roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

}  // namespace tandor
