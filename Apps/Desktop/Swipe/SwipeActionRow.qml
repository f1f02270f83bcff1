import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// One centred line of the stack's controls; where their labels do not fit in
// `availableWidth`, the decisions show their arrows alone, named by their
// tooltips.
Row {
    id: controls

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    property SortingFolderList folders: null
    property real availableWidth: width
    // Where Tab goes from the Pile button while the tip about the arrow keys
    // shows.
    property Item tipStop: null
    // Where the focus goes once Undo greys out.
    property Item afterUndo: null
    readonly property alias pileButton: pileButton
    readonly property bool sheetOpen: moveControl.sheetOpen
    readonly property var current: review && review.cards.length > 0 ? review.cards[0] : null

    signal decide(string decision)
    signal undo()
    signal togglePreview()

    readonly property real labelledWidth: {
        let sum = -spacing
        for (let index = 0; index < children.length; ++index) {
            const child = children[index]
            if (child.visible) {
                sum += (child.dropsLabel ? child.labelledWidth : child.width) + spacing
            }
        }
        return sum
    }
    readonly property bool tight: labelledWidth > availableWidth
    spacing: 8

    component RowButton: SwipeStackButton {
        keyFocus: controls.keyFocus
        card: controls.current
    }

    RowButton {
        id: pileButton
        objectName: "pileButton"
        symbol: "arrow.left"
        dropsLabel: true
        iconOnly: controls.tight
        text: Texts.tr("Pile")
        ToolTip.text: Texts.tr("Pile (←)")
        // Tab reaches the tip about the arrow keys from here.
        KeyNavigation.tab: controls.tipStop
        onClicked: controls.decide("toss")
    }
    RowButton {
        objectName: "undoButton"
        actsOnCard: false
        symbol: "arrow.uturn.backward.circle"
        iconOnly: true
        text: Texts.tr("Undo")
        ToolTip.text: Texts.tr("Take back the last decision")
        enabled: controls.review !== null && controls.review.canUndo
        onClicked: controls.undo()
        // Undo greys out once nothing is left to take back; the focus goes
        // on to the card rather than to the window's start.
        onActiveFocusChanged: {
            if (!activeFocus && !enabled) {
                controls.afterUndo.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
    RowButton {
        objectName: "previewButton"
        symbol: "eye"
        iconOnly: true
        text: Texts.tr("Preview")
        ToolTip.text: Texts.tr("Preview (space)")
        onClicked: controls.togglePreview()
    }
    RowButton {
        objectName: "revealButton"
        symbol: "folder"
        iconOnly: true
        text: Texts.tr("Show in File Manager")
        ToolTip.text: text
        onClicked: controls.review.reveal()
    }
    RowButton {
        objectName: "laterButton"
        symbol: "arrow.down"
        dropsLabel: true
        iconOnly: controls.tight
        text: Texts.tr("Later")
        ToolTip.text: Texts.tr("Later (↓)")
        onClicked: controls.decide("later")
    }
    MoveControl {
        id: moveControl
        folders: controls.folders
        card: controls.current
        onMove: controls.decide("move")
    }
    RowButton {
        objectName: "keepButton"
        symbol: "arrow.right"
        dropsLabel: true
        iconOnly: controls.tight
        text: Texts.tr("Keep")
        ToolTip.text: Texts.tr("Keep it and stop showing it")
        onClicked: controls.decide("keep")
    }
}
