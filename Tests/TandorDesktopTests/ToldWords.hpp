#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

namespace tandor::testing {

// What a screen reader is told while it lives, from the events the bus
// bridge would pass on: the name of each item that takes the focus, and the
// new name of the focused item when only its words change. Accessibility
// must be active (setAccessibilityActive). One at a time.
class ToldWords {
  public:
    explicit ToldWords(QQuickWindow* window) : window_(window) {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&ToldWords::heard);
    }
    ~ToldWords() {
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    ToldWords(const ToldWords&) = delete;
    ToldWords& operator=(const ToldWords&) = delete;

    // What was told since the last call, one line each, and forgets it.
    QStringList take() {
        QStringList told = told_;
        told_.clear();
        return told;
    }

  private:
    static ToldWords*& current() {
        static ToldWords* words = nullptr;
        return words;
    }

    static void heard(QAccessibleEvent* event) {
        ToldWords* words = current();
        if (words == nullptr || event->object() == nullptr) {
            return;
        }
        const bool focus = event->type() == QAccessible::Focus;
        if (!focus && event->type() != QAccessible::NameChanged) {
            return;
        }
        // A name change is read only on the item that has the focus.
        auto* item = qobject_cast<QQuickItem*>(event->object());
        if (!focus && (item == nullptr || item != words->window_->activeFocusItem())) {
            return;
        }
        QAccessibleInterface* node = event->accessibleInterface();
        if (node != nullptr) {
            words->told_.append(node->text(QAccessible::Name));
        }
    }

    QQuickWindow* window_;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList told_;
};

}  // namespace tandor::testing
