import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The Swipe tab: the deck picker while no session runs, the card stack while
// a batch runs, the batch summary when it is done. The decks are dealt again
// when the tab shows and when the pile changes, never during a session.
Item {
    id: view

    property ScanModel scanModel: null

    SwipeReview {
        id: swipeReview
        objectName: "swipeReview"
        swipe: view.scanModel ? view.scanModel.swipe : null
    }

    SwipeFocus {
        id: swipeFocus
    }

    // A session that runs as the view is made (a deck left half-way, the
    // tab shown again) has already brought its screen in, through the
    // change below; a second copy of it would take the focus and go.
    Component.onCompleted: {
        if (shown.item === null) {
            shown.sourceComponent = screenComponent
        }
        swipeFocus.arriving = false
        swipeReview.refresh()
    }

    readonly property Component screenComponent: {
        switch (swipeReview.screen) {
        case "stack": return stack
        case "summary": return summary
        }
        return picker
    }

    // Two loaders take turns for the screen: the one that goes stays, unseen,
    // until the one that comes has settled the focus, so that the focus never
    // falls on the nameless tab around them, which a screen reader reads as
    // an empty panel before the new screen.
    property Loader shown: firstScreen
    onScreenComponentChanged: {
        const other = shown === firstScreen ? secondScreen : firstScreen
        // The other screen still waits to go: the one shown makes way instead.
        if (other.item !== null) {
            shown.sourceComponent = screenComponent
            return
        }
        swipeFocus.leaving = shown
        other.sourceComponent = screenComponent
        shown = other
        // After what the new screen queued as it came, its focus among them.
        Qt.callLater(dropHidden)
    }

    function dropHidden() {
        const hidden = shown === firstScreen ? secondScreen : firstScreen
        hidden.sourceComponent = undefined
        swipeFocus.leaving = null
    }

    Loader {
        id: firstScreen
        anchors.fill: parent
        opacity: view.shown === firstScreen ? 1 : 0
        z: view.shown === firstScreen ? 1 : 0
    }
    Loader {
        id: secondScreen
        anchors.fill: parent
        opacity: view.shown === secondScreen ? 1 : 0
        z: view.shown === secondScreen ? 1 : 0
    }

    Component {
        id: picker
        SwipeDeckPicker {
            objectName: "deckPicker"
            review: swipeReview
            keyFocus: swipeFocus
        }
    }

    Component {
        id: stack
        SwipeStackView {
            review: swipeReview
            keyFocus: swipeFocus
        }
    }

    Component {
        id: summary
        SwipeBatchSummary {
            review: swipeReview
            keyFocus: swipeFocus
        }
    }
}
