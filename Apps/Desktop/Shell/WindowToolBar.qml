import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The main window's toolbar: the line that says a cut-short cleanup is being
// finished and Measure Again on System Data at its start, then the assistant,
// help and language, and Scan at its end. Measure Again comes and goes with
// its screen at the start, where it moves none of the others.
RowLayout {
    id: toolBar

    property ScanModel scanModel: null
    // What the System Data screen measured, while that screen shows: Measure
    // Again measures anew.
    property SystemDataModel systemData: null
    property bool canScan: false
    property RelaunchDialog relaunchDialog: null

    signal assistantRequested()

    // Gives the focus back to the assistant's button, as a desktop dialog
    // gives it back to what opened it.
    function focusAssistantButton() {
        assistantButton.forceActiveFocus(Qt.PopupFocusReason)
    }

    spacing: 6

    component SymbolToolButton: ToolButton {
        id: toolButton
        property string symbol
        Accessible.onPressAction: clicked()
        contentItem: SymbolLabel {
            symbol: toolButton.symbol
            text: toolButton.text
            color: toolButton.enabled ? Theme.primaryText : Theme.secondaryText
        }
    }

    // Until the start-up recovery of a cleanup cut short ends, the pile's
    // Move to Trash and the History screen wait for it.
    Text {
        objectName: "finishingCleanupLine"
        Layout.leftMargin: 4
        visible: toolBar.scanModel !== null && toolBar.scanModel.changes.recoveringHistory
        text: Texts.tr("Finishing the last cleanup…")
        color: Theme.secondaryText
    }

    SymbolToolButton {
        objectName: "measureAgainButton"
        visible: toolBar.systemData !== null
        symbol: "circlepath"
        text: Texts.tr("Measure Again")
        enabled: visible && !toolBar.systemData.isLoading
        onClicked: toolBar.systemData.load(toolBar.scanModel)
    }

    Item { Layout.fillWidth: true }

    SymbolToolButton {
        id: assistantButton
        objectName: "assistantButton"
        symbol: "brain"
        text: Texts.tr("AI assistant")
        ToolTip.visible: hovered
        ToolTip.text: Texts.tr("AI assistant")
        ToolTip.delay: 600
        onClicked: toolBar.assistantRequested()
    }

    SymbolToolButton {
        id: helpButton
        objectName: "helpAndLanguageButton"
        symbol: "questionmark.circle"
        text: Texts.tr("Help and language")
        hoverEnabled: true
        // Not over the open menu's first item.
        ToolTip.visible: hovered && !helpMenu.visible
        ToolTip.text: Texts.tr("Tutorial and language")
        ToolTip.delay: 600
        onClicked: helpMenu.open()
        // From the keys the menu opens with its first item current, so that
        // a screen reader reads where it is.
        Keys.onReturnPressed: helpMenu.openBelow(helpButton)
        Keys.onEnterPressed: helpMenu.openBelow(helpButton)
        Keys.onSpacePressed: helpMenu.openBelow(helpButton)

        TitledMenu {
            id: helpMenu
            objectName: "helpMenu"
            title: helpButton.text
            y: helpButton.height

            MenuItem {
                id: tutorialItem
                text: Texts.tr("Tandor Tutorial")
                onTriggered: ShellSettings.tutorialOpen = true
                contentItem: SymbolLabel {
                    symbol: "play.rectangle"
                    text: tutorialItem.text
                    color: tutorialItem.highlighted ? tutorialItem.palette.highlightedText
                                                    : tutorialItem.palette.text
                }
            }
            MenuSeparator {}
            LanguageMenu {
                relaunchDialog: toolBar.relaunchDialog
            }
        }
    }

    SymbolToolButton {
        objectName: "scanButton"
        symbol: "arrow.clockwise"
        text: Texts.tr("Scan")
        enabled: toolBar.canScan
        onClicked: toolBar.scanModel.scanHome()
    }
}
