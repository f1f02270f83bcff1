import QtQuick
import QtQuick.Controls

// A menu as wide as its widest entry, so that no entry is cut short; never
// narrower than the style's menu.
Menu {
    id: menu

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
