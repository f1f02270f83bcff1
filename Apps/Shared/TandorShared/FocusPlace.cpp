/*
 * Decides whether an item lies inside a place, following popups back to what made them. holds
 * climbs the item's parents; failing that, popupOf finds the popup drawing the item and ownerOf
 * climbs its QObject parents to the first item, and holds starts again there, so nested popups
 * chain back to the page.
 */
#include "TandorShared/FocusPlace.hpp"

#include <QQuickItem>

namespace tandor::ui {

FocusPlace::FocusPlace(QObject* parent) : QObject(parent) {
}

bool FocusPlace::isInside(QQuickItem* place, QQuickItem* item) const {
    return holds(place, item);
}

QObject* FocusPlace::popupOf(const QQuickItem* item) {
    for (const QQuickItem* level = item; level != nullptr; level = level->parentItem()) {
        // The item that draws a popup is the popup's child.
        if (QObject* owner = level->parent(); level->inherits("QQuickPopupItem") &&
                                              owner != nullptr && owner->inherits("QQuickPopup")) {
            return owner;
        }
    }
    return nullptr;
}

QQuickItem* FocusPlace::ownerOf(const QObject* popup) {
    for (QObject* owner = popup == nullptr ? nullptr : popup->parent(); owner != nullptr;
         owner = owner->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(owner)) {
            return item;
        }
    }
    return nullptr;
}

bool FocusPlace::holds(const QQuickItem* place, const QQuickItem* item) {
    // A null place holds nothing, which also ends the climb through popups.
    if (place == nullptr) {
        return false;
    }
    for (const QQuickItem* level = item; level != nullptr; level = level->parentItem()) {
        if (level == place) {
            return true;
        }
    }
    // Outside every popup popupOf gives null, so ownerOf gives null and the answer is false.
    const QQuickItem* owner = ownerOf(popupOf(item));
    return owner != nullptr && holds(place, owner);
}

}  // namespace tandor::ui
