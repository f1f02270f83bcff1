import QtQuick

// A line that says what an action just did. Each message takes the focus, so
// that a screen reader reads it out, and is a stop for Tab while it shows.
// Two texts take turns: a screen reader stays silent when only the words of
// the text that has the focus change.
FocusScope {
    id: line

    property color color: Theme.secondaryText
    property int pixelSize: 11
    property int horizontalAlignment: Text.AlignHCenter
    // A line kept to one row elides what does not fit; a screen reader still
    // reads the whole message.
    property int wrapMode: Text.Wrap
    property int elide: Text.ElideNone
    // The message shown: one of the two texts holds it, the other is empty.
    readonly property string text: first.text + second.text

    // The line bears its message as its name: a screen reader that reads
    // the texts of a screen area the focus enters from a popup takes the
    // message for the line's label and reads it once, where the focus lands.
    Accessible.role: Accessible.Client
    Accessible.name: text

    implicitWidth: Math.max(first.implicitWidth, second.implicitWidth)
    implicitHeight: text.length > 0 ? Math.max(first.implicitHeight, second.implicitHeight) : 0
    visible: text.length > 0

    // Shows the message and gives it the focus; an empty one clears the line.
    function say(message) {
        const next = first.text.length > 0 ? second : first
        const previous = next === first ? second : first
        next.text = message
        if (message.length > 0) {
            next.forceActiveFocus()
        }
        previous.text = ""
    }

    // Shows the message on a line that has not the focus, leaving the focus
    // where it is: a screen reader reads it once the focus comes to the line.
    function show(message) {
        first.text = message
        second.text = ""
    }

    component Message: Text {
        width: line.width
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: line.wrapMode
        elide: line.elide
        horizontalAlignment: line.horizontalAlignment
        font.pixelSize: line.pixelSize
        color: line.color
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.focusable: true
    }
    Message {
        id: first
    }
    Message {
        id: second
    }
}
