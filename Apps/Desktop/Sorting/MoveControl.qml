import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The Move button of the card stack and the menu beside it that shows and
// changes where Move puts files; the sorting model's message hangs below.
Row {
    id: control

    property SortingFolderList folders: null
    // The file Move acts on, as the deck's card shows it; null while none is.
    property var card: null
    readonly property SortingModel sorting: folders ? folders.sorting : null

    readonly property bool sheetOpen: newFolder.opened

    signal move()

    spacing: 2

    // Reached with Tab only: a click leaves focus, and with it the deck's
    // keys, where it was.
    Button {
        objectName: "moveButton"
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        text: Texts.tr("Move")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: control.folders && control.folders.destinationName.length > 0
                      ? Texts.tr("Move to %@ (↑)", [control.folders.destinationName])
                      : Texts.tr("Move to a folder (↑)")
        // A screen reader hears where the file goes and which file it is,
        // as the deck's other buttons say their file.
        Accessible.name: control.folders && control.folders.destinationName.length > 0
                         ? Texts.tr("Move to %@", [control.folders.destinationName]) : text
        Accessible.description: control.card !== null ? control.card.name || "" : ""
        Accessible.onPressAction: clicked()
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.up"
                color: SortingPalette.move
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.tr("Move")
                color: SortingPalette.move
            }
        }
        onClicked: control.move()
        // The faces in the system's colours, as the deck's other buttons: the
        // style's own stay light in a dark theme.
        palette.button: Theme.palette.button
    }
    Button {
        id: menuButton
        objectName: "destinationMenu"
        flat: true
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        text: control.folders && control.folders.destinationName.length > 0
              ? control.folders.destinationName : Texts.tr("Choose folder")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: Texts.tr("Where Move puts files")
        Accessible.name: text
        Accessible.description: Texts.tr("Where Move puts files")
        // A long folder name elides rather than widen the row of controls:
        // the button sizes its label, so the limit is on the button.
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                Math.min(implicitContentWidth, 140) + leftPadding + rightPadding)
        Accessible.onPressAction: clicked()
        contentItem: Text {
            text: menuButton.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.primaryText
        }
        onClicked: menu.openUnder(menuButton)
        palette.button: Theme.palette.button

        DestinationMenuItems {
            id: menu
            objectName: "destinationMenuItems"
            title: Texts.tr("Where Move puts files")
            folders: control.folders
            onCreating: newFolder.open()
        }
    }

    NewSortingFolderSheet {
        id: newFolder
        folders: control.folders
        onDone: newFolder.close()
    }
}
