import QtQuick
import QtQuick.Controls

// A menu as wide as its widest entry, so that no entry is cut short; never
// narrower than the style's menu.
Menu {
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
    // Opens below the item at its first item, as a menu opened by keys does.
    function openBelow(below) {
        popup(below, 0, below.height)
        focusFirstItem()
    }

    width: {
        let widest = implicitWidth
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry !== null) {
                widest = Math.max(widest, entry.implicitWidth + leftPadding + rightPadding)
            }
        }
        return Math.ceil(widest)
    }
}
