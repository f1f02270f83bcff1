import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The Automations pane: the last message, the automations that are on with
// "Run now", and the proposed ones, each previewed before it can be turned
// on. The proposals are refreshed each time the pane is built and whenever
// the scan's suggestions change.
Item {
    id: view

    property ScanModel scanModel: null
    readonly property bool hasTree: scanModel !== null && scanModel.hasRoot
    // "Run now" was pressed and its message has not come yet.
    property bool awaitingRun: false

    // Every action rebuilds the cards and rows, its button with them: focus
    // goes to what the action made, or to its message, which a screen reader
    // then reads; Tab goes on from there.
    function focusMessage() {
        if (message.visible) {
            message.forceActiveFocus()
        }
    }

    function preview(index) {
        SmartModel.preview(index, view.scanModel)
        const card = proposals.itemAt(index)
        if (card) {
            card.focusTurnOn()
        }
    }

    function turnOn(index) {
        SmartModel.enable(index)
        focusMessage()
    }

    function turnOff(index) {
        SmartModel.disable(index)
        const row = enabledRows.itemAt(Math.min(index, enabledRows.count - 1))
        if (row) {
            row.focusTurnOff()
        } else {
            noneOn.forceActiveFocus()
        }
    }

    Component.onCompleted: SmartModel.refresh(view.scanModel)

    Connections {
        target: view.scanModel
        function onSuggestionsChanged() { SmartModel.refresh(view.scanModel) }
    }
    Connections {
        target: SmartModel
        enabled: view.awaitingRun
        function onChanged() {
            if (!SmartModel.running) {
                view.awaitingRun = false
                view.focusMessage()
            }
        }
    }

    component SectionHeader: Text {
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.secondaryText
        Accessible.name: text
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth - 24
            x: 12
            spacing: 10

            Text {
                id: message
                objectName: "smartMessage"
                visible: SmartModel.message.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: SmartModel.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                activeFocusOnTab: true
                Accessible.focusable: true
            }

            SectionHeader {
                Layout.topMargin: 6
                text: Texts.tr("On")
            }
            Glass {
                Layout.fillWidth: true
                cornerRadius: 12
                implicitHeight: onColumn.implicitHeight + 24

                ColumnLayout {
                    id: onColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10

                    Text {
                        id: noneOn
                        objectName: "noAutomationOn"
                        visible: SmartModel.enabledRows.length === 0
                        text: Texts.tr("No automation is on yet.")
                        color: Theme.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        activeFocusOnTab: true
                        Accessible.focusable: true
                    }
                    Repeater {
                        id: enabledRows
                        model: SmartModel.enabledRows
                        delegate: EnabledAutomationRow {
                            objectName: "enabledAutomationRow"
                            Layout.fillWidth: true
                            onTurnOffRequested: view.turnOff(index)
                        }
                    }
                    ActionButton {
                        objectName: "runNowButton"
                        visible: SmartModel.enabledRows.length > 0 && view.hasTree
                        text: Texts.tr("Run now")
                        enabled: !SmartModel.running
                        onClicked: {
                            view.awaitingRun = true
                            SmartModel.runNow(view.scanModel)
                        }
                    }
                }
            }

            SectionHeader {
                text: Texts.tr("Suggested")
            }
            Glass {
                Layout.fillWidth: true
                cornerRadius: 12
                implicitHeight: suggestedColumn.implicitHeight + 24

                ColumnLayout {
                    id: suggestedColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 14

                    Text {
                        visible: SmartModel.proposalRows.length === 0
                        text: Texts.tr("Nothing yet. Tandor learns from your cleanups.")
                        color: Theme.secondaryText
                        Accessible.name: text
                    }
                    Repeater {
                        id: proposals
                        model: SmartModel.proposalRows
                        delegate: ProposalCard {
                            objectName: "proposalCard"
                            Layout.fillWidth: true
                            scanModel: view.scanModel
                            onPreviewRequested: view.preview(index)
                            onTurnOnRequested: view.turnOn(index)
                        }
                    }
                }
            }
            InfoLine {
                Layout.bottomMargin: 12
                text: "Only fills the pile" // text key
                detail: "Automations only fill the pile. Nothing moves until you confirm it, and everything goes to the Trash." // text key
                font.pixelSize: 11
                color: Theme.secondaryText
            }
        }
    }
}
