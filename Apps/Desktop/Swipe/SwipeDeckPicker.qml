import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The decks to review, with the batch size and the order of the next session,
// the way to see kept files again and the kept files' error line.
ScrollView {
    id: picker

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    readonly property SwipeModel swipe: review ? review.swipe : null

    // Back from a deck, its tile (or the first that opens, else the first
    // control) has the focus.
    Component.onCompleted: if (keyFocus !== null && keyFocus.openedDeck >= 0) Qt.callLater(focusDeck)
    function focusDeck() {
        keyFocus.settle(deckToFocus())
    }
    // The deck last opened while it has cards, else the first that has, in
    // sight; else the picker's first control.
    function deckToFocus() {
        const decks = review ? review.decks : []
        const opens = index => index >= 0 && index < decks.length && decks[index].count > 0
        const opened = keyFocus !== null ? keyFocus.openedDeck : -1
        const index = opens(opened) ? opened : decks.findIndex(deck => deck.count > 0)
        if (index < 0)
            return picker.nextItemInFocusChain(true)
        grid.positionViewAtIndex(index, GridView.Contain)
        return grid.itemAtIndex(index)
    }

    // The decks as a lazily built grid, with the title above and the choices
    // and sorting folders below as its header and footer: only the tiles in
    // sight are made. Adaptive columns at least 230 wide, 12 apart.
    GridView {
        id: grid
        objectName: "deckGrid"

        readonly property real spacing: 12
        // The right margin is short by one spacing, which each cell's width
        // takes back after its tile.
        readonly property real available: width - leftMargin - rightMargin
        readonly property int columns: Math.max(1, Math.floor(available / (230 + spacing)))
        // Every built tile's height by index; a row is as tall as its tallest.
        property var tileHeights: ({})
        readonly property real tileHeight: Math.max(150, ...Object.values(tileHeights))

        leftMargin: 20
        rightMargin: 20 - spacing
        topMargin: 20
        bottomMargin: 20
        cellWidth: Math.floor(available / columns)
        cellHeight: tileHeight + spacing
        // The scroll view clips only a view of its own making.
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        // Tiles are cheap: none is made ahead of being scrolled to.
        cacheBuffer: 0
        // One tile per deck, made once, each reading its deck by index: dealing
        // changes what the tiles say, not the tiles. Made anew, the grid gave
        // its first tile the focus, taking it from a control of its header
        // (the first deal, after none), and from the one focused.
        readonly property var decks: picker.review ? picker.review.decks : []
        model: picker.review ? picker.review.deckKinds : 0
        // What a tile reads until the decks are first dealt; never shown.
        readonly property var notDealt: ({ title: "", subtitle: "", symbol: "",
                                           safety: "needsReview", count: 0, countText: "" })

        delegate: SwipeDeckTile {
            required property int index
            objectName: "deckTile"
            // Shown once the decks are first dealt.
            visible: index < grid.decks.length
            width: grid.cellWidth - grid.spacing
            height: grid.tileHeight
            deck: grid.decks[index] || grid.notDealt
            // A deck emptied by dealing again gives the focus to one that
            // opens.
            onActiveFocusChanged: if (!activeFocus && !enabled) Qt.callLater(picker.focusDeck)
            onClicked: {
                picker.keyFocus.byKeys = visualFocus
                picker.keyFocus.openedDeck = index
                picker.keyFocus.opening = true
                picker.review.start(index)
            }
            onImplicitHeightChanged: noteHeight()
            Component.onCompleted: noteHeight()
            function noteHeight() {
                if (grid.tileHeights[index] !== implicitHeight) {
                    grid.tileHeights[index] = implicitHeight
                    grid.tileHeightsChanged()
                }
            }
        }

        header: ColumnLayout {
            width: grid.width - grid.leftMargin - grid.rightMargin - grid.spacing
            spacing: 16

            Text {
                text: Texts.tr("Swipe review")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
            InfoLine {
                Layout.bottomMargin: 16
                text: "← pile · → keep · ↓ later · ↑ move"  // text key
                detail: Texts.tr("One file at a time, in short batches. Swipe left or press ← to put it on the pile, right or → to keep it, down or ↓ to decide later, up or ↑ to move it into a folder. Nothing goes to the Trash until you confirm the pile.")
                color: Theme.secondaryText
            }
        }

        footer: ColumnLayout {
            width: grid.width - grid.leftMargin - grid.rightMargin - grid.spacing
            spacing: 16

            // Each choice keeps its label beside it; where the line is too
            // short for both, the order goes onto a line of its own.
            Flow {
                objectName: "deckChoices"
                Layout.fillWidth: true
                Layout.topMargin: 16 - grid.spacing
                spacing: 16

                RowLayout {
                    spacing: 8
                    Text {
                        text: Texts.tr("Batch size")
                        color: Theme.primaryText
                    }
                    SegmentedPicker {
                        objectName: "batchSizePicker"
                        readonly property var sizes: [10, 20, 50]
                        model: ["10", "20", "50"]
                        currentIndex: picker.swipe ? Math.max(0, sizes.indexOf(picker.swipe.batchSize)) : 1
                        onActivated: index => picker.swipe.batchSize = sizes[index]
                    }
                }
                RowLayout {
                    spacing: 8
                    Text {
                        text: Texts.tr("Order")
                        color: Theme.primaryText
                    }
                    ComboBox {
                        id: orderBox
                        objectName: "orderPicker"
                        Layout.preferredWidth: 220
                        model: picker.review ? picker.review.orders : []
                        currentIndex: picker.review ? picker.review.orderIndex : 0
                        onActivated: index => picker.review.orderIndex = index
                        Accessible.name: Texts.tr("Order")
                        Accessible.description: displayText
                        // The chosen order as plain text: the style's is a
                        // text field, which a screen reader offers as one to
                        // type in.
                        contentItem: Text {
                            leftPadding: 4 - orderBox.padding
                            rightPadding: 4 - orderBox.padding
                            topPadding: 4
                            bottomPadding: 4
                            Accessible.ignored: true
                            text: orderBox.displayText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            color: orderBox.palette.buttonText
                        }
                        // Return opens the list as Space does; in the open
                        // list it chooses.
                        Keys.onReturnPressed: event => openList(event)
                        Keys.onEnterPressed: event => openList(event)
                        function openList(event) {
                            event.accepted = !popup.visible
                            if (event.accepted) {
                                popup.open()
                            }
                        }
                    }
                }
                ActionButton {
                    objectName: "showKeptAgain"
                    visible: picker.swipe !== null && picker.swipe.keptCount > 0
                    text: picker.swipe ? Texts.tr("Show %lld kept files again", [picker.swipe.keptCount]) : ""
                    onClicked: picker.review.showKeptAgain()
                    // It goes once the kept files are dealt back into their
                    // decks: the focus goes on to the deck they came back to.
                    onVisibleChanged: {
                        const deck = !visible && activeFocus ? picker.deckToFocus() : null
                        if (deck !== null)
                            deck.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                visible: picker.swipe !== null && picker.swipe.errorMessage.length > 0
                text: picker.swipe ? picker.swipe.errorMessage : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Theme.red
            }
            SortingFoldersPanel {
                Layout.fillWidth: true
                folders: sortingFolders
                onTutorial: sortingTutorial.open()
            }
        }
    }

    // After the grid, which the scroll view takes as the view it scrolls only
    // when it is the first child. Opened from "How it works"; the picker
    // records nothing.
    SortingTutorialView {
        id: sortingTutorial
        objectName: "pickerSortingTutorial"
        onFinish: sortingTutorial.close()
    }

    SortingFolderList {
        id: sortingFolders
        sorting: picker.swipe ? picker.swipe.sorting : null
        pile: picker.swipe ? picker.swipe.pile : null
    }
}
