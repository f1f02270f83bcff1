import QtQuick
import QtQuick.Controls
import Tandor.Shared

// A menu that a screen reader names by its title as the focus enters it.
// A screen reader reads no popup menu around the focused item, nor a panel
// that holds menu items, but it reads a named list: the items sit in a list
// named by the title. Qt 6.4 reads the popup's own name from the item that
// draws it, not from the menu. As wide as its widest entry.
FittingMenu {
    id: menu

    // Makes the first item that can be chosen current, as a menu opened by
    // keys does: a screen reader reads the menu and that item as it opens,
    // where it said nothing until an arrow key.
    function focusFirstItem() {
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry !== null && entry.enabled && entry.visible && entry.text !== undefined) {
                currentIndex = index
                return
            }
        }
    }

    Component.onCompleted: {
        contentItem.parent.Accessible.name = Qt.binding(() => title)
        contentItem.Accessible.role = Accessible.List
        contentItem.Accessible.name = Qt.binding(() => title)
    }
}
