import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tandor.Shared

// One card: a large preview of the file, its name and size, the folder it lies
// in, the safety of its deck and the evidence for dealing it. No gestures.
Rectangle {
    id: card

    // position, name, sizeText, location, safety, evidence, thumbnail, type.
    property var value: ({})
    // The preview adds the file's type under its location.
    property bool showsType: false
    // The stack lowers it in a short window: the card gives up picture before
    // its texts grow small.
    property real previewHeight: 230
    // A card behind the top one shows its frame and picture: its texts,
    // shrunk with it and mostly covered, would not be readable.
    property bool peeking: false
    // A name that breaks between words may take a second line; where it may
    // not, it stays on one line cut in the middle.
    property bool nameMayWrap: true
    // The height a second line of the name adds, whether or not it takes it.
    readonly property real secondNameLine: wrappedName.fits && wrappedName.lineCount > 1
                                           ? nameMetrics.height : 0
    // The lines of evidence give way to the picture in a short window; the
    // preview and what a screen reader reads of the card keep them.
    property bool showsEvidence: true
    // The height the lines of evidence add, whether or not they show.
    readonly property real evidenceHeight: {
        let lines = 0
        let sum = 0
        for (let index = 0; index < evidence.children.length; ++index) {
            const row = evidence.children[index]
            if (row.lineHeight !== undefined && row.line.text.length > 0) {
                sum += row.lineHeight
                ++lines
            }
        }
        return sum + Math.max(0, lines - 1) * evidence.spacing + column.spacing
    }
    // The most lines of evidence a card brings.
    readonly property int evidenceRows: 4

    implicitHeight: previewHeight + restHeight
    // Where the line of the name and size starts and ends, from the card's top.
    readonly property real nameTop: texts.y + nameRow.y
    readonly property real nameBottom: nameTop + nameRow.height
    // Where the last of the texts ends: the evidence's, when it shows.
    readonly property real textsBottom: texts.y + texts.height
    // Everything but the preview: the inset, the texts and the space between.
    // Inset and spacing are kept tight, leaving the height to the picture.
    readonly property real inset: 14
    readonly property real restHeight: column.implicitHeight + 2 * inset + texts.anchors.topMargin
    // The same with the name on one line and no evidence, summed from the
    // texts themselves: the column's height follows the name's lines and the
    // evidence only at its next layout, and a stack that weighed it against
    // them would flip both back and forth from frame to frame.
    readonly property real leastRestHeight: 2 * inset + texts.anchors.topMargin
                                            + cardSize.implicitHeight
                                            + column.spacing + location.implicitHeight
                                            + (showsType ? column.spacing + typeLine.implicitHeight : 0)
                                            + column.spacing + badge.implicitHeight
    radius: 16
    color: Theme.palette.window
    border.color: Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g, Theme.secondaryText.b, 0.2)
    border.width: 1

    // One element that reads out what the card shows; its texts are not
    // read a second time on their own.
    Accessible.role: Accessible.Pane
    Accessible.name: [card.value.name, card.value.sizeText, card.value.location,
                      card.showsType ? card.value.type : "", badge.text]
                     .concat((card.value.evidence || []).map(line => line.text))
                     .filter(text => text && text.length > 0).join(", ")

    // The card's fill is opaque, so a glow behind it draws only the shadow.
    RectangularGlow {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        glowRadius: 10
        spread: 0
        cornerRadius: card.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.15)
    }

    Rectangle {
        id: preview
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: card.inset
        height: card.previewHeight
        radius: 10
        clip: true
        color: Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g, Theme.secondaryText.b, 0.08)

        // The icon first, in the card's first frame; the picture over it
        // once it is made. One transparent pixel means there is none.
        readonly property bool hasPicture: thumbnail.status === Image.Ready
                                           && thumbnail.implicitWidth > 1
        readonly property bool hasIcon: icon.status === Image.Ready && icon.implicitWidth > 1

        Image {
            id: icon
            objectName: "cardIcon"
            anchors.fill: parent
            anchors.margins: Math.min(50, parent.height / 5)
            visible: !parent.hasPicture && parent.hasIcon
            fillMode: Image.PreserveAspectFit
            source: card.value.icon || ""
            sourceSize.width: 128
            sourceSize.height: 128
        }
        SymbolIcon {
            anchors.centerIn: parent
            visible: !parent.hasPicture && !parent.hasIcon
            name: "doc"
            size: Math.max(16, Math.min(parent.width, parent.height)
                               - Math.min(100, parent.height / 2))
            color: Theme.secondaryText
        }
        Image {
            id: thumbnail
            objectName: "cardThumbnail"
            anchors.fill: parent
            visible: parent.hasPicture
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            source: card.value.thumbnail || ""
            sourceSize.width: 960
            sourceSize.height: 600
        }
    }

    // A line of the name, for the height a second one adds.
    FontMetrics {
        id: nameMetrics
        font: cardName.font
    }

    // The texts follow the preview's height inside an item of their own:
    // Qt 6.4 lays a layout that moves out again at once, in the middle of
    // the window's layout, over the rows of the card that came before, and
    // crashes on them.
    Item {
        id: texts
        opacity: card.peeking ? 0 : 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: preview.bottom
        anchors.leftMargin: card.inset
        anchors.rightMargin: card.inset
        anchors.topMargin: 8
        height: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 6

            // The size keeps its own width at the row's end and the name takes
            // the rest. Anchored: a RowLayout kept the width the size had
            // before a deck's first card came, none, and drew it past the
            // card's edge.
            Item {
                id: nameRow
                Layout.fillWidth: true
                implicitHeight: Math.max(cardName.implicitHeight, cardSize.implicitHeight)
                // Two lines when the name breaks between words; else one line
                // cut in the middle, so the end and the extension stay.
                Text {
                    id: wrappedName
                    visible: false
                    width: cardName.width
                    text: cardName.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    font: cardName.font
                    readonly property bool fits: !truncated && contentWidth <= width + 0.5
                }
                Text {
                    id: cardName
                    objectName: "cardName"
                    anchors.left: parent.left
                    anchors.right: cardSize.left
                    anchors.rightMargin: 5
                    Accessible.ignored: true
                    text: card.value.name || ""
                    textFormat: Text.PlainText
                    readonly property bool wraps: card.nameMayWrap && wrappedName.fits
                    wrapMode: wraps ? Text.Wrap : Text.NoWrap
                    maximumLineCount: 2
                    elide: wraps ? Text.ElideNone : Text.ElideMiddle
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Theme.primaryText
                }
                Text {
                    id: cardSize
                    objectName: "cardSize"
                    anchors.right: parent.right
                    Accessible.ignored: true
                    text: card.value.sizeText || ""
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Theme.primaryText
                }
            }
            Text {
                id: location
                Layout.fillWidth: true
                Accessible.ignored: true
                text: card.value.location || ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.pixelSize: 11
                color: Theme.secondaryText
            }
            Text {
                id: typeLine
                objectName: "cardType"
                Layout.fillWidth: true
                visible: card.showsType
                Accessible.ignored: true
                text: card.value.type || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: Theme.secondaryText
            }
            SafetyBadge {
                id: badge
                readable: false
                level: card.value.safety || "needsReview"
            }
            // As many rows as a card can bring lines, those past this card's
            // hidden: a new card fills the rows in place. A row made anew for
            // each card left the one it replaced to be destroyed while the
            // layouts above still held it. The rows take their width from the
            // card rather than from a layout, so that what they would take
            // is known while they are hidden too.
            Column {
                id: evidence
                objectName: "cardEvidence"
                Layout.fillWidth: true
                visible: card.showsEvidence
                spacing: 4
                Repeater {
                    model: card.evidenceRows
                    // The icon beside the line's first line, however it wraps.
                    Item {
                        required property int index
                        readonly property var line: (card.value.evidence || [])[index]
                                                    || ({ text: "", observed: false })
                        readonly property real lineHeight: Math.max(lineText.implicitHeight,
                                                                    lineIcon.y + lineIcon.height)
                        visible: line.text.length > 0
                        width: texts.width
                        height: lineHeight
                        SymbolIcon {
                            id: lineIcon
                            y: 1
                            name: line.observed ? "checkmark" : "bulb"
                            color: line.observed ? Theme.primaryText : Theme.secondaryText
                        }
                        Text {
                            id: lineText
                            x: lineIcon.width + 6
                            width: parent.width - x
                            Accessible.ignored: true
                            text: line.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: line.observed ? Theme.primaryText : Theme.secondaryText
                        }
                    }
                }
            }
        }
    }
}
