import QtQuick
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The Smart tab: a picker of two panes over the chosen one. Only that pane
// exists; choosing the other builds it anew, so the automations refresh
// their proposals each time they are shown. The tab opens on Automations.
ColumnLayout {
    id: view

    property ScanModel scanModel: null
    // "Automations" or "Apps", the panes' names and their segments' keys.
    readonly property var panes: [
        "Automations", // text key
        "Apps" // text key
    ]
    property string pane: "Automations"

    spacing: 0

    SegmentedPicker {
        objectName: "smartPanePicker"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 4
        model: view.panes
        // The pane chosen says what it holds, when it can.
        onActivated: index => {
            view.pane = view.panes[index]
            Qt.callLater(() => {
                const shown = paneLoader.item
                if (shown !== null && shown.enter !== undefined)
                    shown.enter()
            })
        }
        Accessible.name: Texts.tr("Section")
    }

    Loader {
        id: paneLoader
        objectName: "smartPane"
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: {
            switch (view.pane) {
            case "Automations": return automations
            case "Apps": return apps
            }
            return null
        }
    }

    Component {
        id: automations
        AutomationsView {
            objectName: "automationsView"
            scanModel: view.scanModel
        }
    }

    Component {
        id: apps
        UninstallView {
            objectName: "uninstallView"
            scanModel: view.scanModel
        }
    }
}
