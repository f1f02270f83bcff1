import QtQuick
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One page of the tour: square art above a large title and a subtitle, all
// centred. The art is laid out at its design size and scaled as a whole to
// the side TourGeometry.artSide gives for the height; the page never scrolls.
// The focus the page is given goes straight on to its heading: a focus that
// stopped on the page first was read as a nameless place before the heading.
FocusScope {
    id: page

    property string title  // text key
    property string subtitle  // text key
    property Component art
    // The least empty space kept under the subtitle.
    property real bottomRoom: 8
    // An art with a caption (a text key) that it holds only while the caption
    // stays readable at the art's scale (holdsCaption, at fullArtScale) gets
    // it under it otherwise, in room taken from the art.
    readonly property real fullArtScale: TourGeometry.artSide(height, bottomRoom) / 280
    readonly property bool captionBelow: artLoader.item !== null
                                         && artLoader.item.caption !== undefined
                                         && !artLoader.item.holdsCaption
    readonly property real artSide:
        captionBelow ? TourGeometry.artSide(height, bottomRoom + artCaption.implicitHeight + 8)
                     : fullArtScale * 280
    readonly property real artScale: artSide / 280
    // What reads the page out: its title, then its subtitle.
    readonly property Item heading: title

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
        }
        Item {
            objectName: "pageArt"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: page.artSide
            Layout.preferredHeight: page.artSide

            Loader {
                id: artLoader
                anchors.centerIn: parent
                width: 280
                height: 280
                scale: page.artScale
                sourceComponent: page.art
            }
        }
        Text {
            id: artCaption
            objectName: "artCaption"
            visible: page.captionBelow
            Layout.fillWidth: true
            Layout.topMargin: -8
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: page.captionBelow ? Texts.tr(artLoader.item.caption) : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.secondaryText
        }
        // A heading, not a label: a screen reader reads every label of a
        // dialog or panel that comes into view with it, and then read this one
        // once more as it took the focus.
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text + ". " + Texts.tr(page.subtitle)
            Accessible.focusable: true
            id: title
            objectName: "pageTitle"
            // Where each new page puts the keys: a stop, so that the ring
            // shows it.
            activeFocusOnTab: true
            focus: true
            // Two lines at most: past them the title shrinks into the height
            // of two full-size lines, down to 0.7 of its size, and only then
            // is it cut short.
            readonly property bool tooLong: fullSize.lineCount > 2
            Layout.fillWidth: true
            Layout.preferredHeight: tooLong ? 2 * fullSize.implicitHeight / fullSize.lineCount : -1
            text: Texts.tr(page.title)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            // Shrinking fills the two lines' height: with a line count, text
            // that is cut short would count as fitting.
            maximumLineCount: tooLong ? 1000 : 2
            fontSizeMode: tooLong ? Text.Fit : Text.FixedSize
            minimumPixelSize: 18
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: Theme.primaryText
            font.pixelSize: 26
            font.bold: true

            // The title at its full size, in as many lines as it takes.
            Text {
                id: fullSize
                visible: false
                width: title.width
                text: title.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 26
                font.bold: true
            }
        }
        Text {
            // Read with the title.
            Accessible.ignored: true
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: Texts.tr(page.subtitle)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.secondaryText
            font.pixelSize: 18
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: page.bottomRoom
        }
    }
}
