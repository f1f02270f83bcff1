#include "Support/ButtonKeys.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tandor {

namespace {

bool isReturn(const QKeyEvent& key) {
    const bool returnKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return returnKey && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isChoice(const QQuickItem& item) {
    for (const char* type :
         {"QQuickCheckBox", "QQuickRadioButton", "QQuickSwitch", "QQuickCheckDelegate",
          "QQuickRadioDelegate", "QQuickSwitchDelegate"}) {
        if (item.inherits(type)) {
            return true;
        }
    }
    return false;
}

// A row of a list that is one Tab stop, its rows reached with the arrows:
// the list has the say over the row's keys.
bool isRowOfOneStopList(const QQuickItem& item) {
    if (item.activeFocusOnTab()) {
        return false;
    }
    for (const QQuickItem* up = item.parentItem(); up != nullptr; up = up->parentItem()) {
        if (up->inherits("QQuickItemView")) {
            return up->activeFocusOnTab();
        }
    }
    return false;
}

// Whether Return and Enter press this item: a focused, enabled button.
bool pressesOnReturn(const QQuickItem* item) {
    return item != nullptr && item->inherits("QQuickAbstractButton") && item->isEnabled() &&
           item->window() != nullptr && item->window()->activeFocusItem() == item &&
           !isChoice(*item) && !isRowOfOneStopList(*item);
}

// Space in place of the key, as the button takes it.
QKeyEvent asSpace(const QKeyEvent& key) {
    return {key.type(), Qt::Key_Space, key.modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
            key.isAutoRepeat()};
}

}  // namespace

void ButtonKeys::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application->findChild<ButtonKeys*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        application->installEventFilter(new ButtonKeys(application));
    }
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease &&
         type != QEvent::ShortcutOverride) ||
        event == delivering_) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    auto* item = qobject_cast<QQuickItem*>(watched);
    if (!isReturn(*key) || item == nullptr) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        return release(item, key);
    }
    if (!pressesOnReturn(item)) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // The focused button takes the key before any shortcut of it.
        key->accept();
        return true;
    }
    return press(item, key);
}

bool ButtonKeys::press(QQuickItem* button, QKeyEvent* key) {
    if (key->isAutoRepeat()) {
        // A held key presses once.
        if (button == pressed_) {
            key->accept();
            return true;
        }
        return false;
    }
    // The button's own handler of the key, if it has one, goes first.
    key->accept();
    const QEvent* outer = delivering_;
    delivering_ = key;
    QCoreApplication::sendEvent(button, key);
    delivering_ = outer;
    if (key->isAccepted()) {
        return true;
    }
    QKeyEvent space = asSpace(*key);
    QCoreApplication::sendEvent(button, &space);
    if (space.isAccepted()) {
        pressed_ = button;
    }
    key->setAccepted(space.isAccepted());
    return true;
}

bool ButtonKeys::release(QQuickItem* button, QKeyEvent* key) {
    if (pressed_ == nullptr) {
        return false;
    }
    if (button != pressed_) {
        // The focus left the button it pressed, which let go of the press.
        if (!key->isAutoRepeat()) {
            pressed_ = nullptr;
        }
        return false;
    }
    if (!key->isAutoRepeat()) {
        pressed_ = nullptr;
        QKeyEvent space = asSpace(*key);
        QCoreApplication::sendEvent(button, &space);
    }
    key->accept();
    return true;
}

}  // namespace tandor
