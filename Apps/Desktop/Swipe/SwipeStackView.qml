import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One running batch: the header with the way back and the batch's progress,
// the card stack and the controls. A release beyond the threshold, an arrow
// key or a button decides the top card.
Item {
    id: stack

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    readonly property SwipeModel swipe: review ? review.swipe : null
    readonly property var cards: review ? review.cards : []
    readonly property var current: cards.length > 0 ? cards[0] : null
    // The window's keys act only while no popup of the stack is open.
    readonly property bool keysActive: !preview.opened && !picker.opened && !actions.sheetOpen
                                       && !tutorial.opened

    // What a decision or an undo did is said as it lands, and so is what the
    // pile's own Undo took of this deck off the pile. The line goes blank
    // with any other change unless it is being read.
    readonly property string decisionNotice: review ? review.decisionNotice : ""
    onDecisionNoticeChanged: {
        if (decisionNotice.length > 0) {
            tell(decisionNotice, keyFocus.byKeys)
        } else if (!header.line.activeFocus) {
            header.line.say("")
        }
    }
    readonly property string pileNotice: review ? review.pileNotice : ""
    onPileNoticeChanged: if (pileNotice.length > 0) tell(pileNotice, false)

    // The line takes the focus from wherever it is on this screen, the
    // button that was pressed included, so that a screen reader reads it;
    // from elsewhere in the window only after a key of the deck, and never
    // from an open popup. Else it only shows, true for when the focus comes.
    function tell(notice, byKeys) {
        // A stack on its way out has nothing more to say.
        if (keyFocus.isInside(keyFocus.leaving, stack)) {
            return
        }
        const focused = Window.activeFocusItem
        if (keyFocus.isInside(stack, focused) || keyFocus.isInside(preview.contentItem, focused)
                || (byKeys && stack.visible && !keyFocus.isInside(Overlay.overlay, focused))) {
            header.line.say(notice)
        } else {
            header.line.show(notice)
        }
    }

    // Applies a decision; Move without a destination asks for a folder first.
    function decide(decision) {
        if (stack.current === null) {
            return
        }
        if (decision === "move" && !review.hasDestination) {
            preview.close()
            picker.open()
            return
        }
        const flying = stack.current
        const from = Qt.point(cardStack.topCard.x, cardStack.topCard.y)
        const turn = cardStack.topCard.rotation
        // The line says it from the preview too, which then leaves the
        // focus on the line.
        if (review.decide(decision)) {
            preview.close()
            cardStack.fly(flying, from, turn, decision)
        }
    }

    function undo() {
        review.undo()
        preview.close()
    }

    function togglePreview() {
        if (preview.opened) {
            preview.close()
        } else if (stack.current !== null) {
            preview.open()
        }
    }

    // Back to the decks, keeping what was decided.
    function leave() {
        preview.close()
        review.close()
    }

    SwipeStackKeys {
        keyFocus: stack.keyFocus
        deck: stack
        active: stack.keysActive
        onDecide: decision => stack.decide(decision)
        onUndo: stack.undo()
        onLeave: stack.leave()
        onTogglePreview: stack.togglePreview()
    }

    // The page scrolls once the card, its preview at its least, no longer
    // fits: the card's texts keep their size at every window size.
    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * column.y)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: page.width - 2 * x
            height: page.contentHeight - 2 * y
            spacing: 8

            SwipeDeckHeader {
                id: header
                Layout.fillWidth: true
                review: stack.review
                keyFocus: stack.keyFocus
                onLeave: stack.leave()
            }

            SwipeCardStack {
                id: cardStack
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                review: stack.review
                keyFocus: stack.keyFocus
                onSwiped: decision => stack.decide(decision)
            }

            SwipeNotice {
                objectName: "undoNotice"
                Layout.fillWidth: true
                text: stack.review ? stack.review.undoNotice : ""
                keyFocus: stack.keyFocus
                screen: stack
            }

            SwipeNotice {
                objectName: "sortingMessage"
                Layout.fillWidth: true
                text: stack.swipe ? stack.swipe.sorting.message : ""
                keyFocus: stack.keyFocus
                screen: stack
                focusBack: cardStack.topCard
            }

            SwipeActionRow {
                id: actions
                objectName: "actionRow"
                Layout.alignment: Qt.AlignHCenter
                review: stack.review
                keyFocus: stack.keyFocus
                folders: sortingFolders
                availableWidth: column.width
                tipStop: keysTipPopup.visible ? keysTipPopup.closeButton : null
                afterUndo: cardStack.topCard
                onDecide: decision => stack.decide(decision)
                onUndo: stack.undo()
                onTogglePreview: stack.togglePreview()
            }
        }
    }

    // Shown as the stack comes on screen until it has been closed once, by
    // its buttons or by Escape: a tour put away stays away.
    SortingTutorialView {
        id: tutorial
        objectName: "sortingTutorial"
        onFinish: tutorial.close()
        onClosed: {
            if (stack.review !== null)
                stack.review.tutorialSeen = true
        }
    }
    Component.onCompleted: {
        keyFocus.settle(cardStack.topCard)
        if (review && !review.tutorialSeen) {
            tutorial.open()
        }
    }

    SortingFolderList {
        id: sortingFolders
        sorting: stack.swipe ? stack.swipe.sorting : null
        pile: stack.swipe ? stack.swipe.pile : null
    }

    // Move without a destination asks for one first, then moves.
    DestinationPickerSheet {
        id: picker
        objectName: "destinationPicker"
        folders: sortingFolders
        onDone: chosen => {
            picker.close()
            if (chosen) {
                stack.decide("move")
            }
        }
    }

    FeatureTip {
        id: keysTip
        tip: FeatureTip.SwipeKeys
    }
    // Above the first of the controls it explains, over the card rather than
    // taking height from it; raised over the picture where it would cover any
    // of the card's texts, which a user decides by: the name, where the file
    // lies, its safety and the lines of evidence. Only once the
    // tutorial has been finished: one thing to read at a time (the tutorial
    // opens after the stack, so its being open is known late).
    FeatureTipPopup {
        id: keysTipPopup
        objectName: "keysTip"
        tip: keysTip
        target: actions.pileButton
        within: column
        placeAbove: true
        readonly property real shownAbove: actions.y - 8
        raisedBy: shownAbove - implicitHeight >= cardStack.y + cardStack.topCard.textsBottom + 4
                  ? 0 : shownAbove - (cardStack.y + cardStack.topCard.nameTop - 4)
        tabFrom: actions.pileButton
        show: stack.visible && !keysTip.dismissed && stack.review !== null
              && stack.review.tutorialSeen && !tutorial.visible
    }

    SwipeCardPreview {
        id: preview
        objectName: "preview"
        keyFocus: stack.keyFocus
        card: stack.current
        onDecide: decision => stack.decide(decision)
        onUndo: stack.undo()
    }
}
