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
    readonly property bool committing: scanModel !== null && scanModel.changes.committing
    // Opened from the Settings window, the dialog shows while that window is
    // still the active one, and a screen reader ignores a focus change in a
    // window that is not active; once the Settings window has gone and this
    // one is active, no focus change follows and it reads only the window's
    // name. So Later takes the focus once this window is active.
    property bool focusWaits: false
    // The window the dialog shows in, while it shows.
    readonly property Window shownIn: message.Window.window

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

    // Offers the restart for a language the window does not show yet; the
    // language it shows needs none, and an offer still open goes.
    function offer() {
        if (ShellSettings.restartNeeded)
            open()
        else
            close()
    }

    function focusLater() {
        if (!dialog.focusWaits || dialog.shownIn === null || !dialog.shownIn.active)
            return
        dialog.focusWaits = false
        later.forceActiveFocus(Qt.TabFocusReason)
    }
    onOpened: {
        focusWaits = true
        focusLater()
    }
    onClosed: focusWaits = false
    Connections {
        target: dialog.shownIn
        function onActiveChanged() {
            Qt.callLater(dialog.focusLater)
        }
    }

    Label {
        id: message
        objectName: "relaunchMessage"
        width: dialog.availableWidth
        // While the pile goes to the Trash, why Restart Now waits.
        text: Texts.tr("Tandor shows the new language after a restart.")
              + (dialog.committing ? " " + dialog.scanModel.changes.commitWait
                 : dialog.pileWillEmpty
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
            enabled: !dialog.committing
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: ShellSettings.relaunch()
}
