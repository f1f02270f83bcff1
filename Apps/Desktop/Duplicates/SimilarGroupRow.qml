import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One group of similar photos: the count, the best shot's date and why it is
// the best, what the others free and a button for all of them, then a strip
// of thumbnails. A click puts a photo on the pile or takes it off; a right
// click offers keeping it as the best, opening it and showing it.
ColumnLayout {
    id: row

    required property int index
    required property string title
    required property string dateText
    required property string reason
    required property string reclaimableText
    required property bool allOthersInPile
    required property var photos
    required property var inPile
    property SimilarPhotosListModel list: null
    readonly property int side: 110

    signal noticeSet(string text)
    // The right-click menu of a photo, at the pointer or below `at`; the list
    // holds one menu for all rows.
    signal menuRequested(int row, int photo, bool isBest, Item at)

    objectName: "similarGroupRow"
    spacing: 6
    Component.onCompleted: changeLine.hear(inPile)
    onInPileChanged: changeLine.follow(inPile, photos, (changed, bytes) => [
        changed.length === 1 ? photos[changed[0]].name
                             : Texts.tr("%lld photos", [changed.length]),
        Texts.bytes(bytes)])
    ListView.onReused: changeLine.hear(inPile)
    Accessible.role: Accessible.Grouping
    Accessible.name: backFromMenu ? ""
                                  : Texts.spoken([row.title, row.dateText, row.reason,
                                                  row.reclaimableText]
                                                 .filter(part => part.length > 0).join(", "))

    // A photo's menu lies outside the group, and the focus coming back from
    // it would enter the group anew, which a screen reader says with the
    // group's name as if it were another group. The name is withheld from
    // the menu's opening until the focus leaves the group.
    property bool backFromMenu: false
    Connections {
        target: row.backFromMenu ? row.Window.window : null
        function onActiveFocusItemChanged() {
            // The window's root holds the focus for a moment as a menu closes.
            const focused = row.Window.activeFocusItem
            if (focused === null || focused.parent === null
                    || FocusPlace.isInside(row.Overlay.overlay, focused))
                return
            if (!FocusPlace.isInside(row, focused))
                row.backFromMenu = false
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 8

        Text {
            text: row.title
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.weight: Font.DemiBold
        }
        Text {
            text: row.dateText
            textFormat: Text.PlainText
            color: Theme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: row.reason
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.secondaryText
            font.pixelSize: 11
        }
        Text {
            text: row.reclaimableText
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.weight: Font.DemiBold
        }
        ActionButton {
            objectName: "addOthers"
            text: Texts.tr("Add others")
            enabled: !row.allOthersInPile
            font.pixelSize: 11
            Accessible.description: row.title + ", " + row.dateText
            onClicked: row.noticeSet(changeLine.act(this, () => row.list.addOthers(row.index)))
        }
    }

    ListView {
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        // Room under each picture for its name and two lines of details.
        implicitHeight: row.side + 58
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A new group's strip takes the tiles of the last one.
        reuseItems: true
        model: row.photos
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Column {
            id: tile
            required property int index
            required property var modelData
            readonly property bool inPile: row.inPile[index] === true

            function toggle() {
                row.noticeSet(row.list.toggle(row.index, tile.index));
            }

            function showMenu(at) {
                row.backFromMenu = true;
                row.menuRequested(row.index, tile.index, tile.modelData.isBest, at);
            }

            objectName: "photoTile"
            width: row.side
            spacing: 3
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: Texts.spoken(modelData.name + ", " + modelData.details)
                             + (modelData.isBest ? Texts.tr(", best shot") : "")
                             + (inPile ? Texts.tr(", in pile") : "")
            Accessible.description: inPile ? Texts.tr("Take it back out of the pile")
                                           : Texts.tr("Add to pile")
            Accessible.focusable: true
            Accessible.onPressAction: tile.toggle()
            // The keys of a button, and the menu key of a right click.
            Keys.onSpacePressed: tile.toggle()
            Keys.onReturnPressed: tile.toggle()
            Keys.onEnterPressed: tile.toggle()
            Keys.onMenuPressed: tile.showMenu(picture)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                    tile.showMenu(picture);
                    event.accepted = true;
                }
            }

            Item {
                id: picture
                objectName: "photoPicture"
                width: row.side
                height: row.side

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
                    opacity: tile.inPile ? 0.45 : 1
                }
                Image {
                    objectName: "photoImage"
                    anchors.fill: parent
                    source: tile.modelData.source
                    sourceSize.width: row.side * 2
                    sourceSize.height: row.side * 2
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    cache: true
                    opacity: tile.inPile ? 0.45 : 1
                }
                Rectangle {
                    objectName: "bestBadge"
                    visible: tile.modelData.isBest
                    x: 5
                    y: 5
                    width: 22
                    height: 22
                    radius: 11
                    color: Qt.rgba(0, 0, 0, 0.5)
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "star.fill"
                        size: 12
                        color: Theme.yellow
                    }
                }
                Rectangle {
                    objectName: "pileBadge"
                    visible: tile.inPile
                    x: parent.width - width - 5
                    y: parent.height - height - 5
                    width: 22
                    height: 22
                    radius: 11
                    color: Theme.wine
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "tray.full.fill"
                        size: 12
                        color: "white"
                    }
                }
                HoverHandler { id: tileHover }
                // Made on the first hover: the tiles stay cheap to make.
                Loader {
                    anchors.fill: parent
                    active: tileHover.hovered
                    sourceComponent: PlainToolTip {
                        text: tile.modelData.path
                        visible: tileHover.hovered
                        delay: 600
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: tile.toggle()
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: tile.showMenu(null)
                }
            }
            Text {
                width: row.side
                text: tile.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                horizontalAlignment: Text.AlignHCenter
                color: Theme.primaryText
                font.pixelSize: 11
            }
            Text {
                width: row.side
                text: tile.modelData.details
                textFormat: Text.PlainText
                // The size and the file's size do not fit one tile's width.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                color: Theme.secondaryText
                font.pixelSize: 11
            }
        }
    }

    PileChangeLine {
        id: changeLine
        objectName: "groupChangeLine"
        group: row
        Layout.fillWidth: true
    }
}
