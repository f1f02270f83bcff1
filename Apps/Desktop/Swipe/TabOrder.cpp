/*
 * Gives QML a singleton whose placeBefore moves an item among its parent's children with
 * stackBefore, the order Tab follows.
 */
#include "Swipe/TabOrder.hpp"

#include <QQuickItem>

namespace tandor {

TabOrder::TabOrder(QObject* parent) : QObject(parent) {
}

void TabOrder::placeBefore(QQuickItem* item, QQuickItem* sibling) {
    if (item != nullptr && sibling != nullptr && item != sibling &&
        item->parentItem() == sibling->parentItem()) {
        item->stackBefore(sibling);
    }
}

}  // namespace tandor
