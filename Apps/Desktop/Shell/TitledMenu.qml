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

    Component.onCompleted: {
        contentItem.parent.Accessible.name = Qt.binding(() => title)
        contentItem.Accessible.role = Accessible.List
        contentItem.Accessible.name = Qt.binding(() => title)
    }
}
