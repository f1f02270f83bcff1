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

    Component.onCompleted: swipeReview.refresh()

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (swipeReview.screen) {
            case "stack": return stack
            case "summary": return summary
            }
            return picker
        }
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
