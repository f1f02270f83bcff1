import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// A finished batch: what went onto the pile, was kept, left for later or
// moved, how far the session has got, and the ways on. Delete or Backspace
// takes the last decision back; Return starts the next batch unless a focused
// control takes it; Escape goes back to the decks.
Item {
    id: summary

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    readonly property SwipeModel swipe: review ? review.swipe : null
    // Kept as the batch goes on or the deck closes, while the summary waits
    // to go: the button that has the focus stays until the next screen has
    // taken it. The summary on its way out keeps them from the moment it
    // is leaving, before the next screen, made meanwhile, changes them.
    property var figures: ({})
    property bool canUndo: false
    readonly property bool showing: review !== null && review.screen === "summary"
                                    && !keyFocus.isInside(keyFocus.leaving, summary)
    Binding on figures {
        value: summary.review.summary
        when: summary.showing
        restoreMode: Binding.RestoreNone
    }
    Binding on canUndo {
        value: summary.review.canUndo
        when: summary.showing
        restoreMode: Binding.RestoreNone
    }

    component KeyShortcut: Shortcut {
        autoRepeat: false
        context: Qt.WindowShortcut
        onActivated: summary.keyFocus.byKeys = true
    }
    KeyShortcut {
        sequences: ["Backspace", "Delete"]
        enabled: summary.canUndo
                 && summary.keyFocus.screenTakesKeys(summary, summary.Window.activeFocusItem)
        onActivated: summary.review.undo()
    }
    KeyShortcut {
        sequences: ["Return", "Enter"]
        enabled: (summary.figures.next || "").length > 0
                 && !summary.keyFocus.pressesWithKeys(summary.Window.activeFocusItem)
        onActivated: summary.review.startNextBatch()
    }
    KeyShortcut {
        sequences: ["Escape"]
        onActivated: summary.review.close()
    }

    // The next batch when there is one, else the way back; the window's own
    // place for it when the summary comes with the tab.
    Component.onCompleted: {
        if (!keyFocus.arriving)
            keyFocus.settle(nextBatch.visible ? nextBatch : backToDecks)
    }
    // The way on that takes the focus says what the batch came to, what is in
    // the Trash now included.
    readonly property string outcome: Texts.sentences([figures.headline, figures.figures,
                                                       figures.moved, figures.reassurance])
    component SummaryButton: ActionButton {
        onPressed: summary.keyFocus.byKeys = visualFocus
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 560)
        spacing: 14

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "checkmark.seal.fill"
            size: 48
            color: Theme.green
        }
        Text {
            objectName: "summaryHeadline"
            Layout.alignment: Qt.AlignHCenter
            text: summary.figures.headline || ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.primaryText
        }
        Text {
            objectName: "summaryFigures"
            Layout.alignment: Qt.AlignHCenter
            text: summary.figures.figures || ""
            Accessible.role: Accessible.StaticText
            Accessible.name: Texts.spoken(text)
            textFormat: Text.PlainText
            font.pixelSize: 17
            color: Theme.primaryText
        }
        // Opens the moves, where each can be put back.
        AbstractButton {
            id: movedLink
            objectName: "movedLink"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            visible: (summary.figures.moved || "").length > 0
            text: summary.figures.moved || ""
            hoverEnabled: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: summary.swipe.sorting.showMoves()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: Row {
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder"
                    color: SortingPalette.move
                }
                Text {
                    text: movedLink.text
                    font.underline: movedLink.hovered
                    color: SortingPalette.move
                }
            }
        }
        Text {
            objectName: "summaryReassurance"
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            Layout.alignment: Qt.AlignHCenter
            text: summary.figures.reassurance || ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.secondaryText
        }
        SwipeNotice {
            objectName: "undoNotice"
            Layout.fillWidth: true
            text: summary.review ? summary.review.undoNotice : ""
            keyFocus: summary.keyFocus
            screen: summary
        }
        SwipeNotice {
            objectName: "pileNotice"
            Layout.fillWidth: true
            text: summary.review ? summary.review.pileNotice : ""
            keyFocus: summary.keyFocus
            screen: summary
        }
        SwipeNotice {
            objectName: "sortingMessage"
            Layout.fillWidth: true
            text: summary.swipe ? summary.swipe.sorting.message : ""
            keyFocus: summary.keyFocus
            screen: summary
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12

            SummaryButton {
                objectName: "undoLast"
                visible: summary.canUndo
                enabled: visible
                text: Texts.tr("Undo last")
                onClicked: summary.review.undo()
            }
            SummaryButton {
                id: backToDecks
                objectName: "backToDecks"
                Accessible.description: summary.outcome
                text: Texts.tr("Back to decks")
                onClicked: summary.review.close()
            }
            SummaryButton {
                id: nextBatch
                objectName: "nextBatch"
                Accessible.description: summary.outcome
                visible: (summary.figures.next || "").length > 0
                enabled: visible
                primary: true
                text: summary.figures.next || ""
                onClicked: summary.review.startNextBatch()
            }
        }
    }
}
