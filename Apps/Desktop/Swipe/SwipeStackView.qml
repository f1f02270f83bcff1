import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandor
import Tandor.Shared

// One running batch: the header with the way back and the batch's progress,
// up to three cards of which the top one is dragged, and the controls. A
// release beyond the threshold, an arrow key or a button decides the top card;
// it flies out as a detached copy while the next card fades in.
Item {
    id: stack

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    readonly property SwipeModel swipe: review ? review.swipe : null
    readonly property var cards: review ? review.cards : []
    readonly property var current: cards.length > 0 ? cards[0] : null
    readonly property bool reduceMotion: ShellSettings.reduceMotion
    // The window's keys act only while no popup of the stack is open.
    readonly property bool keysActive: !preview.opened && !picker.opened && !moveControl.sheetOpen
                                       && !tutorial.opened

    // Said as a decision by an arrow key lands, where focus was on this
    // screen; a button pressed keeps the focus, to press it again. The line
    // goes blank with any other change unless it is being read.
    readonly property string decisionNotice: review ? review.decisionNotice : ""
    onDecisionNoticeChanged: {
        const focused = Window.activeFocusItem
        if (decisionNotice.length > 0 && keyFocus.isInside(stack, focused)
                && !keyFocus.pressesWithKeys(focused)) {
            decisionLine.say(decisionNotice)
        } else if (decisionNotice.length === 0 && !decisionLine.activeFocus) {
            decisionLine.say("")
        }
    }

    // Applies a decision; Move without a destination asks for a folder first.
    function decide(decision) {
        if (stack.current === null) {
            return
        }
        if (decision === "move" && !review.hasDestination) {
            picker.open()
            return
        }
        const flying = stack.current
        const from = Qt.point(topCard.x, topCard.y)
        const turn = topCard.rotation
        if (review.decide(decision)) {
            preview.close()
            flyer.launch(flying, from, turn, decision)
        }
    }

    function undo() {
        preview.close()
        review.undo()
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

    // Keys of the whole window. Space gives way to a focused control that it
    // presses, so that it still reaches the tabs and the toolbar; Left and
    // Right give way to the focused tab strip, which they move along.
    component KeyShortcut: Shortcut {
        property bool givesWay: false
        property bool givesWayToTabs: false
        autoRepeat: false
        context: Qt.WindowShortcut
        enabled: stack.keysActive
                 && !(givesWay && stack.keyFocus.pressesWithKeys(stack.Window.activeFocusItem))
                 && !(givesWayToTabs && stack.Window.activeFocusItem instanceof T.TabButton)
        onActivated: stack.keyFocus.byKeys = true
    }
    KeyShortcut { sequences: ["Left"]; givesWayToTabs: true; onActivated: stack.decide("toss") }
    KeyShortcut { sequences: ["Right"]; givesWayToTabs: true; onActivated: stack.decide("keep") }
    KeyShortcut { sequences: ["Down"]; onActivated: stack.decide("later") }
    KeyShortcut { sequences: ["Up"]; onActivated: stack.decide("move") }
    KeyShortcut { sequences: ["Backspace", "Delete"]; onActivated: stack.undo() }
    KeyShortcut { sequences: ["Escape"]; onActivated: stack.leave() }
    KeyShortcut {
        sequences: ["Space"]
        givesWay: true
        onActivated: stack.togglePreview()
    }

    // A control of the stack. One shown by its icon alone is a compact square
    // with its label as tooltip and accessible name; the style's minimum width
    // would otherwise leave it a wide, mostly empty button.
    component StackButton: Button {
        id: button
        property string symbol
        property bool iconOnly: false
        // What a screen reader hears it acts on: the top card's file, or, for
        // a control that does not act on it, what its tooltip says.
        property bool actsOnCard: true
        // A decision that shows its label while the row has room for it;
        // the row weighs its width with the label before it drops labels.
        property bool dropsLabel: false
        readonly property real labelledWidth:
            Math.max(implicitBackgroundWidth + leftInset + rightInset,
                     glyph.implicitWidth + 6 + label.implicitWidth + leftPadding + rightPadding)
        implicitWidth: iconOnly ? Math.max(implicitHeight, implicitContentWidth + leftPadding + rightPadding)
                                : Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                           implicitContentWidth + leftPadding + rightPadding)
        // Reached with Tab only: a click leaves the focus, and with it what
        // Space does, where it was.
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        // The face in the system's colours, as the label is: the style's own
        // stays light in a dark theme, under a light label.
        palette.button: Theme.palette.button
        Accessible.name: text
        Accessible.description: actsOnCard && stack.current !== null ? stack.current.name || ""
                                                                     : ToolTip.text
        Accessible.onPressAction: clicked()
        ToolTip.visible: hovered && ToolTip.text.length > 0
        ToolTip.delay: 600
        // Space presses it as the style does, Return and Enter too.
        Keys.onReturnPressed: press()
        Keys.onEnterPressed: press()
        onPressed: stack.keyFocus.byKeys = visualFocus
        function press() {
            stack.keyFocus.byKeys = true
            clicked()
        }
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                id: glyph
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                color: button.enabled ? Theme.primaryText : Theme.secondaryText
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                visible: !button.iconOnly
                text: button.text
                color: button.enabled ? Theme.primaryText : Theme.secondaryText
            }
        }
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

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    StackButton {
                        objectName: "decksButton"
                        actsOnCard: false
                        flat: true
                        symbol: "chevron.left"
                        text: Texts.tr("Decks")
                        ToolTip.text: Texts.tr("Back to decks (Esc)")
                        onClicked: stack.leave()
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: stack.review ? stack.review.deckTitle : ""
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.primaryText
                    }
                    Text {
                        objectName: "batchProgress"
                        text: stack.review ? stack.review.progressText : ""
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.secondaryText
                    }
                }
                // The batch's bar, and beside it what this deck put on the
                // pile and what the last decision did with the card that came
                // next, on one line whose height is kept from the first card
                // on: a decision takes no height from the card or the
                // controls in a short window.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.minimumHeight: tossed.implicitHeight
                    spacing: 12
                    // A thin track: the style's own bar is a tall white field
                    // that reads as an empty text box under the title.
                    ProgressBar {
                        id: batchBar
                        objectName: "batchBar"
                        Layout.fillWidth: !tossed.visible && !decisionLine.visible
                        Layout.preferredWidth: 120
                        Layout.alignment: Qt.AlignVCenter
                        from: 0
                        to: stack.review ? Math.max(stack.review.batchLength, 1) : 1
                        value: stack.review ? stack.review.doneInBatch : 0
                        background: Rectangle {
                            implicitHeight: 6
                            radius: 3
                            color: Qt.rgba(Theme.primaryText.r, Theme.primaryText.g, Theme.primaryText.b, 0.1)
                        }
                        contentItem: Item {
                            implicitHeight: 6
                            Rectangle {
                                width: batchBar.visualPosition * parent.width
                                height: parent.height
                                radius: 3
                                color: Theme.wine
                            }
                        }
                    }
                    Text {
                        id: tossed
                        visible: text.length > 0
                        text: stack.review ? stack.review.tossedText : ""
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font.pixelSize: 11
                        color: Theme.secondaryText
                    }
                    SpokenLine {
                        id: decisionLine
                        objectName: "decisionLine"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                }
            }

            // The keys tip takes room of its own under the header while it
            // shows, over neither the card nor the controls.
            Item {
                id: keysTipRoom
                visible: keysTipPopup.show
                Layout.fillWidth: true
                Layout.preferredHeight: keysTipPopup.implicitHeight
                Item {
                    id: keysTipAnchor
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -8
                }
            }

            Item {
                id: area
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                readonly property real cardWidth: Math.min(width, 520)
                readonly property real cardX: (width - cardWidth) / 2
                // The cards behind peek out 7 points each below the top card,
                // enough to show a stack in a window whose height goes to
                // the picture.
                readonly property real behind: 14
                readonly property real fullPreview: 230
                // While the keys tip takes its room the picture gives way
                // further, so the controls stay in a short window.
                readonly property real leastPreview: keysTipRoom.visible ? 24 : 72
                // A short window takes height from the preview first.
                readonly property real previewHeight:
                    Math.max(leastPreview, Math.min(fullPreview, height - behind - topCard.restHeight))
                Layout.minimumHeight: leastPreview + topCard.restHeight + behind

                // The two places behind the top card stay for the whole batch,
                // each shown while a card lies there.
                Repeater {
                    model: 2
                    SwipeCardView {
                        required property int index
                        readonly property int depth: 2 - index
                        visible: depth < stack.cards.length
                        x: area.cardX
                        y: 7 * depth
                        z: -depth
                        width: area.cardWidth
                        transformOrigin: Item.Top
                        scale: 1 - 0.04 * depth
                        previewHeight: area.previewHeight
                        peeking: true
                        value: stack.cards[depth] || ({})
                    }
                }

                SwipeCardView {
                    id: topCard
                    objectName: "topCard"
                    property real dragX: 0
                    property real dragY: 0
                    visible: stack.current !== null
                    x: area.cardX + dragX
                    y: dragY
                    z: 1
                    width: area.cardWidth
                    previewHeight: area.previewHeight
                    rotation: dragX / 25
                    value: stack.current || ({})
                    // The place to act from by keys, between the way back and
                    // the controls: Space there opens the preview.
                    activeFocusOnTab: true

                    SwipeStamp {
                        objectName: "stamp"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: parent.top
                        anchors.topMargin: 20
                        value: stack.review ? stack.review.stampAt(topCard.dragX, topCard.dragY) : ({})
                    }

                    DragHandler {
                        id: dragger
                        target: null
                        dragThreshold: 10
                        // A card being dragged stays with the hand, not the page.
                        grabPermissions: PointerHandler.CanTakeOverFromAnything
                        onTranslationChanged: {
                            if (active) {
                                springBack.stop()
                                topCard.dragX = translation.x
                                topCard.dragY = translation.y
                            }
                        }
                        onActiveChanged: {
                            if (active) {
                                stack.keyFocus.byKeys = false
                            } else {
                                stack.release(topCard.dragX, topCard.dragY)
                            }
                        }
                    }

                    ParallelAnimation {
                        id: springBack
                        SpringAnimation { target: topCard; property: "dragX"; to: 0; spring: 4; damping: 0.35 }
                        SpringAnimation { target: topCard; property: "dragY"; to: 0; spring: 4; damping: 0.35 }
                    }

                    // A new card starts at rest and fades in.
                    onValueChanged: {
                        springBack.stop()
                        dragX = 0
                        dragY = 0
                        fadeIn.restart()
                        shown.restart()
                    }
                    NumberAnimation on opacity {
                        id: fadeIn
                        from: stack.reduceMotion ? 1 : 0
                        to: 1
                        duration: stack.reduceMotion ? 0 : 150
                    }
                    // Once the next card has faded in, the stack takes decisions
                    // again.
                    Timer {
                        id: shown
                        interval: fadeIn.duration
                        onTriggered: if (stack.review && stack.review.pending) stack.review.cardShown()
                    }
                }

                // The decided card, detached from the session, flying out.
                SwipeCardView {
                    id: flyer
                    objectName: "flyingCard"
                    visible: false
                    z: 2
                    width: area.cardWidth
                    previewHeight: area.previewHeight

                    function launch(card, from, turn, decision) {
                        const offsets = {
                            "keep": Qt.point(700, 0), "toss": Qt.point(-700, 0),
                            "later": Qt.point(0, 600), "move": Qt.point(0, -600)
                        }
                        const offset = offsets[decision]
                        value = card
                        x = from.x
                        y = from.y
                        rotation = turn
                        opacity = 1
                        flyX.to = from.x + offset.x
                        flyY.to = from.y + offset.y
                        visible = !stack.reduceMotion
                        if (visible) {
                            flight.restart()
                        }
                    }

                    ParallelAnimation {
                        id: flight
                        NumberAnimation { id: flyX; target: flyer; property: "x"; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { id: flyY; target: flyer; property: "y"; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { target: flyer; property: "opacity"; to: 0; duration: 220; easing.type: Easing.OutQuad }
                        onFinished: flyer.visible = false
                    }
                }
            }

            Text {
                id: undoNotice
                Layout.fillWidth: true
                visible: text.length > 0
                objectName: "undoNotice"
                text: stack.review ? stack.review.undoNotice : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true
                onTextChanged: stack.keyFocus.announce(stack, undoNotice)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 11
                color: Theme.secondaryText
            }

            Text {
                id: sortingMessage
                Layout.fillWidth: true
                visible: stack.swipe !== null && stack.swipe.sorting.message.length > 0
                objectName: "sortingMessage"
                text: stack.swipe ? stack.swipe.sorting.message : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true
                onTextChanged: stack.keyFocus.announce(stack, sortingMessage)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 11
                color: Theme.secondaryText
            }

            // One centred line of controls; where their labels do not fit,
            // the decisions show their arrows alone, named by their tooltips.
            Row {
                id: controls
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
                readonly property bool tight: labelledWidth > column.width
                Layout.alignment: Qt.AlignHCenter
                spacing: 8

                StackButton {
                    id: pileButton
                    objectName: "pileButton"
                    symbol: "arrow.left"
                    dropsLabel: true
                    iconOnly: controls.tight
                    text: Texts.tr("Pile")
                    ToolTip.text: Texts.tr("Pile (←)")
                    // Tab reaches the tip about the arrow keys from here.
                    KeyNavigation.tab: keysTipPopup.visible ? keysTipPopup.closeButton : null
                    onClicked: stack.decide("toss")
                }
                StackButton {
                    objectName: "undoButton"
                    actsOnCard: false
                    symbol: "arrow.uturn.backward.circle"
                    iconOnly: true
                    text: Texts.tr("Undo")
                    ToolTip.text: Texts.tr("Take back the last decision")
                    enabled: stack.review !== null && stack.review.canUndo
                    onClicked: stack.undo()
                    // Undo greys out once nothing is left to take back; the
                    // focus goes on to the card rather than to the window's
                    // start.
                    onActiveFocusChanged: {
                        if (!activeFocus && !enabled) {
                            topCard.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                }
                StackButton {
                    objectName: "previewButton"
                    symbol: "eye"
                    iconOnly: true
                    text: Texts.tr("Preview")
                    ToolTip.text: Texts.tr("Preview (space)")
                    onClicked: stack.togglePreview()
                }
                StackButton {
                    objectName: "revealButton"
                    symbol: "folder"
                    iconOnly: true
                    text: Texts.tr("Show in File Manager")
                    ToolTip.text: text
                    onClicked: stack.review.reveal()
                }
                StackButton {
                    objectName: "laterButton"
                    symbol: "arrow.down"
                    dropsLabel: true
                    iconOnly: controls.tight
                    text: Texts.tr("Later")
                    ToolTip.text: Texts.tr("Later (↓)")
                    onClicked: stack.decide("later")
                }
                MoveControl {
                    id: moveControl
                    folders: sortingFolders
                    onMove: stack.decide("move")
                }
                StackButton {
                    objectName: "keepButton"
                    symbol: "arrow.right"
                    dropsLabel: true
                    iconOnly: controls.tight
                    text: Texts.tr("Keep")
                    ToolTip.text: Texts.tr("Keep it and stop showing it")
                    onClicked: stack.decide("keep")
                }
            }
        }
    }

    // Shown whenever the stack comes on screen until it has been finished once.
    SortingTutorialView {
        id: tutorial
        objectName: "sortingTutorial"
        onFinish: {
            tutorial.close()
            stack.review.tutorialSeen = true
        }
    }
    Component.onCompleted: {
        keyFocus.settle(topCard)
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
    // Only once the tutorial has been finished: one thing to read at a time
    // (the tutorial opens after the stack, so its being open is known late).
    FeatureTipPopup {
        id: keysTipPopup
        objectName: "keysTip"
        tip: keysTip
        target: keysTipAnchor
        tabFrom: pileButton
        show: stack.visible && !keysTip.dismissed && stack.review !== null
              && stack.review.tutorialSeen && !tutorial.visible
    }

    // The top card's file, larger, with its name, size and type.
    Popup {
        id: preview
        objectName: "preview"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 80 : 600, 980)
        modal: true
        focus: true
        padding: 16

        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            focus: true
            // The window's Space does not reach past a modal popup.
            Keys.onSpacePressed: preview.close()
            SwipeCardView {
                objectName: "previewCard"
                Layout.fillWidth: true
                showsType: true
                value: stack.current || ({})
            }
        }
    }

    function release(w, h) {
        const decision = review.pending ? "" : review.releaseAt(w, h)
        if (decision === "" || decision === "move") {
            if (stack.reduceMotion) {
                topCard.dragX = 0
                topCard.dragY = 0
            } else {
                springBack.restart()
            }
        }
        if (decision !== "") {
            stack.decide(decision)
        }
    }
}
