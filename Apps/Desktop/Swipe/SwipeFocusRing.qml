import QtQuick
import Tandor.Shared

// The focus of a Swipe control, drawn round it clearly in either theme: the
// style's own is a one-pixel line. It shows when the control was reached by
// keys, or has the focus while the keyboard leads on the tab (a screen that
// came on, or decks dealt again, put it there).
Rectangle {
    objectName: "focusRing"

    property SwipeFocus keys: null
    property bool shown: parent.activeFocus
                         && (parent.visualFocus === true || (keys !== null && keys.byKeys))
    property real cornerRadius: 6

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.dark ? Qt.lighter(Theme.wine, 1.7) : Theme.wine
    visible: shown
}
