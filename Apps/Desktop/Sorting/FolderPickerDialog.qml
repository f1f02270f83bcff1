import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The application's own folder dialog, for desktops without a chooser of
// their own: it lists the folders inside the one shown. The accepting button
// takes the highlighted folder, else the folder shown.
Popup {
    id: dialog
    objectName: "folderPicker"

    property alias chooser: folders.chooser
    property string acceptLabel: ""

    modal: true
    focus: true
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
        list.forceActiveFocus()
    }
    onClosed: if (!answered) folders.cancel()

    FolderPickerModel {
        id: folders
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ToolButton {
                objectName: "folderPickerUp"
                enabled: folders.canGoUp
                Accessible.name: Texts.tr("Enclosing Folder")
                onClicked: folders.goUp()
                contentItem: SymbolIcon {
                    name: "arrow.up"
                    size: 16
                    color: Theme.primaryText
                    opacity: parent.enabled ? 1 : 0.4
                }
            }
            Text {
                Layout.fillWidth: true
                text: folders.folderText
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"
            border.color: Theme.palette.mid
            radius: 6

            ListView {
                id: list
                objectName: "folderPickerList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: folders
                // The model alone holds the highlight: the list would make its
                // first row current by itself.
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: folders.folderText

                Connections {
                    target: folders
                    function onHighlightedChanged() {
                        if (folders.highlighted >= 0) {
                            list.positionViewAtIndex(folders.highlighted, ListView.Contain)
                        }
                    }
                }
                Keys.onUpPressed: folders.highlighted = Math.max(folders.highlighted - 1, 0)
                Keys.onDownPressed: folders.highlighted = Math.min(folders.highlighted + 1,
                                                                   list.count - 1)
                Keys.onReturnPressed: folders.enter(folders.highlighted)
                Keys.onEnterPressed: folders.enter(folders.highlighted)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace) {
                        folders.goUp()
                        event.accepted = true
                    }
                }

                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string name
                    required property string dateText

                    width: ListView.view.width
                    highlighted: row.index === folders.highlighted
                    Accessible.name: row.name + ", " + row.dateText
                    onClicked: folders.highlighted = row.index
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
                    visible: list.count === 0
                    text: Texts.tr("No folders inside")
                    color: Theme.secondaryText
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
                onClicked: {
                    dialog.answered = true
                    dialog.close()
                    folders.accept()
                }
            }
        }
    }
}
