import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The pre-scan welcome: the balloon,
// what Tandor does, and the one button that starts the first scan.
Item {
    id: emptyState

    property ScanModel scanModel: null

    // The welcome's one action holds the focus that nothing else holds, at
    // launch and after the onboarding, so that a screen reader starts there
    // and Return scans. A sheet open at launch keeps the keys.
    Component.onCompleted: Qt.callLater(() => {
        const focused = emptyState.Window.activeFocusItem
        if (focused === null || !(focused.activeFocusOnTab || isInAPopup(focused))) {
            scanHomeButton.forceActiveFocus(Qt.OtherFocusReason)
        }
    })

    function isInAPopup(item) {
        for (let above = item; above !== null; above = above.parent) {
            if (above === emptyState.Overlay.overlay)
                return true
        }
        return false
    }

    Glass {
        id: panel
        anchors.centerIn: parent
        cornerRadius: 24
        width: stack.width + 64
        height: stack.height + 56

        Column {
            id: stack
            x: 32
            y: 28
            width: 380
            spacing: 14

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 128

                BalloonImage {
                    id: balloon
                    // A slow bob in whole pixels, stepped by a timer rather than
                    // animated every frame: the window is drawn again only when
                    // the balloon has moved, about once a second, which a
                    // desktop drawing without a graphics card can afford.
                    property real phase: 0
                    width: 120
                    height: 120
                    y: Math.round(4 - 2 * Math.cos(phase))

                    Timer {
                        interval: 250
                        repeat: true
                        running: emptyState.visible && !ShellSettings.reduceMotion
                        onTriggered: balloon.phase = (balloon.phase + 2 * Math.PI * interval / 8000) % (2 * Math.PI)
                    }
                }
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                text: Texts.tr("See where the space in your home folder goes")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.primaryText
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                text: Texts.tr("Tandor measures every folder, then suggests what can go. Nothing moves until you confirm, and everything goes to the Trash first.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.secondaryText
                font.pixelSize: 13
            }
            ActionButton {
                id: scanHomeButton
                objectName: "scanHomeButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Texts.tr("Scan home folder")
                primary: true
                enabled: emptyState.scanModel !== null && !emptyState.scanModel.scanning
                onClicked: emptyState.scanModel.scanHome()
            }
        }
    }
}
