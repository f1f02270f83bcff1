/*
 * Tests ButtonKeys::install, which makes Return, Enter and keypad Enter press a focused button the
 * way Space does. The inline QML sheet counts activations of its Return/Enter Shortcut in
 * "defaults", and Return handlers of its own in "ownReturns". The fixture installs the behaviour,
 * builds the window, waits for it to become active and checks for QML warnings after each test.
 * The tests count pressed, released and clicked signals and the checked state for each key on each
 * control, the cases where a control's own handler keeps the key, and a held Return with
 * auto-repeat.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "QmlWarnings.hpp"
#include "Support/ButtonKeys.hpp"

// Return, Enter and the keypad's Enter press a focused button as Space does;
// a choice leaves them to the sheet's default action, and a button's own
// handler of Return keeps it.
namespace tandor {
namespace {

// A sheet's window: a default action on Return and Enter, and beside it a
// plain button, a toggle, a check box, a tab, a button that takes Return
// itself and a list, one Tab stop, that takes it for its rows.
constexpr const char* buttonSheet = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 400
    height: 300
    visible: true
    property int defaults: 0
    property int ownReturns: 0
    // As a sheet's default action, not over a list's row.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: activeFocusItem === null || activeFocusItem.objectName !== "row"
        onActivated: defaults += 1
    }
    Column {
        Button { objectName: "plain"; text: "Plain" }
        Button { objectName: "toggle"; text: "Map"; checkable: true }
        CheckBox { objectName: "choice"; text: "Include" }
        TabBar {
            TabButton { text: "History" }
            TabButton { objectName: "tab"; text: "Swipe" }
        }
        Button {
            objectName: "own"
            text: "Help"
            Keys.onReturnPressed: ownReturns += 1
            Keys.onEnterPressed: ownReturns += 1
        }
        ListView {
            objectName: "list"
            width: 200
            height: 60
            activeFocusOnTab: true
            model: 2
            Keys.onReturnPressed: ownReturns += 1
            Keys.onEnterPressed: ownReturns += 1
            delegate: ItemDelegate {
                objectName: "row"
                text: "Folder"
                focusPolicy: Qt.NoFocus
                focus: ListView.isCurrentItem
            }
        }
    }
}
)";

struct PressKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keypad Enter arrives as Key_Enter with KeypadModifier, so it is a separate case from Enter.
const PressKey pressKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter", Qt::Key_Enter, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
};

class ButtonKeysTest : public ::testing::Test {
  protected:
    // The key handling is installed before the window exists, so it applies to every control in
    // it.
    void SetUp() override {
        ButtonKeys::install();
        QQmlComponent component(&engine);
        // The sheet is loaded from an inline string; the URL only names it.
        component.setData(buttonSheet, QUrl(QStringLiteral("qrc:/ButtonKeysTests.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // Key events only reach the focused item once the window is active.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Runs after every test, so a warning fails the test that caused it.
    void TearDown() override {
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty())
            << testing::allWarnings().toStdString();
    }

    // Tab focus reason, as if the user had tabbed to the item. It checks with EXPECT because it
    // must return a value; callers ASSERT on the result.
    QQuickItem* focus(const char* name) {
        auto* item = window->findChild<QQuickItem*>(QString::fromUtf8(name));
        EXPECT_NE(item, nullptr) << name;
        if (item != nullptr) {
            item->forceActiveFocus(Qt::TabFocusReason);
        }
        return item;
    }

    int defaults() const { return window->property("defaults").toInt(); }

    const testing::QmlWarnings warnings;
    QQmlEngine engine;
    // Declared last, so the window is destroyed before the engine that created it.
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ButtonKeysTest, EachKeyPressesAButtonOnceAndLeavesAChoiceToTheDefault) {
    // What a press leaves checked: nothing, the other state, or the tab.
    enum class Check { none, toggles, selects };
    struct Case {
        const char* button;
        bool pressedByReturn;
        Check check;
    };
    // The check box is the one choice: Return goes to the sheet's default and only Space ticks it.
    // The same window serves every key, so the state a press leaves stays for the next key, hence
    // the comparison with wasChecked.
    for (const Case& each :
         {Case{"plain", true, Check::none}, Case{"toggle", true, Check::toggles},
          Case{"tab", true, Check::selects}, Case{"choice", false, Check::toggles}}) {
        for (const PressKey& key : pressKeys) {
            SCOPED_TRACE(std::string(each.button) + " by " + key.name);
            QQuickItem* button = focus(each.button);
            ASSERT_NE(button, nullptr);
            const bool wasChecked = button->property("checked").toBool();
            const int defaultsBefore = defaults();
            QSignalSpy pressed(button, SIGNAL(pressed()));
            QSignalSpy released(button, SIGNAL(released()));
            QSignalSpy clicked(button, SIGNAL(clicked()));
            QTest::keyClick(window.get(), key.key, key.modifiers);
            // Space always presses; the Return-like keys press only controls marked
            // pressedByReturn.
            const bool presses = key.key == Qt::Key_Space || each.pressedByReturn;
            EXPECT_EQ(pressed.count(), presses ? 1 : 0);
            EXPECT_EQ(released.count(), presses ? 1 : 0);
            EXPECT_EQ(clicked.count(), presses ? 1 : 0);
            // A press consumes the key. Otherwise the Shortcut fires once.
            EXPECT_EQ(defaults() - defaultsBefore, presses ? 0 : 1);
            const bool checked = button->property("checked").toBool();
            switch (each.check) {
                case Check::none:
                    EXPECT_FALSE(checked);
                    break;
                case Check::toggles:
                    // Checked flips exactly when the control was pressed.
                    EXPECT_EQ(checked, wasChecked != presses);
                    break;
                case Check::selects:
                    // A tab stays selected once selected, so a press can only set it.
                    EXPECT_EQ(checked, presses || wasChecked);
                    break;
            }
        }
    }
}

TEST_F(ButtonKeysTest, AButtonsOwnReturnHandlerOrItsListsKeepsTheKey) {
    // "own" handles Return itself. For "list", focus goes to the current row's ItemDelegate, whose
    // focus follows ListView.isCurrentItem, so the active item is that row's button, and the
    // Shortcut is disabled over it.
    for (const char* name : {"own", "list"}) {
        for (const PressKey& key : pressKeys) {
            SCOPED_TRACE(std::string(name) + " by " + key.name);
            QQuickItem* focused = focus(name);
            ASSERT_NE(focused, nullptr);
            QQuickItem* button = window->activeFocusItem();
            ASSERT_TRUE(button->inherits("QQuickAbstractButton"));
            const int ownBefore = window->property("ownReturns").toInt();
            QSignalSpy clicked(button, SIGNAL(clicked()));
            // Return keys reach the Return handler and do not click; Space still clicks. defaults
            // stays 0 even for "own", where the Shortcut is enabled, because that button's handler
            // takes the key first.
            QTest::keyClick(window.get(), key.key, key.modifiers);
            const bool space = key.key == Qt::Key_Space;
            EXPECT_EQ(clicked.count(), space ? 1 : 0);
            EXPECT_EQ(window->property("ownReturns").toInt() - ownBefore, space ? 0 : 1);
            EXPECT_EQ(defaults(), 0);
        }
    }
}

TEST_F(ButtonKeysTest, AHeldReturnPressesOnce) {
    QQuickItem* button = focus("plain");
    ASSERT_NE(button, nullptr);
    QSignalSpy pressed(button, SIGNAL(pressed()));
    QSignalSpy clicked(button, SIGNAL(clicked()));
    // Sends the events straight to the window, so the autoRepeat flag can be set, which keyClick
    // cannot do.
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QCoreApplication::sendEvent(window.get(), &key);
    };
    send(QEvent::KeyPress, false);
    // Five auto-repeat release/press pairs, as a held key produces. None of them may click.
    for (int repeat = 0; repeat < 5; ++repeat) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    EXPECT_EQ(clicked.count(), 0);
    // Only the real release completes the one press into a click.
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace tandor
