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

    Accessible.role: Accessible.Client
    Accessible.name: text

    implicitWidth: message.implicitWidth
    implicitHeight: message.implicitHeight
    visible: text.length > 0

    Text {
        id: message
        width: notice.width
        text: notice.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.focusable: true
        onTextChanged: notice.keyFocus.announce(notice.screen, message)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 11
        color: Theme.secondaryText
    }
}
