import QtQuick
import QtQuick.Templates as T

// The keys of the whole window while a batch runs: the arrows decide,
// Backspace and Delete take back, Escape goes back to the decks and Space
// shows the preview. Space gives way to a focused control that it presses,
// so that it still reaches the tabs and the toolbar; Left and Right give way
// to the focused tab strip, which they move along.
Item {
    id: keys

    property SwipeFocus keyFocus: null
    // False while a popup of the stack holds the keys.
    property bool active: false

    signal decide(string decision)
    signal undo()
    signal leave()
    signal togglePreview()

    component KeyShortcut: Shortcut {
        property bool givesWay: false
        property bool givesWayToTabs: false
        autoRepeat: false
        context: Qt.WindowShortcut
        enabled: keys.active
                 && !(givesWay && keys.keyFocus.pressesWithKeys(keys.Window.activeFocusItem))
                 && !(givesWayToTabs && keys.Window.activeFocusItem instanceof T.TabButton)
        onActivated: keys.keyFocus.byKeys = true
    }
    KeyShortcut { sequences: ["Left"]; givesWayToTabs: true; onActivated: keys.decide("toss") }
    KeyShortcut { sequences: ["Right"]; givesWayToTabs: true; onActivated: keys.decide("keep") }
    KeyShortcut { sequences: ["Down"]; onActivated: keys.decide("later") }
    KeyShortcut { sequences: ["Up"]; onActivated: keys.decide("move") }
    KeyShortcut { sequences: ["Backspace", "Delete"]; onActivated: keys.undo() }
    KeyShortcut { sequences: ["Escape"]; onActivated: keys.leave() }
    KeyShortcut {
        sequences: ["Space"]
        givesWay: true
        onActivated: keys.togglePreview()
    }
}
