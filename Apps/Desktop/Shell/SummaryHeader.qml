import QtQuick
import Tandor
import Tandor.Shared

// The summary panel above the results: how much the
// suggestions could free, the same split by category, and how many folders
// the scan could not read.
Item {
    id: header

    property ScanModel scanModel: null
    // One line, the figure beside the bar and no legend: for a screen that
    // needs the window's height for itself.
    property bool compact: false
    // The figure beside "You could free": what the suggestions could free,
    // unless the screen below says what it could free itself.
    property string figure: scanModel ? scanModel.recoverableText : ""
    // The suggestions' split by category, beside the figure.
    property bool showsCategories: true
    readonly property real inset: compact ? 6 : 14

    implicitHeight: panel.height + 2 * panel.y

    Glass {
        id: panel
        x: 12
        y: header.compact ? 4 : 12
        width: header.width - 24
        height: stack.height + 2 * header.inset
        cornerRadius: 14

        Column {
            id: stack
            x: header.inset
            y: header.inset
            width: panel.width - 2 * header.inset
            spacing: 8

            // A stop for Tab, where focus lands after a scan: a screen
            // reader then says how much the scan found.
            HeadlineNumber {
                objectName: "headline"
                visible: !header.compact
                activeFocusOnTab: true
                Accessible.focusable: true
                value: header.figure
                caption: "You could free"  // text key
            }
            CategoryBar {
                width: stack.width
                visible: !header.compact && header.showsCategories
                scanModel: header.scanModel
            }
            Row {
                objectName: "compactHeadline"
                visible: header.compact && header.figure !== ""
                width: stack.width
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: headlineCaption.text + ": " + headlineValue.text

                Text {
                    id: headlineCaption
                    anchors.baseline: headlineValue.baseline
                    text: Texts.tr("You could free")
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    font.pixelSize: 11
                }
                Text {
                    id: headlineValue
                    objectName: "compactFigure"
                    text: header.figure
                    textFormat: Text.PlainText
                    color: Theme.wine
                    font.pixelSize: 20
                    font.bold: true
                }
                CategoryBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - headlineCaption.width - headlineValue.width
                           - 2 * parent.spacing
                    visible: header.showsCategories
                    legend: false
                    scanModel: header.compact && header.showsCategories ? header.scanModel : null
                }
            }
            FullDiskAccessHint {
                objectName: "headerHint"
                width: stack.width
                visible: header.scanModel !== null && header.scanModel.inaccessibleCount > 0
                skippedFolders: header.scanModel ? header.scanModel.inaccessibleCount : 0
            }
        }
    }
}
