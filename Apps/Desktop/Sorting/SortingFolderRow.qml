import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One sorting folder of the panel: its label, whether Move goes there and
// whether it is due, the file manager, the finish button of a temporary
// folder, and the menu that changes its fate or stops tracking it.
Rectangle {
    id: row

    property SortingFolderList folders: null
    // A row of SortingFolderList.folders, at this index.
    property var folder: ({})
    property int row: -1

    objectName: "sortingFolderRow"
    implicitHeight: layout.implicitHeight + 16
    radius: 10
    color: folder.destination ? Qt.rgba(SortingPalette.move.r, SortingPalette.move.g,
                                        SortingPalette.move.b, 0.08)
                              : "transparent"

    // A choice of the folder's fate, checked while it is the fate; a click
    // leaves the check to the fate it sets.
    component FateItem: MenuItem {
        required property string fate
        visible: row.folder.temporary
        enabled: visible
        height: visible ? implicitHeight : 0
        checkable: true
        checked: row.folder.fate === fate
        onToggled: checked = Qt.binding(() => row.folder.fate === fate)
    }

    component Capsule: Label {
        property color tint
        leftPadding: 6
        rightPadding: 6
        topPadding: 2
        bottomPadding: 2
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: tint
        Accessible.name: Texts.spoken(text)
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(parent.tint.r, parent.tint.g, parent.tint.b, 0.18)
        }
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        spacing: 10

        // Its own width while there is room; a long name elides.
        SortingFolderLabel {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            folder: row.folder
        }
        Capsule {
            visible: row.folder.destination
            text: Texts.tr("↑ goes here")
            tint: SortingPalette.move
        }
        Capsule {
            objectName: "readyCapsule"
            visible: row.folder.due
            text: Texts.tr("Ready")
            tint: Theme.gold
        }
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "revealFolder"
            flat: true
            focusPolicy: Qt.TabFocus
            hoverEnabled: true
            Accessible.name: Texts.tr("Show in File Manager")
            Accessible.description: row.folder.name || ""
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: Texts.tr("Show in File Manager")
            contentItem: SymbolIcon { name: "magnifyingglass" }
            onClicked: row.folders.reveal(row.row)
        }
        ActionButton {
            objectName: "finishFolder"
            visible: row.folder.temporary
            // Not while a move or a put back runs: it could take the same file.
            enabled: visible && row.folder.finishEnabled
                     && !(row.folders.sorting !== null && row.folders.sorting.moving)
            focusPolicy: Qt.TabFocus
            text: row.folder.finishTitle || ""
            Accessible.description: row.folder.name || ""
            onClicked: row.folders.finish(row.row)
        }
        ActionButton {
            id: menuButton
            objectName: "folderMenu"
            flat: true
            focusPolicy: Qt.TabFocus
            Accessible.name: Texts.tr("More")
            Accessible.description: row.folder.name || ""
            contentItem: SymbolIcon { name: "ellipsis.circle" }
            onClicked: menu.openBelow(menuButton)

            FittingMenu {
                id: menu
                MenuItem {
                    text: Texts.tr("Use for ↑")
                    onTriggered: row.folders.useForMove(row.row)
                }
                MenuSeparator { visible: row.folder.temporary; height: visible ? implicitHeight : 0 }
                FateItem {
                    objectName: "fateKeep"
                    fate: "keep"
                    text: Texts.tr("Keep as a Normal Folder")
                    onTriggered: row.folders.setFate(row.row, "keep", 0)
                }
                FateItem {
                    objectName: "moveFilesOn"
                    fate: "moveTo"
                    text: Texts.tr("Move Files to Another Folder…")
                    onTriggered: row.folders.chooseMoveOnTarget(row.row)
                }
                FateItem {
                    objectName: "fatePile7"
                    fate: "pile7"
                    text: Texts.tr("Offer for the Pile in 7 Days")
                    onTriggered: row.folders.setFate(row.row, "pile", 7)
                }
                FateItem {
                    objectName: "fatePile30"
                    fate: "pile30"
                    text: Texts.tr("Offer for the Pile in 30 Days")
                    onTriggered: row.folders.setFate(row.row, "pile", 30)
                }
                FateItem {
                    objectName: "fatePile90"
                    fate: "pile90"
                    text: Texts.tr("Offer for the Pile in 90 Days")
                    onTriggered: row.folders.setFate(row.row, "pile", 90)
                }
                MenuSeparator {}
                MenuItem {
                    text: Texts.tr("Stop Tracking")
                    onTriggered: row.folders.forget(row.row)
                }
            }
        }
    }
}
