/*
 * Asks the session bus asynchronously for the accessibility bus address and opens a named private
 * connection to it. It then subscribes to the AT-SPI registry's EventListenerRegistered signal.
 * Each registration whose event type covers focus restarts a single-shot timer. When the timer
 * fires, a Focus accessibility event is raised for the active focus item of the focused Quick
 * window.
 */
#include "Shell/ScreenReaderArrival.hpp"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace tandor {
namespace {

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
// The destructor closes the private connection by this name.
const QString connectionName = QStringLiteral("tandor-screen-reader-arrival");
// Long enough for the bridge's own connection to hear the same burst.
constexpr int settleMilliseconds = 250;

}  // namespace

ScreenReaderArrival::ScreenReaderArrival(QDBusConnection session, QObject* parent)
    : QObject(parent) {
    settle_.setSingleShot(true);
    // Each start of a running single-shot timer restarts the wait, so a burst of registrations
    // ends in a single tellFocus.
    settle_.setInterval(settleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &ScreenReaderArrival::tellFocus);
    // Without a session bus the timer is set up but nothing ever starts it.
    if (!session.isConnected()) {
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                             QStringLiteral("GetAddress"));
    auto* watcher = new QDBusPendingCallWatcher(session.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // The watcher is deleted later because it is still emitting the signal being
                // handled.
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                // Error replies and replies without arguments are ignored, so the registry is
                // never followed.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    follow(reply.arguments().constFirst().toString());
                }
            });
}

ScreenReaderArrival::~ScreenReaderArrival() {
    if (accessibilityBus_.isConnected()) {
        QDBusConnection::disconnectFromBus(connectionName);
    }
}

void ScreenReaderArrival::follow(const QString& address) {
    if (address.isEmpty()) {
        return;
    }
    accessibilityBus_ = QDBusConnection::connectToBus(address, connectionName);
    // connect returns false when the subscription fails; listening is then not emitted.
    if (accessibilityBus_.connect(registryService, registryPath, registryService,
                                  QStringLiteral("EventListenerRegistered"), this,
                                  SLOT(listenerRegistered(QDBusMessage)))) {
        emit listening();
    }
}

bool ScreenReaderArrival::hearsFocus(const QString& event) {
    // Types are written "object:state-changed:focused" or in the bus's own
    // spelling "Object:StateChanged:Focused"; a shorter type is all its kinds.
    QString type = event.toLower().remove(QLatin1Char('-'));
    while (type.endsWith(QLatin1Char(':'))) {
        type.chop(1);
    }
    return type.isEmpty() || type == QLatin1String("object") ||
           type == QLatin1String("object:statechanged") ||
           type == QLatin1String("object:statechanged:focused") ||
           type.startsWith(QLatin1String("focus"));
}

void ScreenReaderArrival::listenerRegistered(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    // The arguments are client, event type and properties; only the event type at index 1 is
    // checked.
    if (arguments.size() >= 2 && hearsFocus(arguments.at(1).toString())) {
        settle_.start();
    }
}

void ScreenReaderArrival::tellFocus() {
    // qobject_cast gives null when there is no focused window or it is not a QQuickWindow; nothing
    // is told then.
    auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    QQuickItem* focused = window != nullptr ? window->activeFocusItem() : nullptr;
    if (focused == nullptr) {
        return;
    }
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    emit told();
}

}  // namespace tandor
