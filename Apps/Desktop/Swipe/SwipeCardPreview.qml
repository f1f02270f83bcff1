import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The top card's file, larger, with its name, size and type. Its card takes
// the focus as it opens, so that a screen reader reads the dialog's name and
// the card; Tab goes on to Close. The window's keys do not reach past a modal
// popup: the arrows decide here too, Delete and Backspace take back, and
// Space, Return and Enter close it.
Popup {
    id: preview

    property SwipeFocus keyFocus: null
    // The card shown: the stack's top card.
    property var card: null

    signal decide(string decision)
    signal undo()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 80 : 600, 980)
    modal: true
    focus: true
    padding: 16
    // Named for a screen reader on the item that draws the popup, where
    // Qt 6.4 reads it.
    Component.onCompleted: contentItem.parent.Accessible.name = Texts.tr("Preview")

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Keys.onPressed: event => {
            const decisions = {
                [Qt.Key_Left]: "toss", [Qt.Key_Right]: "keep",
                [Qt.Key_Down]: "later", [Qt.Key_Up]: "move"
            }
            if (event.isAutoRepeat) {
                return
            }
            event.accepted = true
            preview.keyFocus.byKeys = true
            if (decisions[event.key] !== undefined) {
                preview.decide(decisions[event.key])
            } else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
                preview.undo()
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                       || event.key === Qt.Key_Enter) {
                preview.close()
            } else {
                event.accepted = false
            }
        }
        SwipeCardView {
            objectName: "previewCard"
            Layout.fillWidth: true
            showsType: true
            value: preview.card || ({})
            activeFocusOnTab: true
            focus: true
        }
        Button {
            objectName: "closePreview"
            Layout.alignment: Qt.AlignRight
            text: Texts.tr("Close")
            focusPolicy: Qt.TabFocus
            palette.button: Theme.palette.button
            Accessible.onPressAction: clicked()
            onClicked: preview.close()
        }
    }
}
