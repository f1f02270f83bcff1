import QtQuick
import QtQuick.Templates as T

// Return and Enter press the default action of a sheet, a dialog or a page
// only while the focus is inside `scope` on no button: a focused button takes
// them itself and presses only itself. In a text field, on a choice (a radio
// button, a box to tick) or on a text they press the default.
Shortcut {
    id: key

    required property Item scope
    // Whether the default can be pressed now.
    property bool available: true

    readonly property Item focused: scope !== null ? scope.Window.activeFocusItem : null

    function isInside(item) {
        for (let step = item; step !== null; step = step.parent) {
            if (step === scope) {
                return true
            }
        }
        return false
    }

    function pressesItself(item) {
        return (item instanceof T.AbstractButton && !item.checkable) || item instanceof T.ComboBox
    }

    sequences: ["Return", "Enter"]
    autoRepeat: false
    enabled: available && scope !== null && scope.visible && isInside(focused)
             && !pressesItself(focused)
}
