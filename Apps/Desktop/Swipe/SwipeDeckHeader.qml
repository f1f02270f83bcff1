import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The running batch's header: the way back to the decks, the deck's title and
// the batch's progress, and under them the batch's bar beside the line that
// tells the last decision.
ColumnLayout {
    id: header

    property SwipeReview review: null
    property SwipeFocus keyFocus: null
    // The line that tells the last decision.
    readonly property alias line: decisionLine

    signal leave()

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        SwipeStackButton {
            objectName: "decksButton"
            keyFocus: header.keyFocus
            actsOnCard: false
            flat: true
            symbol: "chevron.left"
            text: Texts.tr("Decks")
            ToolTip.text: Texts.tr("Back to decks (Esc)")
            onClicked: header.leave()
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: header.review ? header.review.deckTitle : ""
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
            text: header.review ? header.review.progressText : ""
            Accessible.role: Accessible.StaticText
            Accessible.name: Texts.spoken(text)
            color: Theme.secondaryText
        }
    }
    // The batch's bar, and beside it what this deck put on the pile and what
    // the last decision did with the card that came next, on one line whose
    // height is kept from the first card on: a decision takes no height from
    // the card or the controls in a short window.
    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: tossed.implicitHeight
        spacing: 12
        // A thin track: the style's own bar is a tall white field that reads
        // as an empty text box under the title.
        ProgressBar {
            id: batchBar
            objectName: "batchBar"
            Layout.fillWidth: !tossed.visible && !decisionLine.visible
            Layout.preferredWidth: 120
            Layout.alignment: Qt.AlignVCenter
            from: 0
            to: header.review ? Math.max(header.review.batchLength, 1) : 1
            value: header.review ? header.review.doneInBatch : 0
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
            objectName: "tossedLine"
            visible: text.length > 0
            text: header.review ? header.review.tossedText : ""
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
