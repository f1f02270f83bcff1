#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQuickItem>

namespace tandor::ui {

// Where a focused control stands, for QML as the singleton FocusPlace. A
// popup's content lies in the window's layer of popups, yet belongs to the
// item that made the popup: a tip's close button is part of the screen the
// tip explains, and goes with it.
class FocusPlace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit FocusPlace(QObject* parent = nullptr);

    // Whether item is place or lies inside it, through the layer of popups
    // or through the item that made the popup showing it.
    Q_INVOKABLE bool isInside(QQuickItem* place, QQuickItem* item) const;

    // The popup (a menu, a dialog, a sheet, a tip) whose content holds item;
    // null outside every popup.
    static QObject* popupOf(const QQuickItem* item);
    // The item that made the popup, which it belongs to; null when none.
    static QQuickItem* ownerOf(const QObject* popup);
    // What isInside says, for C++.
    static bool holds(const QQuickItem* place, const QQuickItem* item);
};

}  // namespace tandor::ui
