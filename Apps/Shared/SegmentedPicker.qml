import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion.impl
import Tandor.Shared

// A row of exclusive segments, one of them chosen, as a screen's mode switch.
// `model` holds the segments' text keys; a click on another segment sets
// `currentIndex` and emits `activated`.
Row {
    id: picker

    property var model: []
    property int currentIndex: 0

    signal activated(int index)

    spacing: 0

    Repeater {
        model: picker.model

        // Radio buttons drawn as buttons: Qt 6.4's accessibility reports a
        // control's own role, so the segments are radio buttons themselves.
        RadioButton {
            id: segment

            required property int index
            required property var modelData

            readonly property bool chosen: index === picker.currentIndex

            function choose() {
                if (!chosen) {
                    picker.currentIndex = index;
                    picker.activated(index);
                }
            }

            text: Texts.tr(modelData)
            checked: chosen
            autoExclusive: false
            focusPolicy: Qt.TabFocus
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
        }
    }
}
