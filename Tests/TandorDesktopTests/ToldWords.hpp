#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>

namespace tandor::testing {

// What a screen reader is told while it lives, from the events the bus
// bridge would pass on: the name of each item that takes the focus. A change
// of the focused item's words alone reaches the bridge without the words, and
// the screen reader says nothing, so it is not counted. Given another event,
// the names of the items it is about instead (ObjectShow: each item that comes
// into sight). Accessibility must be active (setAccessibilityActive). One at a
// time.
class ToldWords {
  public:
    explicit ToldWords(QAccessible::Event heard = QAccessible::Focus) : event_(heard) {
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
        if (words == nullptr || event->object() == nullptr || event->type() != words->event_) {
            return;
        }
        QAccessibleInterface* node = event->accessibleInterface();
        if (node != nullptr) {
            words->told_.append(node->text(QAccessible::Name));
        }
    }

    QAccessible::Event event_;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList told_;
};

}  // namespace tandor::testing
