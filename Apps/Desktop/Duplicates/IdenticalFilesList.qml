import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The "Identical files" list: the totals with a button for every extra copy,
// one disclosure row per group, and the search's notes below.
ListView {
    id: listView

    property IdenticalFilesListModel list: null
    property PileModel pile: null
    property var footnotes: []

    // A pile action's outcome for the tab's notice: a refusal, or "" to clear it.
    signal noticeSet(string text)

    objectName: "identicalFilesList"
    clip: true
    model: list
    // Rows that scroll out serve the groups that scroll in, instead of being
    // made anew for each of thousands of groups.
    reuseItems: true
    spacing: 0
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
                objectName: "identicalHeader"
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
                objectName: "addAllExtraCopies"
                text: Texts.tr("Add all extra copies to pile")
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
            objectName: "noIdenticalFiles"
            visible: listView.list !== null && listView.list.isEmpty
            text: Texts.tr("No identical files found.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.focusable: true
            activeFocusOnTab: true
            textFormat: Text.PlainText
            color: Theme.secondaryText
        }
    }

    delegate: DuplicateGroupRow {
        width: listView.width - 24
        list: listView.list
        onNoticeSet: text => listView.noticeSet(text)
        onMenuRequested: (button, row, file, isKeeper, path, byKeys) =>
                         fileMenu.openFor(button, row, file, isKeeper, path, byKeys)
    }

    // The ⋯ menu of a copy: one for the whole list, made once, named by the
    // copy's path for a screen reader.
    TitledMenu {
        id: fileMenu
        objectName: "copyMenu"

        property int row: -1
        property int file: -1
        property bool isKeeper: false
        // The button that opened the menu by keys, which takes the focus back
        // as the menu closes, when it is still there.
        property Item opener: null

        function openFor(button, row, file, isKeeper, path, byKeys) {
            fileMenu.row = row;
            fileMenu.file = file;
            fileMenu.isKeeper = isKeeper;
            fileMenu.title = path;
            fileMenu.opener = byKeys ? button : null;
            if (!byKeys) {
                popup();
                return;
            }
            popup(button, 0, button.height);
            focusFirstItem();
        }

        onClosed: {
            if (opener !== null)
                opener.forceActiveFocus(Qt.PopupFocusReason);
            opener = null;
        }

        MenuItem {
            objectName: "keepThisCopy"
            visible: !fileMenu.isKeeper
            height: visible ? implicitHeight : 0
            text: Texts.tr("Keep this copy instead")
            onTriggered: {
                listView.noticeSet(listView.list.keep(fileMenu.row, fileMenu.file));
            }
        }
        MenuItem {
            objectName: "showCopyInFileManager"
            text: Texts.tr("Show in File Manager")
            onTriggered: listView.list.showInFileManager(fileMenu.row, fileMenu.file)
        }
    }

    footer: Column {
        width: listView.width - 24
        topPadding: 8
        bottomPadding: 12
        spacing: 2

        Repeater {
            model: listView.footnotes
            Text {
                required property string modelData
                width: parent.width
                text: modelData
                Accessible.name: text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
                font.pixelSize: 11
            }
        }
    }
}
