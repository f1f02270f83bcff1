import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion.impl
import Tandor.Shared

// A row of exclusive segments, one of them chosen, as a screen's mode switch.
// `model` holds the segments' text keys; a click on another segment sets
// `currentIndex` and emits `activated`. One Tab stop, the chosen segment:
// the left and right arrows choose the one beside it, as in a radio group.
Row {
    id: picker

    property var model: []
    property int currentIndex: 0

    signal activated(int index)

    // Chooses the segment `by` places along, when there is one.
    function step(by) {
        const next = segments.itemAt(currentIndex + by)
        if (next !== null)
            next.choose()
    }

    spacing: 0

    Repeater {
        id: segments
        model: picker.model

        // Radio buttons drawn as buttons: Qt 6.4's accessibility reports a
        // control's own role, so the segments are radio buttons themselves.
        RadioButton {
            id: segment

            required property int index
            required property var modelData

            readonly property bool chosen: index === picker.currentIndex

            // Focus on a segment goes to the one chosen, the only one that
            // keeps a Tab stop: the segment that had it cannot give up its
            // stop while it holds the focus.
            function choose() {
                if (chosen)
                    return
                const focused = segment.Window.activeFocusItem
                if (focused !== null && focused.parent === picker)
                    segment.forceActiveFocus(Qt.TabFocusReason)
                picker.currentIndex = index
                picker.activated(index)
            }

            text: Texts.tr(modelData)
            checked: chosen
            autoExclusive: false
            focusPolicy: chosen ? Qt.TabFocus : Qt.NoFocus
            padding: 4
            palette.button: chosen ? Theme.wine : Theme.palette.button
            palette.buttonText: chosen ? "white" : Theme.palette.buttonText

            indicator: null
            contentItem: Text {
                text: segment.text
                font: segment.font
                color: segment.palette.buttonText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: ButtonPanel {
                implicitWidth: 80
                implicitHeight: 24
                control: segment
                highlighted: false
            }

            onClicked: choose()
            Accessible.onPressAction: choose()
            Keys.onLeftPressed: picker.step(-1)
            Keys.onRightPressed: picker.step(1)
        }
    }
}
