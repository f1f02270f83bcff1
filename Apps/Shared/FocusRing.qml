import QtQuick
import Tandor.Shared

// The window's keyboard focus ring: 2 px in the focus colour around the
// focused control, only after the keyboard was used. One per window; the
// item itself follows the focus (see KeyboardFocus).
KeyboardFocus {
    id: focus

    Rectangle {
        x: focus.ring.x
        y: focus.ring.y
        width: focus.ring.width
        height: focus.ring.height
        radius: focus.ringRadius
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
    }
}
