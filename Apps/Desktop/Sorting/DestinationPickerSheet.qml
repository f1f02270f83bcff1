import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// Asks where a file should go when Move has no destination yet: a sorting
// folder, one of the user's folders or a new sorting folder becomes the
// destination. Reports through done(chosen) and never moves a file itself.
// The sorting model's message says why a chosen folder was not taken.
Popup {
    id: sheet

    property SortingFolderList folders: null
    readonly property SortingModel sorting: folders ? folders.sorting : null
    property bool reported: false

    signal done(bool chosen)

    modal: true
    focus: true
    // Named for a screen reader on the item that draws the popup, where
    // Qt 6.4 reads it.
    Component.onCompleted: contentItem.parent.Accessible.name = Texts.tr("Where should this file go?")
    closePolicy: Popup.CloseOnEscape
    parent: Overlay.overlay
    anchors.centerIn: parent
    // Wider when the buttons need it, never wider than the window; the
    // folders scroll in a window too short for them all.
    width: Math.min(Math.max(480, buttons.implicitWidth + leftPadding + rightPadding),
                    parent ? parent.width - 24 : 480)
    height: Math.min(implicitHeight, parent ? parent.height - 24 : implicitHeight)
    padding: 22

    // What the folders hold now, files put there since the last look included.
    onAboutToShow: if (folders) folders.reload()
    // The first choice takes the focus, so that a screen reader reads the
    // sheet's title with it. Return and Space press the focused button: no
    // button is the default one. Escape cancels through the close policy.
    onOpened: {
        reported = false
        const first = choices.count > 0 ? choices.itemAtIndex(0) : null
        if (first !== null) {
            first.forceActiveFocus(Qt.TabFocusReason)
        } else {
            ownFolder.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    onDone: reported = true
    onClosed: if (!reported) sheet.done(false)

    // Runs here rather than in the folder's button: a new destination
    // rebuilds the folder list, and with it the button that was pressed.
    function useFolder(row) {
        folders.useForMove(row)
        done(true)
    }

    Connections {
        target: sheet.folders
        enabled: sheet.opened
        function onOwnFolderChosen(chosen) {
            if (chosen) {
                sheet.done(true)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        Text {
            Layout.fillWidth: true
            Accessible.name: text
            text: Texts.tr("Where should this file go?")
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.primaryText
        }
        Text {
            Layout.fillWidth: true
            Accessible.name: text
            text: Texts.tr("Tandor moves it right away. You can put it back at any time.")
            wrapMode: Text.Wrap
            color: Theme.secondaryText
        }
        ListView {
            id: choices
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            spacing: 14
            model: sheet.folders ? sheet.folders.folders : []
            ScrollBar.vertical: ScrollBar {}
            delegate: AbstractButton {
                id: choice
                required property var modelData
                required property int index
                objectName: "pickFolder"
                width: ListView.view.width
                focusPolicy: Qt.TabFocus
                text: choice.modelData.name
                Accessible.description: Texts.spoken(choice.modelData.detail)
                Accessible.onPressAction: choice.clicked()
                padding: 10
                background: Glass {
                    cornerRadius: 10
                }
                contentItem: SortingFolderLabel {
                    folder: choice.modelData
                }
                onClicked: sheet.useFolder(choice.index)
            }
        }
        Text {
            objectName: "pickerMessage"
            Layout.fillWidth: true
            visible: text.length > 0
            Accessible.name: text
            text: sheet.sorting ? sheet.sorting.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Theme.red
        }
        RowLayout {
            id: buttons
            Layout.fillWidth: true
            spacing: 10
            ActionButton {
                id: ownFolder
                objectName: "ownFolder"
                text: Texts.tr("One of My Folders…")
                onClicked: sheet.folders.chooseOwnFolder()
            }
            ActionButton {
                objectName: "newSortingFolder"
                primary: true
                text: Texts.tr("New Sorting Folder…")
                onClicked: newFolder.open()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "pickerCancel"
                text: Texts.tr("Cancel")
                onClicked: sheet.done(false)
            }
        }
    }

    NewSortingFolderSheet {
        id: newFolder
        folders: sheet.folders
        onDone: created => {
            newFolder.close()
            if (created) {
                sheet.done(true)
            }
        }
    }
}
