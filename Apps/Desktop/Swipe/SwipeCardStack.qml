import QtQuick
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// Up to three cards of the running batch, of which the top one is dragged, and
// the decided card flying out as a detached copy while the next one fades in.
Item {
    id: area

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    // Kept as the batch ends or the deck closes, while the stack waits to
    // go: the card that has the focus stays until the next screen has taken
    // it.
    property var cards: []
    Binding on cards {
        value: area.review.cards
        when: area.review !== null && area.review.screen === "stack"
        restoreMode: Binding.RestoreNone
    }
    readonly property var current: cards.length > 0 ? cards[0] : null
    readonly property bool reduceMotion: ShellSettings.reduceMotion
    readonly property alias topCard: topCard

    // A release beyond the threshold asks for the decision it points to.
    signal swiped(string decision)

    readonly property real cardWidth: Math.min(width, 520)
    readonly property real cardX: (width - cardWidth) / 2
    // The cards behind peek out 7 points each below the top card, enough to
    // show a stack in a window whose height goes to the picture.
    readonly property real behind: 14
    readonly property real fullPreview: 230
    readonly property real leastPreview: 72
    // A short window takes height from the picture down to this much; then
    // the lines of evidence give theirs, and a name keeps to one line.
    readonly property real previewKept: 120
    readonly property real roomForTexts: height - behind - previewKept
    // Weighed against the card's texts at their least (a name on one line, no
    // evidence), which neither choice changes.
    readonly property bool evidenceShows: roomForTexts - topCard.leastRestHeight
                                          >= topCard.evidenceHeight
    readonly property bool namesMayWrap: roomForTexts - topCard.leastRestHeight
                                         - (evidenceShows ? topCard.evidenceHeight : 0)
                                         >= topCard.secondNameLine
    // A short window takes height from the preview first.
    readonly property real previewHeight:
        Math.max(leastPreview, Math.min(fullPreview, height - behind - topCard.restHeight))
    Layout.minimumHeight: leastPreview + topCard.restHeight + behind

    // Sends the decided card out from where it lay, turned as it was.
    function fly(card, from, turn, decision) {
        flyer.launch(card, from, turn, decision)
    }

    function release(w, h) {
        const decision = review.pending ? "" : review.releaseAt(w, h)
        if (decision === "" || decision === "move") {
            if (area.reduceMotion) {
                topCard.dragX = 0
                topCard.dragY = 0
            } else {
                springBack.restart()
            }
        }
        if (decision !== "") {
            area.swiped(decision)
        }
    }

    // The two places behind the top card stay for the whole batch, each
    // shown while a card lies there.
    Repeater {
        model: 2
        SwipeCardView {
            required property int index
            readonly property int depth: 2 - index
            visible: depth < area.cards.length
            x: area.cardX
            y: 7 * depth
            z: -depth
            width: area.cardWidth
            transformOrigin: Item.Top
            scale: 1 - 0.04 * depth
            previewHeight: area.previewHeight
            nameMayWrap: area.namesMayWrap
            showsEvidence: area.evidenceShows
            peeking: true
            value: area.cards[depth] || ({})
        }
    }

    SwipeCardView {
        id: topCard
        objectName: "topCard"
        property real dragX: 0
        property real dragY: 0
        visible: area.current !== null
        x: area.cardX + dragX
        y: dragY
        z: 1
        width: area.cardWidth
        previewHeight: area.previewHeight
        nameMayWrap: area.namesMayWrap
        showsEvidence: area.evidenceShows
        rotation: dragX / 25
        value: area.current || ({})
        // The place to act from by keys, between the way back and the
        // controls: Space there opens the preview.
        activeFocusOnTab: true

        SwipeStamp {
            objectName: "stamp"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 20
            value: area.review ? area.review.stampAt(topCard.dragX, topCard.dragY) : ({})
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
                    area.keyFocus.byKeys = false
                } else {
                    area.release(topCard.dragX, topCard.dragY)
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
            from: area.reduceMotion ? 1 : 0
            to: 1
            duration: area.reduceMotion ? 0 : 150
        }
        // Once the next card has faded in, the stack takes decisions again.
        Timer {
            id: shown
            interval: fadeIn.duration
            onTriggered: if (area.review && area.review.pending) area.review.cardShown()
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
        nameMayWrap: area.namesMayWrap
        showsEvidence: area.evidenceShows
        property int flightDuration: 220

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
            visible = !area.reduceMotion
            if (visible) {
                flight.restart()
            }
        }

        ParallelAnimation {
            id: flight
            objectName: "flight"
            NumberAnimation { id: flyX; target: flyer; property: "x"; duration: flyer.flightDuration; easing.type: Easing.OutQuad }
            NumberAnimation { id: flyY; target: flyer; property: "y"; duration: flyer.flightDuration; easing.type: Easing.OutQuad }
            NumberAnimation { target: flyer; property: "opacity"; to: 0; duration: flyer.flightDuration; easing.type: Easing.OutQuad }
            onFinished: flyer.visible = false
        }
    }
}
