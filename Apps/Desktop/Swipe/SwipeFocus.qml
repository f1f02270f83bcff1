import QtQuick
import QtQuick.Templates as T
import Tandor.Shared

// Where the keyboard stands on the Swipe tab, shared by its three screens: a
// screen that comes on puts the focus on its first place to act from, and its
// own Space and Return give way to a focused control that presses with them.
QtObject {
    // The last thing done on the tab came from the keyboard, so the focus the
    // next screen takes shows.
    property bool byKeys: false
    // The deck last opened, whose tile takes the focus back.
    property int openedDeck: -1
    // A deck was opened just now: the screen it brings takes the focus from
    // wherever it was, since opening it is what the user did last.
    property bool opening: false
    // The screen that goes while the next one comes: focus in it is lost.
    property Item leaving: null
    // The tab itself is coming, with its first screen, until the tab's view
    // is complete: the window places the focus, as on every tab.
    property bool arriving: true

    // A button, a tab, a list to open or a text field.
    function pressesWithKeys(item) {
        return item instanceof T.AbstractButton || item instanceof T.ComboBox
               || item instanceof TextInput || item instanceof TextEdit
    }

    // A popup's content (a tip's close button) counts as inside the screen
    // that made the popup, and goes with it.
    function isInside(ancestor, item) {
        return FocusPlace.isInside(ancestor, item)
    }

    // The deck's own keys (the arrows, Delete) act while the focus is on the
    // screen (its card, its buttons, its tip) or on what takes no such key;
    // on a control elsewhere that does (a list, the tab strip, a field) they
    // are that control's.
    function screenTakesKeys(screen, item) {
        if (item === null || isInside(screen, item)) {
            return true
        }
        for (let step = item; step !== null; step = step.parent) {
            if (step instanceof ListView || step instanceof GridView || step instanceof T.TabButton
                    || step instanceof T.ComboBox || step instanceof TextInput
                    || step instanceof TextEdit) {
                return false
            }
        }
        return true
    }

    // A message that an action brings (an Undo refused, a move that failed)
    // takes the focus from wherever it was on the screen, so that a screen
    // reader reads it out; Tab goes on from there, and the keys still act.
    function announce(screen, message) {
        if (message.text.length > 0 && isInside(screen, message.Window.activeFocusItem)) {
            message.forceActiveFocus()
        }
    }

    // Focus for a screen just shown, unless the user stands on a control
    // elsewhere (a tab, the pile) and did not open a deck: the screen it
    // replaces takes its focus along, which would otherwise fall back to the
    // window's start.
    function settle(target) {
        const focused = target !== null ? target.Window.activeFocusItem : null
        if (target !== null
                && (opening || isInside(leaving, focused) || !pressesWithKeys(focused))) {
            target.forceActiveFocus(byKeys ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
        opening = false
    }
}
