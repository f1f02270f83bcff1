import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The application's own folder dialog, for desktops without a chooser of
// their own: it lists the folders inside the one shown. The accepting button
// takes the highlighted folder, else the folder shown, and names it to a
// screen reader. By keys: the arrows walk the rows, Return opens the focused
// one, Backspace goes up; the folder shown is read as it opens and after
// each change, from the line that shows it.
Popup {
    id: dialog
    objectName: "folderPicker"

    property alias chooser: folders.chooser
    property string acceptLabel: ""

    modal: true
    focus: true
    // Named for a screen reader on the item that draws the popup, where
    // Qt 6.4 reads it.
    Component.onCompleted: contentItem.parent.Accessible.name = Texts.tr("Choose a Folder")
    closePolicy: Popup.CloseOnEscape
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 40 : 560)
    height: Math.min(440, parent ? parent.height - 40 : 440)
    padding: 18

    // Whether this opening has answered; Escape closes without an answer.
    property bool answered: false

    onAboutToShow: {
        answered = false
        folders.start()
    }
    onOpened: place.say(folders.folderText)
    onClosed: if (!answered) folders.cancel()

    // The list of the folder shown.
    property ListView list: null

    FolderPickerModel {
        id: folders
        // Each folder shown is read: the line that shows it takes the focus,
        // before the rows that had it go out of sight.
        onFolderChanged: {
            if (dialog.opened) {
                place.say(folders.folderText)
            }
            dialog.list = lists.itemAt(folders.shownRows)
        }
    }

    // The rows as one Tab stop: the focus goes to the current row, which is
    // the one chosen.
    function focusList(reason) {
        if (list.count > 0) {
            list.currentIndex = Math.max(0, Math.min(list.currentIndex, list.count - 1))
            folders.highlighted = list.currentIndex
        }
        list.forceActiveFocus(reason)
    }

    function step(by) {
        if (list.count === 0) {
            return
        }
        list.currentIndex = Math.max(0, Math.min(list.currentIndex + by, list.count - 1))
        folders.highlighted = list.currentIndex
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        // Backspace goes up from anywhere in the dialog.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Backspace) {
                folders.goUp()
                event.accepted = true
            }
        }

        Text {
            Layout.fillWidth: true
            Accessible.ignored: true
            text: Texts.tr("Choose a Folder")
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.primaryText
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ToolButton {
                objectName: "folderPickerUp"
                enabled: folders.canGoUp
                focusPolicy: Qt.TabFocus
                Accessible.name: Texts.tr("Enclosing Folder")
                Accessible.onPressAction: clicked()
                onClicked: folders.goUp()
                contentItem: SymbolIcon {
                    name: "arrow.up"
                    size: 16
                    color: Theme.primaryText
                    opacity: parent.enabled ? 1 : 0.4
                }
            }
            // The folder shown; Down goes on to its rows.
            SpokenLine {
                id: place
                objectName: "folderPickerPlace"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.NoWrap
                elide: Text.ElideMiddle
                pixelSize: 13
                color: Theme.primaryText
                Keys.onDownPressed: dialog.focusList(Qt.TabFocusReason)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"
            border.color: Theme.palette.mid
            radius: 6

            // The rows of the folder shown and of the one before, which
            // stays out of sight until the next change: a screen reader
            // reads the new folder alone only while the row it last had the
            // focus on is still there.
            Repeater {
                id: lists
                model: [folders.firstRows, folders.secondRows]

                ListView {
                    id: rowList
                    required property var modelData

                    objectName: "folderPickerList"
                    visible: rowList === dialog.list
                    anchors.fill: parent
                    anchors.margins: 1
                    clip: true
                    model: rowList.modelData
                    // The dialog moves the current row and the highlight together.
                    keyNavigationEnabled: false
                    activeFocusOnTab: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    Accessible.role: Accessible.List
                    Accessible.name: rowList.count > 0 ? folders.folderText
                                                       : Texts.tr("No folders inside")

                    onActiveFocusChanged: if (activeFocus) dialog.focusList(Qt.OtherFocusReason)
                    Keys.onUpPressed: dialog.step(-1)
                    Keys.onDownPressed: dialog.step(1)
                    Keys.onReturnPressed: folders.enter(rowList.currentIndex)
                    Keys.onEnterPressed: folders.enter(rowList.currentIndex)

                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property string name
                        required property string dateText
                        required property string spokenName

                        objectName: "folderPickerRow"
                        width: ListView.view.width
                        // The list is the Tab stop; its current row has the focus.
                        focusPolicy: Qt.NoFocus
                        focus: ListView.isCurrentItem
                        highlighted: row.index === folders.highlighted
                        Accessible.name: row.spokenName
                        Accessible.description: row.dateText
                        Accessible.onPressAction: folders.enter(row.index)
                        onClicked: {
                            rowList.currentIndex = row.index
                            dialog.focusList(Qt.MouseFocusReason)
                        }
                        onDoubleClicked: folders.enter(row.index)

                        contentItem: RowLayout {
                            spacing: 10
                            SymbolIcon {
                                name: "folder"
                                size: 16
                                color: row.highlighted ? Theme.palette.highlightedText
                                                       : Theme.secondaryText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: row.highlighted ? Theme.palette.highlightedText
                                                       : Theme.primaryText
                            }
                            Text {
                                text: row.dateText
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: row.highlighted ? Theme.palette.highlightedText
                                                       : Theme.secondaryText
                            }
                        }
                        background: Rectangle {
                            color: row.highlighted ? Theme.palette.highlight : "transparent"
                        }
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: rowList.count === 0
                        text: Texts.tr("No folders inside")
                        color: Theme.secondaryText
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "folderPickerCancel"
                text: Texts.tr("Cancel")
                onClicked: dialog.close()
            }
            ActionButton {
                objectName: "folderPickerAccept"
                primary: true
                text: dialog.acceptLabel
                // Says which folder it takes.
                Accessible.description: folders.chosenText
                onClicked: {
                    dialog.answered = true
                    dialog.close()
                    folders.accept()
                }
            }
        }
    }
}
