import QtQuick

// The keys of the whole window while a batch runs: the arrows decide,
// Backspace and Delete take back, Escape goes back to the decks and Space
// shows the preview. Space gives way to a focused control that it presses,
// so that it still reaches the tabs and the toolbar; the arrows, Backspace
// and Delete give way to a focused control outside the deck (the tab strip,
// the pile's list), which they move along or act on.
Item {
    id: keys

    property SwipeFocus keyFocus: null
    // The deck, whose focus the arrows, Backspace and Delete need.
    property Item deck: null
    // False while a popup of the stack holds the keys.
    property bool active: false

    signal decide(string decision)
    signal undo()
    signal leave()
    signal togglePreview()

    component KeyShortcut: Shortcut {
        property bool givesWay: false
        property bool needsDeck: false
        autoRepeat: false
        context: Qt.WindowShortcut
        enabled: keys.active
                 && !(givesWay && keys.keyFocus.pressesWithKeys(keys.Window.activeFocusItem))
                 && !(needsDeck && !keys.keyFocus.screenTakesKeys(keys.deck, keys.Window.activeFocusItem))
        onActivated: keys.keyFocus.byKeys = true
    }
    KeyShortcut { sequences: ["Left"]; needsDeck: true; onActivated: keys.decide("toss") }
    KeyShortcut { sequences: ["Right"]; needsDeck: true; onActivated: keys.decide("keep") }
    KeyShortcut { sequences: ["Down"]; needsDeck: true; onActivated: keys.decide("later") }
    KeyShortcut { sequences: ["Up"]; needsDeck: true; onActivated: keys.decide("move") }
    KeyShortcut { sequences: ["Backspace", "Delete"]; needsDeck: true; onActivated: keys.undo() }
    KeyShortcut { sequences: ["Escape"]; onActivated: keys.leave() }
    KeyShortcut {
        sequences: ["Space"]
        givesWay: true
        onActivated: keys.togglePreview()
    }
}
