#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QKeyEvent;
class QQuickItem;

namespace tandor {

// Threads: main thread only.
//
// Return and Enter (the keypad's too) press the focused button as Space
// does, as buttons on this desktop answer them: pressed, released, clicked
// once, whatever the key's autorepeat. A button whose own handler takes the
// key keeps it, and a focused button is not passed over for a shortcut of
// the same key. A check box, a radio button or a switch is a choice, not a
// button: Return stays the default action of the sheet that holds it. A row
// of a list that is one Tab stop leaves its keys to the list.
class ButtonKeys : public QObject {
    Q_OBJECT

  public:
    // Filters the keys of every window of the application, once however
    // often it is called.
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit ButtonKeys(QObject* parent) : QObject(parent) {}

    bool press(QQuickItem* button, QKeyEvent* key);
    bool release(QQuickItem* button, QKeyEvent* key);

    // The button that Return or Enter holds pressed, until the key is
    // released.
    QPointer<QQuickItem> pressed_;
    // The event handed to the button itself, which the filter lets pass.
    const QEvent* delivering_ = nullptr;
};

}  // namespace tandor
