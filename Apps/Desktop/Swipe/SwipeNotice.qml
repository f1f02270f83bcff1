import QtQuick
import Tandor.Shared

// A message that an action on the Swipe tab brings (an Undo refused, a move
// that failed), centred under what it is about. It takes the focus from
// wherever it was on its screen, so that a screen reader reads it out. The
// line bears the message as its name: a screen reader that reads the texts
// of the screen the focus comes back to from a popup takes the message for
// the line's label and reads it once, where the focus lands.
Item {
    id: notice

    property string text: ""
    property SwipeFocus keyFocus: null
    // The screen the line stands on, from which alone it takes the focus.
    property Item screen: null
    // What takes the focus back when the message goes while it has it, rather
    // than the screen around, which a screen reader reads without a name.
    property Item focusBack: null

    Accessible.role: Accessible.Client
    Accessible.name: text

    implicitWidth: message.implicitWidth
    implicitHeight: message.implicitHeight
    // Shown until the focus has left a message that goes.
    visible: text.length > 0 || message.activeFocus

    // Gives the focus to the message that came, or from the one that went.
    function tell() {
        if (message.text.length > 0)
            notice.keyFocus.announce(notice.screen, message)
        else if (message.activeFocus && notice.focusBack !== null)
            notice.focusBack.forceActiveFocus()
    }

    Text {
        id: message
        width: notice.width
        text: notice.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.focusable: true
        // Once the new words are the line's name too.
        onTextChanged: Qt.callLater(notice.tell)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 11
        color: Theme.secondaryText
    }
}
