#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class QQuickWindow;
class QWindow;

namespace tandor::ui {

// Where a window's keyboard focus is, for someone working by keys: the item
// places itself over the focused control (above the popups too) while the
// keyboard was the last thing used, for a ring to be drawn in it; it scrolls
// every view or page that holds the focused control until the control shows;
// it takes Tab through list and grid views in model order (see FocusChain);
// a list that is one Tab stop, its rows reached with the arrows, has its
// current row ringed;
// and when the focused control goes away or is disabled under the user (a row
// taken off, a button done with), it gives focus to the same kind of control
// on the next row, or the previous one past the last, instead of dropping it
// to the window's start. A popup (a sheet, a dialog, a menu, a tip) that
// closes with the focus gives it back to the control that had it before the
// popup took it, and while a modal popup is open, focus sent to the window
// beneath it goes back into the popup. One per window; the keyboard's use is
// shared by them all, so that a window opened by keys shows its focus at
// once.
class KeyboardFocus : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The ring's rectangle in this item, and the radius of its corners.
    Q_PROPERTY(QRectF ring READ ring NOTIFY ringChanged)
    Q_PROPERTY(double ringRadius READ ringRadius NOTIFY ringChanged)

  public:
    explicit KeyboardFocus(QQuickItem* parent = nullptr);

    QRectF ring() const { return ring_; }
    double ringRadius() const { return ringRadius_; }

    // Gives focus to the first control Tab reaches inside container, its
    // ring shown when the keyboard was the last thing used. False when the
    // container holds none.
    Q_INVOKABLE bool focusFirstIn(QQuickItem* container);

  signals:
    void ringChanged();

  private slots:
    // As a popup begins to close: the focus it held, or that Qt dropped from
    // it, goes back to its opener.
    void popupClosing();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(QQuickWindow* window);
    void focusChanged();
    // Each frame: the ring follows its control, and a control the keys just
    // focused is scrolled into view again once what moved it has settled.
    void frame();
    // Whether focus came to stop only because the control that had it went
    // away or was disabled: the view around it takes focus back then, not
    // by Tab.
    bool fellBack(const QQuickItem* stop) const;
    void remember(QQuickItem* item);
    // The focus went into popup, to item: the control it came from is noted
    // as the popup's opener the first time.
    void enterPopup(QObject* popup, QQuickItem* item);
    // Focus that came outside every popup while a modal one is open goes
    // back into that popup.
    void keepInModalPopup();
    // The control that takes the focus by Tab under the point of the window.
    QQuickItem* stopAt(QPointF point) const;
    void restoreLostFocus();
    bool stepFocus(bool forward);
    void setKeyboard(bool keyboard);
    void placeRing();
    Qt::FocusReason reason() const;

    // Null while the window is being destroyed.
    QQuickWindow* quickWindow() const;

    QPointer<QWindow> window_;
    // The last control that had focus and whether it still had it at the
    // last change, the scrolling area around it, its place in that area's
    // content and its type.
    QPointer<QQuickItem> focused_;
    bool focusedHasFocus_ = false;
    QPointer<QQuickItem> area_;
    QRectF focusedRect_;
    QByteArray focusedType_;
    bool keyboard_ = false;
    bool tabbing_ = false;
    // Whether the next frame gives focus back after the control lost it.
    bool restorePending_ = false;
    // Frames left in which the focused control is scrolled into view again.
    int revealFrames_ = 0;
    QRectF ring_;
    double ringRadius_ = 0;
    // Each popup the focus is in or went through while it shows: the
    // controls to give the focus back to as it closes, the first still
    // shown taking it (the opener's own opener when a menu that opened the
    // popup has gone), and the last control inside it that had the focus.
    struct OpenedPopup {
        QPointer<QObject> popup;
        QList<QPointer<QQuickItem>> openers;
        QPointer<QQuickItem> lastInside;
    };
    QList<OpenedPopup> popups_;
    // The item that had the focus before the latest change.
    QPointer<QQuickItem> lastFocus_;
    // The control the latest click pressed: a button that takes no focus
    // from a click still opened what the click opened.
    QPointer<QQuickItem> clicked_;
};

}  // namespace tandor::ui
