import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The pile pane: what waits to go to the Trash, with take-out, undo and the
// one commit of the application, behind a confirmation.
Item {
    id: panel

    property ScanModel scanModel: null
    readonly property alias confirming: confirmation.visible
    // Nothing leaves the pile while its items go to the Trash.
    readonly property bool committing: scanModel !== null && scanModel.changes.committing
    // The commit started here has not ended yet: its message takes the focus
    // when it does.
    property bool awaitingCommit: false

    implicitWidth: 320

    PileListModel {
        id: pile
        pileModel: panel.scanModel !== null ? panel.scanModel.pile : null
    }

    FeatureTip {
        id: pileTip
        tip: FeatureTip.Pile
    }

    // While a commit runs, the undo is held back and the pane says why.
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: !pile.isEmpty
        onActivated: panel.undo()
    }

    // Takes the last addition back out and says what left. A screen that
    // shows what left says it itself, on a line that takes the focus (a
    // deck, a group of copies); from anywhere else the pile's line says it.
    function undo() {
        const before = panel.Window.activeFocusItem
        const said = pile.undo()
        const now = panel.Window.activeFocusItem
        const saidOnScreen = now !== before && now !== null && now.activeFocusOnTab
                             && !panel.holds(now)
        if (said.length > 0 && !saidOnScreen)
            undoLine.say(said)
    }
    function holds(item) {
        for (let inner = item; inner !== null; inner = inner.parent) {
            if (inner === panel)
                return true
        }
        return false
    }
    // What the last take-out by keys took off the pile, as "name, size, off
    // the pile": the focus stays in the list, on the row that takes the
    // place of the one that left (the one before it, at the end), which a
    // screen reader reads alone, so the words go first in that row's name,
    // or the list's once it is empty, until the focus moves on.
    property string tookOut: ""
    property int tookOutAt: -1
    function takeOut(index, name, sizeText) {
        const before = pile.count
        panel.tookOut = Texts.tr("%@, %@, off the pile", [name, sizeText])
        panel.tookOutAt = index === before - 1 ? index - 1 : index
        pile.remove(index)
        // A running commit held it back, and the pane says why.
        if (pile.count === before)
            panel.forgetTakeOut()
    }
    function forgetTakeOut() {
        panel.tookOut = ""
        panel.tookOutAt = -1
    }
    function toldFirst(words) {
        return panel.tookOut.length > 0 ? panel.tookOut + ". " + words : words
    }

    // Words of an earlier undo go with any other change, unless being read.
    Connections {
        target: pile
        function onPileChanged() {
            if (!undoLine.activeFocus)
                undoLine.say("")
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        SymbolLabel {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            symbol: "tray.full"
            text: Texts.tr("Pile")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.wine
        }
        Text {
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: Texts.spoken(text)
            text: pile.summary
            wrapMode: Text.Wrap
            color: Theme.secondaryText
        }
        ListView {
            id: entries
            objectName: "pileEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pile
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // One Tab stop, even while empty, however many rows it holds: the
            // focus goes to the current row, which the arrows move, and Space
            // or Delete takes that row off the pile. Tab reaches the tip from
            // here.
            activeFocusOnTab: true
            KeyNavigation.tab: tipPopup.visible ? tipPopup.closeButton : null
            Accessible.role: Accessible.List
            Accessible.name: pile.isEmpty ? panel.toldFirst(Texts.spoken(pile.summary))
                                          : Texts.spoken(pile.summary)
            // Any other key, or the focus going elsewhere, ends the words of
            // a take-out.
            Keys.onPressed: event => {
                panel.forgetTakeOut()
                event.accepted = false
            }
            onActiveFocusChanged: if (!activeFocus) panel.forgetTakeOut()
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string path
                required property string folder
                required property string sizeText
                required property string reason
                objectName: "pileRow"
                width: ListView.view.width
                hoverEnabled: true
                // The list is the Tab stop; its current row has the focus.
                focusPolicy: Qt.NoFocus
                focus: ListView.isCurrentItem
                Accessible.name: row.index === panel.tookOutAt
                                 ? panel.toldFirst(row.name + ", " + row.sizeText)
                                 : row.name + ", " + row.sizeText
                Accessible.description: row.reason !== "" ? row.folder + ". " + row.reason : row.folder
                // The row's own take-out, by keys; the list's current row
                // then goes to the next entry. A running commit holds it back
                // and the pane says why.
                Keys.onSpacePressed: panel.takeOut(row.index, row.name, row.sizeText)
                Keys.onDeletePressed: panel.takeOut(row.index, row.name, row.sizeText)
                Keys.onReturnPressed: panel.takeOut(row.index, row.name, row.sizeText)
                Keys.onEnterPressed: panel.takeOut(row.index, row.name, row.sizeText)
                PlainToolTip {
                    text: row.path
                    visible: row.hovered
                    delay: 600
                }
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            color: Theme.primaryText
                        }
                        // Entries of one name ("Cache") differ by their
                        // folder, and most by its last components.
                        Text {
                            objectName: "pileRowFolder"
                            Layout.fillWidth: true
                            text: row.folder
                            textFormat: Text.PlainText
                            elide: Text.ElideLeft
                            font.pixelSize: 11
                            color: Theme.secondaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: row.reason !== ""
                            text: row.reason
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 11
                            color: Theme.secondaryText
                        }
                    }
                    Text {
                        text: row.sizeText
                        textFormat: Text.PlainText
                        color: Theme.secondaryText
                    }
                    // Pressed by the pointer or a screen reader's press
                    // action; the keys reach it through its row.
                    ToolButton {
                        objectName: "takeOutButton"
                        text: "⊗"
                        hoverEnabled: true
                        focusPolicy: Qt.NoFocus
                        enabled: !panel.committing
                        Accessible.name: Texts.tr("Take it back out")
                        Accessible.description: row.name
                        Accessible.onPressAction: clicked()
                        ToolTip.text: Texts.tr("Take it back out")
                        ToolTip.visible: hovered
                        onClicked: pile.remove(row.index)
                    }
                }
            }
        }
        // The tip sits above the commit button in room of its own, so the
        // last rows stay in view while it shows.
        Item {
            visible: tipPopup.visible
            Layout.fillWidth: true
            Layout.preferredHeight: tipPopup.implicitHeight
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                text: Texts.tr("Undo")
                enabled: !pile.isEmpty && !panel.committing
                onClicked: panel.undo()
                Accessible.onPressAction: clicked()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                id: trashButton
                text: Texts.tr("Move to Trash")
                // The history takes no commit until the start-up recovery,
                // a put-back from History or the commit running ends.
                enabled: !pile.isEmpty && !panel.committing
                         && !(panel.scanModel !== null && (panel.scanModel.changes.recoveringHistory
                                                           || panel.scanModel.changes.puttingBack))
                primary: true
                onClicked: {
                    confirmation.title = pile.confirmationTitle
                    confirmation.open()
                }
            }
        }
        // Why the buttons above, and whatever would take an item off the
        // pile, put one back or decide a card, wait while the pile goes to
        // the Trash. A press that a commit held back anywhere in the window
        // is answered here.
        SpokenLine {
            id: waitLine
            objectName: "commitWaitLine"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        SpokenLine {
            id: undoLine
            objectName: "pileUndoLine"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        // What the commit did takes the focus once the commit ends, so that a
        // screen reader reads it out (the buttons above it are disabled by
        // then).
        Text {
            id: commitMessage
            objectName: "commitMessage"
            Layout.fillWidth: true
            visible: pile.lastCommitMessage.length > 0
            text: pile.lastCommitMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Theme.secondaryText
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.focusable: true
        }
    }

    FeatureTipPopup {
        id: tipPopup
        objectName: "pileTip"
        tip: pileTip
        target: trashButton
        tabFrom: entries
        within: panel
        placeAbove: true
        // Not over the launch splash: the tip waits until the window shows the
        // content (a window without a splash has no such property).
        show: panel.visible && !pileTip.dismissed && panel.Window.window !== null
              && panel.Window.window.showSplash !== true
    }

    Dialog {
        id: confirmation
        objectName: "commitConfirmation"
        anchors.centerIn: Overlay.overlay
        modal: true
        focus: true
        // Escape cancels through the close policy; Return, Enter and Space
        // press the focused button, which is Cancel as the dialog opens.
        closePolicy: Popup.CloseOnEscape
        Label {
            text: pile.count === 1
                  ? Texts.tr("You can put it back from the Trash, or from Tandor's history.")
                  : Texts.tr("You can put them back from the Trash, or from Tandor's history.")
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            ActionButton {
                objectName: "confirmMoveToTrash"
                text: Texts.tr("Move to Trash")
                primary: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            ActionButton {
                id: cancelButton
                objectName: "cancelMoveToTrash"
                text: Texts.tr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
        // Cancel takes the focus as the dialog opens, so that a screen
        // reader reads the dialog's title and text with it, and a Return
        // meant for something else leaves the pile where it is.
        onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)
        onAccepted: {
            // The pile may have emptied while the question was open.
            if (!pile.isEmpty)
                panel.scanModel.pile.commit()
            panel.awaitingCommit = panel.committing
            // The button that was pressed waits now: the line takes the focus
            // and says that the pile is on its way, not the words that answer
            // a press the commit holds back, until the commit's message takes
            // the focus.
            if (panel.committing)
                waitLine.say(Texts.tr("Moving the pile to the Trash…"))
        }
    }

    Connections {
        target: panel.scanModel !== null ? panel.scanModel.changes : null
        function onHeldBack() { waitLine.say(panel.scanModel.changes.commitWait) }
    }

    onCommittingChanged: {
        const wasRead = waitLine.activeFocus
        waitLine.show(committing ? scanModel.changes.commitWait : "")
        if (!committing && (awaitingCommit || wasRead)) {
            awaitingCommit = false
            commitMessage.forceActiveFocus()
        }
    }
}
