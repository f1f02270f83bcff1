import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The History tab's collapsible list of the newest moves into sorting folders,
// each with Put Back. Shows nothing at all until a first move is recorded.
ColumnLayout {
    id: section

    property SortingModel sorting: null
    property alias expanded: disclosure.expanded

    readonly property SortingMoveList moves: sorting ? sorting.moveList : null

    visible: moves !== null && !moves.isEmpty
    spacing: 0

    Component.onCompleted: if (sorting) sorting.reload()

    // Set from a Put Back until it has ended.
    property bool puttingBack: false
    // What the running put-back says once it has ended well.
    property string putBackWords: ""
    // The line says the message after what came back: the message does not
    // show it a second time, until it changes.
    property bool messageOnLine: false

    // Putting back rebuilds the rows, the button's with them, and the
    // buttons wait while it runs: the focus goes first to the line that says
    // the put-back runs, and once it has ended, to why it failed, else to
    // what came back and what came with it. A put-back that cannot start
    // gives the button its focus back.
    function putBack(row, words, button) {
        section.putBackWords = words
        putBackLine.say(Texts.tr("Putting back…"))
        section.moves.putBack(row)
        section.puttingBack = section.sorting.moving
        if (!section.puttingBack) {
            putBackLine.show("")
            button.forceActiveFocus()
        }
    }

    Connections {
        target: section.moves
        function onPutBackEnded(back) {
            if (!section.puttingBack) {
                return
            }
            section.puttingBack = false
            const notes = section.sorting.message
            section.messageOnLine = back && notes.length > 0
            if (back) {
                putBackLine.say(section.messageOnLine ? section.putBackWords + " " + notes
                                                      : section.putBackWords)
            } else {
                putBackLine.show("")
                message.forceActiveFocus()
            }
        }
    }

    Connections {
        target: section.sorting
        function onMessageChanged() { section.messageOnLine = false }
    }

    DisclosureRow {
        id: disclosure
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        // The moves show at once, as a press's answer: while a group eases
        // open, its rows are neither in sight nor within Tab's reach.
        animated: false

        label: [
            SymbolIcon {
                name: "folder.badge.gearshape"
                size: 14
                color: Theme.primaryText
            },
            // Read by a screen reader that reviews the screen, beside the
            // header that says it with the group's state.
            Text {
                text: section.moves ? section.moves.title : ""
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.name: text
            }
        ]

        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 4

            Repeater {
                model: section.moves

                delegate: RowLayout {
                    id: row
                    required property int index
                    required property string name
                    required property string folderText
                    required property string movedToText
                    required property string putBackText
                    required property bool undone

                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    Layout.bottomMargin: 2
                    spacing: 10
                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.name + ", " + row.movedToText
                                     + (row.undone ? ", " + Texts.tr("Put back") : "")

                    Item {
                        implicitWidth: 18
                        implicitHeight: 16
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: row.undone ? "arrow.uturn.backward.circle" : "folder"
                            size: 15
                            color: row.undone ? Theme.secondaryText : SortingPalette.move
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.primaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.folderText
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            font.pixelSize: 11
                            color: Theme.secondaryText
                        }
                    }
                    ActionButton {
                        id: putBackButton
                        objectName: "putBackMove"
                        visible: !row.undone
                        enabled: !section.sorting.moving
                        text: Texts.tr("Put Back")
                        font.pixelSize: 11
                        Accessible.description: row.name
                        onClicked: section.putBack(row.index, row.putBackText, putBackButton)
                    }
                    Text {
                        visible: row.undone
                        text: Texts.tr("Put back")
                        font.pixelSize: 11
                        color: Theme.secondaryText
                    }
                }
            }

            SpokenLine {
                id: putBackLine
                objectName: "putBackLine"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                id: message
                objectName: "sortingMessage"
                Layout.fillWidth: true
                visible: section.sorting !== null && section.sorting.message.length > 0
                         && !section.messageOnLine
                text: section.sorting ? section.sorting.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Theme.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                activeFocusOnTab: true
                Accessible.focusable: true
            }
        }
    }
}
