/*
 * Tests ScreenReaderArrival against a private session bus. The first test puts two things on that
 * bus: a launcher that answers GetAddress with the private bus's own address, and a connection
 * that owns the registry's well-known name. It then shows a focused button and plays the
 * registry's EventListenerRegistered signals until the focused control is announced. The order of
 * steps matters: the arrival object is built after the window is active, accessibility is turned
 * on only once the object reports listening, and the signals are sent after that. The second test
 * checks hearsFocus's matching of event names on its own, with no bus.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "PrivateSessionBus.hpp"
#include "ScreenReader.hpp"
#include "Shell/ScreenReaderArrival.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

// The registry's name and object path. Each EventListenerRegistered signal below is created with
// this path and this interface, as a signal from the registry would be.
const QString registryName = QStringLiteral("org.a11y.atspi.Registry");
const QString registryObject = QStringLiteral("/org/a11y/atspi/registry");

// The session's launcher of the accessibility bus, which it says is at address.
class StandInBusLauncher final : public QDBusVirtualObject {
  public:
    explicit StandInBusLauncher(QString address) : address_(std::move(address)) {}

    // Describes no interface. Every message reaching the registered path is handled in
    // handleMessage anyway.
    QString introspect(const QString&) const override { return {}; }

    // A client asking for the accessibility bus's address is pointed back at the private session
    // bus. Any other method gets an UnknownMethod error. Returning true claims each message sent
    // to the path, so none goes unanswered.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("GetAddress")) {
            connection.send(message.createReply(address_));
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }

  private:
    const QString address_;
};

// Started after the window, a screen reader finds first the screen that holds
// the focus around the focused button; once it listens for focus changes, the
// button is told to it.
TEST(ScreenReaderArrival, AScreenReaderThatBeginsToListenIsToldTheFocusedControl) {
    testing::PrivateSessionBus bus;
    StandInBusLauncher launcher(bus.address());
    QDBusConnection launcherBus = bus.connect(QStringLiteral("stand-in launcher"));
    // The launcher is served at /org/a11y/bus under the name org.a11y.Bus, where an AT-SPI client
    // looks up the accessibility bus.
    ASSERT_TRUE(launcherBus.registerVirtualObject(QStringLiteral("/org/a11y/bus"), &launcher));
    ASSERT_TRUE(launcherBus.registerService(QStringLiteral("org.a11y.Bus")));
    QDBusConnection registry = bus.connect(QStringLiteral("stand-in registry"));
    // This connection only owns the registry's name and sends the listener signals; it registers
    // no objects.
    ASSERT_TRUE(registry.registerService(registryName));

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\n"
        "FocusScope { anchors.fill: parent; focus: true; Accessible.role: Accessible.Pane;"
        " Accessible.name: \"Suggestions\";"
        " Button { text: \"Scan home folder\"; focus: true } }",
        QUrl(QStringLiteral("qrc:/ScreenReaderArrivalTests.qml")));
    const std::unique_ptr<QObject> screen(component.create());
    ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
    QQuickWindow window;
    qobject_cast<QQuickItem*>(screen.get())->setParentItem(window.contentItem());
    window.resize(300, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Built only after the window is active, so the focused button already exists when the object
    // starts watching the bus.
    ScreenReaderArrival arrival(bus.connect(QStringLiteral("application")));
    QSignalSpy listening(&arrival, &ScreenReaderArrival::listening);
    QSignalSpy told(&arrival, &ScreenReaderArrival::told);
    ASSERT_TRUE(listening.wait(10'000));
    // Turned on only after listening fires, as happens when a screen reader shows up late. The
    // matching call at the end switches this process-wide setting off again, so later tests in the
    // process start with accessibility off.
    testing::setAccessibilityActive(true);
    testing::ToldWords words;
    for (const char* event :
         {"object:children-changed", "object:state-changed:focused", "window:activate"}) {
        QDBusMessage signal = QDBusMessage::createSignal(registryObject, registryName,
                                                         QStringLiteral("EventListenerRegistered"));
        // The signal's body, in order: the listener's bus name, the event name and an empty list.
        signal << QStringLiteral(":1.42") << QString::fromLatin1(event) << QStringList();
        ASSERT_TRUE(registry.send(signal));
    }
    // ToldWords collects what accessibility reported. Only the button's text may be there, not the
    // pane's name "Suggestions".
    EXPECT_TRUE(told.wait(10'000));
    EXPECT_EQ(words.take(), QStringList{QStringLiteral("Scan home folder")});
    testing::setAccessibilityActive(false);
}

// The cases show that matching ignores case and that a registered name covers every event under
// it. An empty name, "object:" and "object:state-changed:" all include the focused-state event,
// and so does "focus:". A sibling such as "object:state-changed:checked" does not.
TEST(ScreenReaderArrival, OnlyAListenerOfFocusChangesHearsFocus) {
    const struct {
        const char* event;
        bool hears;
    } cases[] = {
        {"object:state-changed:focused", true},
        {"Object:StateChanged:Focused", true},
        {"object:state-changed:", true},
        {"object:", true},
        {"focus:", true},
        {"", true},
        {"object:state-changed:checked", false},
        {"object:text-changed:insert", false},
        {"window:activate", false},
        {"mouse:button", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ScreenReaderArrival::hearsFocus(QString::fromLatin1(each.event)), each.hears)
            << each.event;
    }
}

}  // namespace
}  // namespace tandor
