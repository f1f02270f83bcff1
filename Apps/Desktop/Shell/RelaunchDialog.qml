import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// Offers to restart Tandor so that a new language choice takes effect. The
// pile lives only in memory: the dialog says so when the restart would empty it.
Dialog {
    id: dialog

    property ScanModel scanModel: null
    readonly property bool pileWillEmpty: scanModel !== null && scanModel.pile.count > 0

    objectName: "relaunchDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    title: Texts.tr("Restart Tandor?")
    focus: true
    // Escape keeps the language for later through the close policy; Return
    // and Space press the focused button, which is Later as the dialog opens:
    // a restart empties the pile and the scan.
    closePolicy: Popup.CloseOnEscape
    // Fixed, so that a message long enough to wrap does not feed its width back.
    contentWidth: 300

    // Named and described on the item that draws the dialog, where Qt 6.4
    // reads them, so that a screen reader reads both as the dialog opens.
    Component.onCompleted: {
        contentItem.parent.Accessible.name = Qt.binding(() => dialog.title)
        contentItem.parent.Accessible.description = Qt.binding(() => message.text)
    }
    onOpened: later.forceActiveFocus(Qt.TabFocusReason)

    Label {
        id: message
        objectName: "relaunchMessage"
        width: dialog.availableWidth
        text: Texts.tr("Tandor shows the new language after a restart.")
              + (dialog.pileWillEmpty
                 ? " " + Texts.tr("Restarting empties the pile; nothing on it is moved to the Trash.")
                 : "")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        ActionButton {
            id: later
            objectName: "relaunchLater"
            text: Texts.tr("Later")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        ActionButton {
            objectName: "relaunchNow"
            text: Texts.tr("Restart Now")
            primary: true
            // Not while the pile's items go to the Trash: the restart would
            // cut the commit short.
            enabled: dialog.scanModel === null || !dialog.scanModel.changes.committing
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: ShellSettings.relaunch()
}
