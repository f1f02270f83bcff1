import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The History tab: every cleanup as a session of the items it moved to the
// Trash, with each item's state and Put Back, one item or a whole session at a
// time; above them the moves into sorting folders. It reads the history when
// shown, on Refresh, after each restore and after every commit of the pile.
// While the start-up recovery of a cleanup cut short runs, the model neither
// reads nor restores, and reads once the recovery has ended.
Item {
    id: view

    property ScanModel scanModel: null

    HistoryModel {
        id: history
        objectName: "historyModel"
        changes: view.scanModel ? view.scanModel.changes : null
        sorting: view.scanModel ? view.scanModel.sorting : null
    }

    // Set from a Put Back until what it did shows.
    property bool awaitingPutBack: false

    // Puts back a row or a whole cleanup. The row's button waits, then goes
    // away with it, so focus moves to the message, which says the put-back
    // runs and then what came back, for a screen reader to read; Tab goes on
    // from there.
    function putBack(row) {
        view.awaitingPutBack = true
        history.restoreRow(row)
        view.awaitingPutBack = history.restoring
    }

    // Each message of a put-back pressed here takes the focus, as one that
    // changes where the focus is: a screen reader says nothing when only the
    // words of the item it is on change. Any other shows where Tab finds it.
    Connections {
        target: history
        function onMessageChanged() {
            if (view.awaitingPutBack || message.activeFocus) {
                message.say(history.message)
            } else {
                message.show(history.message)
            }
            if (!history.restoring) {
                view.awaitingPutBack = false
            }
        }
    }

    // Opens the sorting moves at the top of the list.
    function showMoves() {
        list.headerItem.expanded = true
        list.headerItem.keepsTop = true
        list.positionViewAtBeginning()
    }

    // Set once the history has been read as the screen came: until then the
    // screen knows nothing of it, and a screen reader that reads the screen
    // as it comes would hear "No cleanups yet." over a history that has some.
    property bool read: false
    Component.onCompleted: {
        history.reload()
        read = true
    }

    // Every commit, also one whose message reads as the last one did, read on
    // the background pool: a commit of thousands makes a long history.
    Connections {
        target: view.scanModel ? view.scanModel.pile : null
        function onCommitted() { history.refresh() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4

                Text {
                    Accessible.name: text
                    text: Texts.tr("History")
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.primaryText
                }
                Text {
                    objectName: "historySummary"
                    Layout.fillWidth: true
                    // Nothing read yet while the recovery runs.
                    Accessible.name: text
                    text: history.recovering ? "" : history.summary
                    wrapMode: Text.Wrap
                    color: Theme.secondaryText
                }
                SpokenLine {
                    id: message
                    objectName: "historyMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                }
            }
            ActionButton {
                id: refresh
                objectName: "historyRefresh"
                Layout.alignment: Qt.AlignTop
                text: Texts.tr("Refresh")
                enabled: !history.recovering && !history.restoring
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: Texts.tr("Check the Trash again")
                ToolTip.delay: 600
                contentItem: SymbolLabel {
                    symbol: "arrow.clockwise"
                    text: refresh.text
                    color: refresh.enabled ? Theme.primaryText : Theme.secondaryText
                }
                onClicked: history.refresh()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.secondaryText
            opacity: 0.3
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                objectName: "historyRecovering"
                anchors.fill: parent
                anchors.margins: 16
                visible: history.recovering
                Accessible.name: text
                text: Texts.tr("Finishing the last cleanup…")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.secondaryText
            }

            Text {
                objectName: "historyLoadError"
                anchors.fill: parent
                anchors.margins: 16
                visible: !history.recovering && history.loadError.length > 0
                Accessible.name: text
                text: history.loadError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.red
            }

            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                visible: !history.recovering && history.loadError.length === 0
                clip: true
                model: history
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: Texts.tr("History")

                // The moves scroll with the cleanups: opened, they may be
                // taller than the window.
                header: SortingMovesSection {
                    // Whether the list stays at its top as the moves open or
                    // close: a list whose rows fill it grows its header
                    // upwards, which took the header and its first rows out
                    // of sight under the screen's title.
                    property bool keepsTop: true

                    objectName: "sortingMovesSection"
                    width: list.width
                    height: visible ? implicitHeight : 0
                    onExpandedChanged: keepsTop = list.atYBeginning
                    // At once, in the layout that gave the height: the list
                    // placed later drew a frame with the header cut first.
                    onHeightChanged: {
                        if (keepsTop) {
                            list.positionViewAtBeginning()
                        }
                    }
                    sorting: view.scanModel ? view.scanModel.sorting : null
                }

                // Below the moves, in the rest of the height.
                footer: Item {
                    width: list.width
                    visible: view.read && !history.hasSessions
                    implicitHeight: visible ? Math.max(emptyState.implicitHeight + 80,
                                                       list.height - (list.headerItem
                                                                      ? list.headerItem.height : 0))
                                            : 0

                    ColumnLayout {
                        id: emptyState
                        objectName: "historyEmptyState"
                        anchors.centerIn: parent
                        width: Math.min(parent.width - 80, 420)
                        spacing: 12

                        SymbolIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "clock.arrow.circlepath"
                            size: 40
                            color: Theme.secondaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            Accessible.name: text
                            text: Texts.tr("No cleanups yet.")
                            font.pixelSize: 17
                            color: Theme.primaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            Accessible.name: text
                            text: Texts.tr("Anything you remove can be put back.")
                            color: Theme.secondaryText
                        }
                    }
                }

                delegate: Loader {
                    id: entry
                    required property int index
                    required property bool isSession
                    required property string dateText
                    required property string itemsText
                    required property string restoredText
                    required property int restorableCount
                    required property string name
                    required property string path
                    required property string ruleTitle
                    required property string sizeText
                    required property string status
                    required property string help
                    required property bool canShowInTrash
                    required property string movedTo

                    x: 12
                    width: ListView.view.width - 24
                    sourceComponent: isSession ? sessionHeader : historyRow

                    Component {
                        id: sessionHeader
                        RowLayout {
                            objectName: "sessionHeader"
                            spacing: 6
                            Accessible.role: Accessible.ListItem
                            Accessible.name: Texts.spoken([entry.dateText, entry.itemsText,
                                                           entry.restoredText]
                                                          .filter(part => part.length > 0)
                                                          .join(", "))

                            Text {
                                Layout.topMargin: 14
                                Layout.bottomMargin: 4
                                text: entry.dateText
                                font.weight: Font.DemiBold
                                color: Theme.primaryText
                            }
                            Text {
                                Layout.topMargin: 14
                                Layout.bottomMargin: 4
                                text: entry.itemsText
                                color: Theme.secondaryText
                            }
                            Text {
                                Layout.topMargin: 14
                                Layout.bottomMargin: 4
                                visible: entry.restoredText.length > 0
                                text: entry.restoredText
                                color: Theme.secondaryText
                            }
                            Item { Layout.fillWidth: true }
                            ActionButton {
                                objectName: "restoreAll"
                                Layout.topMargin: 10
                                visible: entry.restorableCount >= 2
                                // The pile pane says why it waits for a commit.
                                enabled: !history.restoring && !history.changes.committing
                                text: Texts.tr("Restore All (%lld)", [entry.restorableCount])
                                font.pixelSize: 11
                                Accessible.description: entry.dateText
                                onClicked: view.putBack(entry.index)
                            }
                        }
                    }

                    Component {
                        id: historyRow
                        HistoryRecordRow {
                            historyModel: history
                            index: entry.index
                            name: entry.name
                            path: entry.path
                            ruleTitle: entry.ruleTitle
                            sizeText: entry.sizeText
                            status: entry.status
                            help: entry.help
                            canShowInTrash: entry.canShowInTrash
                            movedTo: entry.movedTo
                            onPutBackPressed: view.putBack(entry.index)
                        }
                    }
                }
            }
        }
    }
}
