import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The "Similar photos" list: the totals with a button for every photo but
// the best shots, one strip of thumbnails per group, and a reminder to look
// at each group first.
ListView {
    id: listView

    property SimilarPhotosListModel list: null
    property PileModel pile: null

    // A pile action's outcome for the tab's notice: a refusal, or "" to clear it.
    signal noticeSet(string text)

    objectName: "similarPhotosList"
    clip: true
    model: list
    // Rows that scroll out serve the groups that scroll in, instead of being
    // made anew for each of a thousand strips.
    reuseItems: true
    leftMargin: 12
    rightMargin: 12
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    header: ColumnLayout {
        // The line that says what was found: where the focus goes as the
        // list appears, so that a screen reader reads it.
        readonly property Item summary: emptyText.visible ? emptyText : headerText

        width: listView.width - 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Text {
                id: headerText
                objectName: "similarHeader"
                Layout.fillWidth: true
                text: listView.list ? listView.list.header : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: Texts.spoken(text)
                Accessible.focusable: true
                // No stop of its own beside the words that say nothing was found.
                activeFocusOnTab: !emptyText.visible
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.secondaryText
                font.weight: Font.DemiBold
            }
            ActionButton {
                objectName: "addAllButBest"
                text: Texts.tr("Add all but the best to pile")
                enabled: listView.list !== null && !listView.list.isEmpty
                onClicked: addedLine.say(listView.list.addAll())
            }
        }
        // Says what went onto the pile, where the button's words stay the
        // same; Tab goes on to the groups from here.
        PileAddedLine {
            id: addedLine
            objectName: "addedAllLine"
            Layout.fillWidth: true
            pile: listView.pile
        }
        // A stop for Tab, so that the focus lands here after a search that
        // found nothing and a screen reader reads it.
        Text {
            id: emptyText
            objectName: "noSimilarPhotos"
            visible: listView.list !== null && listView.list.isEmpty
            text: Texts.tr("No similar photos found.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.focusable: true
            activeFocusOnTab: true
            textFormat: Text.PlainText
            color: Theme.secondaryText
        }
    }

    delegate: SimilarGroupRow {
        width: listView.width - 24
        list: listView.list
        onNoticeSet: text => listView.noticeSet(text)
        onMenuRequested: (row, photo, isBest, at) => photoMenu.openFor(row, photo, isBest, at)
    }

    // The right-click menu of a photo: one for the whole list, made once.
    FittingMenu {
        id: photoMenu
        objectName: "photoMenu"

        property int row: -1
        property int photo: -1
        property bool isBest: false

        function openFor(row, photo, isBest, at) {
            photoMenu.row = row;
            photoMenu.photo = photo;
            photoMenu.isBest = isBest;
            if (at) {
                openBelow(at);
            } else {
                popup();
            }
        }

        MenuItem {
            objectName: "keepAsBest"
            visible: !photoMenu.isBest
            height: visible ? implicitHeight : 0
            text: Texts.tr("Keep this one as the best")
            onTriggered: {
                listView.noticeSet(listView.list.keepBest(photoMenu.row, photoMenu.photo));
            }
        }
        MenuItem {
            objectName: "openPhoto"
            text: Texts.tr("Open")
            onTriggered: listView.list.open(photoMenu.row, photoMenu.photo)
        }
        MenuItem {
            objectName: "showPhotoInFileManager"
            text: Texts.tr("Show in File Manager")
            onTriggered: listView.list.showInFileManager(photoMenu.row, photoMenu.photo)
        }
    }

    footer: Item {
        width: listView.width - 24
        implicitHeight: footColumn.implicitHeight + 20
        Column {
            id: footColumn
            y: 8
            width: parent.width
            spacing: 4
            Text {
                objectName: "photosLeftOut"
                width: parent.width
                visible: text !== ""
                text: listView.list ? listView.list.leftOut : ""
                Accessible.name: text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
                font.pixelSize: 11
            }
            InfoLine {
                text: "Check each group first"  // text key
                detail: "Similar is not identical: look at each group before moving anything. Click a photo to add it to the pile or take it out; right-click for more."  // text key
                color: Theme.secondaryText
                font.pixelSize: 11
            }
        }
    }
}
