#include "TandorShared/KeyboardFocus.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "TandorShared/FocusChain.hpp"
#include "TandorShared/FocusPlace.hpp"
#include "TandorShared/ScrollIntoView.hpp"

namespace tandor::ui {

namespace {

using scroll_into_view::contentOf;
using scroll_into_view::innermostFlickable;

// Above the popups' layer, so that a control in a sheet shows its ring too.
constexpr double aboveEverything = 1e7;
// The ring stands this far out from the control, its line inside that.
constexpr double ringOffset = 3;
// A control scrolled into view keeps this much of its view around it, room
// for its ring.
constexpr double revealMargin = 6;
// The frames after a change of focus in which what came with it is laid
// out: a line that shows under the control, a list that makes its rows.
constexpr int framesToSettle = 2;

// A list that is one Tab stop, its rows reached with the arrows (the list
// hands focus to its current row).
bool isOneStopList(const QQuickItem* item) {
    return item->inherits("QQuickItemView") && item->activeFocusOnTab();
}

// The Tab stop that holds the focused item: the item itself, or the list
// that is one Tab stop around it; null when focus is on no control.
QQuickItem* stopHolding(QQuickItem* item) {
    if (focus_chain::isTabStop(item)) {
        return item;
    }
    for (QQuickItem* list = item; list != nullptr; list = list->parentItem()) {
        if (isOneStopList(list) && focus_chain::isTabStop(list)) {
            return list;
        }
    }
    return nullptr;
}

// What shows a Tab stop's focus: the control, or a list's current row.
QQuickItem* shownFocus(QQuickItem* stop) {
    auto* row = isOneStopList(stop) ? stop->property("currentItem").value<QQuickItem*>() : nullptr;
    return row != nullptr ? row : stop;
}

// The one that saw the application's latest input: a window that opens
// takes whether the keyboard is in use from it.
QPointer<KeyboardFocus>& latestInput() {
    static QPointer<KeyboardFocus> latest;
    return latest;
}

// Whether the control is still there to hold the focus: not gone, hidden or
// disabled. One that gave up its Tab stop is: Qt lets a control give it up
// only once the focus has left it, which then went where it was sent.
bool isStillShown(const QQuickItem* item) {
    return item != nullptr && item->window() != nullptr && item->isVisible() && item->isEnabled();
}

// The Tab stop drawn on top at the point of the scene among item and what
// it holds, or null. A child may lie outside its parent, as Qt's delivery of
// a click allows, so every shown item is looked into.
QQuickItem* topmostStopAt(QQuickItem* item, QPointF point) {
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if ((*child)->isVisible()) {
            if (QQuickItem* stop = topmostStopAt(*child, point)) {
                return stop;
            }
        }
    }
    return focus_chain::isTabStop(item) && item->contains(item->mapFromScene(point)) ? item
                                                                                     : nullptr;
}

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

}  // namespace

KeyboardFocus::KeyboardFocus(QQuickItem* parent) : QQuickItem(parent) {
    setVisible(false);
}

bool KeyboardFocus::focusFirstIn(QQuickItem* container) {
    QQuickItem* first = container == nullptr ? nullptr : focus_chain::edgeStop(container, true);
    if (first == nullptr) {
        return false;
    }
    first->forceActiveFocus(reason());
    return true;
}

void KeyboardFocus::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window != nullptr && data.window != window_) {
        // Not while the item is being reparented.
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWindow>(data.window)] {
                follow(qobject_cast<QQuickWindow*>(window.data()));
            },
            Qt::QueuedConnection);
    }
}

QQuickWindow* KeyboardFocus::quickWindow() const {
    return qobject_cast<QQuickWindow*>(window_.data());
}

void KeyboardFocus::follow(QQuickWindow* window) {
    if (window == window_ || window == nullptr) {
        return;
    }
    if (window_ != nullptr) {
        disconnect(window_, nullptr, this, nullptr);
    } else {
        // The input of every window: the keyboard used in one (a shortcut
        // that opens another, say) is in use in all.
        qApp->installEventFilter(this);
        if (const KeyboardFocus* latest = latestInput(); latest != nullptr) {
            keyboard_ = latest->keyboard_;
        }
    }
    window_ = window;
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocus::focusChanged);
    // Once a frame, only while frames are made: the focused control may move
    // (a list scrolled, a row opened) and its ring with it.
    connect(window, &QQuickWindow::afterAnimating, this, &KeyboardFocus::frame);
    setParentItem(window->contentItem());
    setZ(aboveEverything);
    focusChanged();
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == window_) {
                clicked_ = stopAt(static_cast<QMouseEvent*>(event)->scenePosition());
            }
            latestInput() = this;
            setKeyboard(false);
            break;
        case QEvent::TouchBegin:
            latestInput() = this;
            setKeyboard(false);
            break;
        // A shortcut's key reaches no window: the focused item is only asked
        // whether it takes the key itself.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isModifier(key->key())) {
                latestInput() = this;
                setKeyboard(true);
                clicked_ = nullptr;
            }
            if (watched != window_ || event->type() != QEvent::KeyPress) {
                break;
            }
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // Until the key has moved focus, by Qt's chain or this one.
                tabbing_ = true;
                QTimer::singleShot(0, this, [this] { tabbing_ = false; });
                return stepFocus(key->key() == Qt::Key_Tab &&
                                 !(key->modifiers() & Qt::ShiftModifier));
            }
            break;
        }
        default:
            break;
    }
    return false;
}

bool KeyboardFocus::stepFocus(bool forward) {
    QQuickItem* focused = quickWindow()->activeFocusItem();
    QQuickItem* from = stopHolding(focused);
    if (from == nullptr) {
        return false;
    }
    // Where the control, or what holds it, names the next one itself, it has
    // the say.
    for (const QQuickItem* item = focused; item != nullptr; item = item->parentItem()) {
        for (const QObject* attached : item->children()) {
            if (attached->inherits("QQuickKeyNavigationAttached") &&
                attached->property(forward ? "tab" : "backtab").value<QQuickItem*>() != nullptr) {
                return false;
            }
        }
    }
    QQuickItem* target = focus_chain::nextStop(from, forward);
    // From a row of a list that is one Tab stop, Qt's chain would lead back to
    // the list and so to the row: the step from the list is taken instead.
    if (target == nullptr || target == from ||
        (from == focused && target == from->nextItemInFocusChain(forward))) {
        return false;
    }
    // Shift+Tab from the first control inside a view's rows leads to the
    // view, which would hand the focus straight back to the control it holds:
    // the control lets it go first, and the view takes it as Tab entered it.
    if (target->isAncestorOf(focused)) {
        focused->setFocus(false);
    }
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void KeyboardFocus::focusChanged() {
    QQuickItem* item = quickWindow() == nullptr ? nullptr : quickWindow()->activeFocusItem();
    if (QObject* popup = FocusPlace::popupOf(item); popup != nullptr) {
        enterPopup(popup, item);
    } else {
        keepInModalPopup();
    }
    lastFocus_ = item;
    if (QQuickItem* stop = stopHolding(item); stop != nullptr && !fellBack(stop)) {
        remember(stop);
        // A click leaves the page where the user put it: only focus that keys
        // moved is scrolled into view. What came with the focus (the line
        // that says what a button did, rows made again) is laid out only in
        // the next frames, which may carry the control out of view again.
        if (keyboard_) {
            scroll_into_view::reveal(shownFocus(stop), revealMargin);
            revealFrames_ = framesToSettle;
            quickWindow()->update();
        }
    } else if (focusedHasFocus_) {
        focusedHasFocus_ = false;
        QQuickItem* focused = focused_;
        QQuickItem* area = area_;
        if (focused != nullptr && area != nullptr) {
            focusedRect_ = contentOf(area)->mapRectFromItem(focused, focused->boundingRect());
        }
        // Once the next frame has laid out what took the control away: a
        // row made again has no place before.
        if (QQuickWindow* window = quickWindow(); window != nullptr) {
            restorePending_ = true;
            window->update();
        }
    }
    placeRing();
}

bool KeyboardFocus::fellBack(const QQuickItem* stop) const {
    return !tabbing_ && stop != focused_ && area_ != nullptr &&
           (stop == area_ || stop->isAncestorOf(area_));
}

void KeyboardFocus::remember(QQuickItem* item) {
    focused_ = item;
    focusedHasFocus_ = true;
    focusedType_ = item->metaObject()->className();
    area_ = innermostFlickable(item);
    if (area_ != nullptr) {
        focusedRect_ = contentOf(area_)->mapRectFromItem(item, item->boundingRect());
    }
}

void KeyboardFocus::enterPopup(QObject* popup, QQuickItem* item) {
    const auto known =
        std::find_if(popups_.begin(), popups_.end(),
                     [popup](const OpenedPopup& each) { return each.popup == popup; });
    if (known != popups_.end()) {
        known->lastInside = item;
        return;
    }
    OpenedPopup opened{popup, {}, item};
    // A popup opened from another (a sheet from a menu entry) goes back to
    // that entry, else to what opened the other, which closes behind it.
    const QObject* from = FocusPlace::popupOf(lastFocus_);
    const auto around =
        std::find_if(popups_.cbegin(), popups_.cend(),
                     [from](const OpenedPopup& each) { return each.popup == from; });
    if (from != nullptr && from != popup && around != popups_.cend()) {
        if (QQuickItem* entry = stopHolding(lastFocus_); entry != nullptr) {
            opened.openers.append(entry);
        }
        opened.openers.append(around->openers);
    } else {
        // The control a click pressed, or a menu or tip is attached to,
        // opened it: a click may leave the focus elsewhere.
        if (isStillShown(clicked_)) {
            opened.openers.append(clicked_);
        }
        if (auto* attached = popup->property("parent").value<QQuickItem*>();
            attached != nullptr && attached->activeFocusOnTab()) {
            opened.openers.append(attached);
        }
        if (QQuickItem* opener = focused_;
            opener != nullptr && FocusPlace::popupOf(opener) != popup) {
            opened.openers.append(opener);
        }
    }
    popups_.append(opened);
    connect(popup, SIGNAL(aboutToHide()), this, SLOT(popupClosing()));
    connect(popup, &QObject::destroyed, this, [this] {
        popups_.removeIf([](const OpenedPopup& each) { return each.popup == nullptr; });
    });
}

void KeyboardFocus::popupClosing() {
    QObject* popup = sender();
    const auto known =
        std::find_if(popups_.begin(), popups_.end(),
                     [popup](const OpenedPopup& each) { return each.popup == popup; });
    if (known == popups_.end()) {
        return;
    }
    const QList<QPointer<QQuickItem>> openers = known->openers;
    popups_.erase(known);
    disconnect(popup, nullptr, this, nullptr);
    QQuickItem* now = quickWindow() == nullptr ? nullptr : quickWindow()->activeFocusItem();
    const QObject* holding = FocusPlace::popupOf(now);
    // Focus the application sent elsewhere stays there, and so does focus
    // in another popup.
    if (holding != popup && (holding != nullptr || stopHolding(now) != nullptr)) {
        return;
    }
    for (const QPointer<QQuickItem>& opener : openers) {
        if (isStillShown(opener)) {
            opener->forceActiveFocus(reason());
            return;
        }
    }
}

void KeyboardFocus::keepInModalPopup() {
    for (const OpenedPopup& each : std::as_const(popups_)) {
        if (each.popup == nullptr || !each.popup->property("modal").toBool() ||
            !each.popup->property("opened").toBool() || !isStillShown(each.lastInside)) {
            continue;
        }
        // Once the change that moved the focus has ended: a popup that is
        // beginning to close lets the focus go.
        QMetaObject::invokeMethod(
            this,
            [this, popup = each.popup] {
                QQuickWindow* window = quickWindow();
                if (popup == nullptr || window == nullptr ||
                    FocusPlace::popupOf(window->activeFocusItem()) != nullptr ||
                    !popup->property("opened").toBool()) {
                    return;
                }
                for (const OpenedPopup& held : std::as_const(popups_)) {
                    if (held.popup == popup && isStillShown(held.lastInside)) {
                        held.lastInside->forceActiveFocus(reason());
                    }
                }
            },
            Qt::QueuedConnection);
        return;
    }
}

QQuickItem* KeyboardFocus::stopAt(QPointF point) const {
    QQuickWindow* window = quickWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // From the top of the window, the popups' layer too.
    QQuickItem* top = window->contentItem();
    while (top->parentItem() != nullptr) {
        top = top->parentItem();
    }
    return topmostStopAt(top, point);
}

void KeyboardFocus::restoreLostFocus() {
    QQuickItem* area = area_;
    if (quickWindow() == nullptr || area == nullptr || isStillShown(focused_)) {
        return;
    }
    // Focus the user or the application moved on stays where it went.
    if (const QQuickItem* now = stopHolding(quickWindow()->activeFocusItem());
        now != nullptr && now != area && !now->isAncestorOf(area)) {
        return;
    }
    if (area->inherits("QQuickItemView")) {
        QMetaObject::invokeMethod(area, "forceLayout");
    }
    const QQuickItem* content = contentOf(area);
    // The same kind of control in the same column: the first at or below
    // where the lost one was, else the last above; else the nearest control.
    QQuickItem* below = nullptr;
    QQuickItem* above = nullptr;
    QQuickItem* nearest = nullptr;
    double belowTop = std::numeric_limits<double>::max();
    double aboveTop = std::numeric_limits<double>::lowest();
    double nearestDistance = std::numeric_limits<double>::max();
    for (QQuickItem* stop : focus_chain::tabStops(area)) {
        const QRectF place = content->mapRectFromItem(stop, stop->boundingRect());
        if (const double distance = std::abs(place.center().y() - focusedRect_.center().y());
            distance < nearestDistance) {
            nearest = stop;
            nearestDistance = distance;
        }
        if (focusedType_ != stop->metaObject()->className() ||
            place.right() < focusedRect_.left() || place.left() > focusedRect_.right()) {
            continue;
        }
        if (place.top() >= focusedRect_.top() - 1) {
            if (place.top() < belowTop) {
                below = stop;
                belowTop = place.top();
            }
        } else if (place.top() > aboveTop) {
            above = stop;
            aboveTop = place.top();
        }
    }
    QQuickItem* target = below != nullptr ? below : above != nullptr ? above : nearest;
    if (target != nullptr) {
        target->forceActiveFocus(reason());
    }
}

void KeyboardFocus::frame() {
    QQuickWindow* window = quickWindow();
    if (window == nullptr) {
        return;
    }
    // Called once the frame's layouts are done.
    if (restorePending_) {
        restorePending_ = false;
        restoreLostFocus();
    }
    if (revealFrames_ > 0) {
        --revealFrames_;
        if (QQuickItem* stop = stopHolding(window->activeFocusItem());
            keyboard_ && stop != nullptr && stop == focused_) {
            scroll_into_view::reveal(shownFocus(stop), revealMargin);
            window->update();
        } else {
            revealFrames_ = 0;
        }
    }
    placeRing();
}

void KeyboardFocus::setKeyboard(bool keyboard) {
    if (keyboard != keyboard_) {
        keyboard_ = keyboard;
        placeRing();
    }
}

Qt::FocusReason KeyboardFocus::reason() const {
    return keyboard_ ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

void KeyboardFocus::placeRing() {
    QQuickItem* item = quickWindow() == nullptr ? nullptr : quickWindow()->activeFocusItem();
    QQuickItem* stop = stopHolding(item);
    if (!keyboard_ || stop == nullptr) {
        setVisible(false);
        return;
    }
    item = shownFocus(stop);
    const QRectF control = item->mapRectToScene(item->boundingRect());
    const QRectF drawn = control.adjusted(-ringOffset, -ringOffset, ringOffset, ringOffset);
    // A control scrolled partly out of its view has its ring cut where the
    // view cuts the control.
    QRectF shown = drawn;
    bool cut = false;
    for (const QQuickItem* parent = item->parentItem(); parent != nullptr;
         parent = parent->parentItem()) {
        if (!parent->clip()) {
            continue;
        }
        const QRectF bounds = parent->mapRectToScene(parent->clipRect());
        if (!bounds.contains(control)) {
            shown = shown.intersected(bounds);
            cut = true;
        }
    }
    if (shown.isEmpty()) {
        setVisible(false);
        return;
    }
    setPosition(shown.topLeft());
    setSize(shown.size());
    setClip(cut);
    const auto* background = item->property("background").value<QObject*>();
    const double radius = background == nullptr ? 0 : background->property("radius").toDouble();
    const QRectF ring = drawn.translated(-shown.topLeft());
    const double ringRadius = radius + ringOffset;
    if (ring != ring_ || ringRadius != ringRadius_) {
        ring_ = ring;
        ringRadius_ = ringRadius;
        emit ringChanged();
    }
    setVisible(true);
}

}  // namespace tandor::ui
