import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One item of a cleanup in History: its name, where it was, the rule it came
// from, its size and what became of it, with Put Back while it is in the
// Trash.
RowLayout {
    id: row
    objectName: "historyRow"
    spacing: 10

    required property HistoryModel historyModel
    // The row's place in the history's list, and the record's roles there.
    required property int index
    required property string name
    required property string path
    required property string ruleTitle
    required property string sizeText
    required property string status
    required property string help
    required property bool canShowInTrash
    required property string movedTo

    // Put Back was pressed: the view puts the record back and moves the focus.
    signal putBackPressed()

    readonly property bool restorable: row.status === "restorable"
    readonly property string statusText: {
        switch (row.status) {
        case "restored": return Texts.tr("Put back")
        case "putBackElsewhere": return Texts.tr("Put back outside Tandor")
        case "putBackThenMoved":
            return Texts.tr("Put back, then moved to %@", [row.movedTo])
        case "missingFromTrash": return Texts.tr("Trash emptied")
        case "noLongerInTrash": return Texts.tr("No longer in the Trash")
        case "originalPathTaken": return Texts.tr("Location in use")
        }
        return ""
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: [row.name, row.path, row.ruleTitle, row.sizeText,
                      row.statusText].filter(part => part.length > 0).join(", ")
    // A stop for Tab that reads the row out; the Menu key and Shift+F10 open
    // its menu there, as a right click does.
    activeFocusOnTab: true
    Accessible.focusable: true
    Keys.onMenuPressed: rowMenu.openBelow(row)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            rowMenu.openBelow(row)
            event.accepted = true
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: rowMenu.popup()
    }
    PlainToolTip {
        text: row.help
        visible: hover.hovered
        delay: 600
    }
    TitledMenu {
        id: rowMenu
        objectName: "historyRowMenu"
        title: row.name

        MenuItem {
            objectName: "showInTrash"
            text: Texts.tr("Show in Trash")
            enabled: row.canShowInTrash
            onTriggered: row.historyModel.showInTrash(row.index)
        }
        MenuItem {
            objectName: "showOriginalLocation"
            text: Texts.tr("Show Original Location")
            onTriggered: row.historyModel.showOriginalLocation(row.index)
        }
    }

    Item {
        implicitWidth: 18
        implicitHeight: 16
        SymbolIcon {
            anchors.centerIn: parent
            name: row.status === "restored"
                  || row.status === "putBackElsewhere"
                  || row.status === "putBackThenMoved"
                  ? "arrow.uturn.backward.circle" : "trash"
            size: 15
            color: Theme.secondaryText
            opacity: row.restorable ? 1 : 0.5
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 3
        Layout.bottomMargin: 3
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.primaryText
        }
        Text {
            Layout.fillWidth: true
            text: row.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.pixelSize: 11
            color: Theme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            visible: row.ruleTitle.length > 0
            text: row.ruleTitle
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.secondaryText
            opacity: 0.7
        }
    }
    Text {
        Layout.preferredWidth: 80
        horizontalAlignment: Text.AlignRight
        text: row.sizeText
        color: Theme.secondaryText
    }
    Item {
        Layout.preferredWidth: 150
        implicitHeight: Math.max(putBack.implicitHeight, 20,
                                 movedOn.visible ? movedOn.implicitHeight : 0)

        ActionButton {
            id: putBack
            objectName: "putBack"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.restorable
            // The pile pane says why it waits for a commit.
            enabled: !row.historyModel.restoring && !row.historyModel.changes.committing
            text: Texts.tr("Put Back")
            Accessible.description: row.name
            onClicked: row.putBackPressed()
        }
        SymbolLabel {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.status === "restored"
                     || row.status === "putBackElsewhere"
            symbol: "checkmark"
            text: row.statusText
            font.pixelSize: 11
            color: Theme.palette.highlight
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.status === "missingFromTrash"
                     || row.status === "noLongerInTrash"
            text: row.statusText
            font.pixelSize: 11
            color: Theme.secondaryText
        }
        // Where the item went is a path: it takes a second line rather than
        // widen the row.
        Text {
            id: movedOn
            objectName: "movedOnStatus"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            visible: row.status === "putBackThenMoved"
            text: row.statusText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Theme.palette.highlight
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.status === "originalPathTaken"
            text: row.statusText
            font.pixelSize: 11
            color: Theme.orange
        }
    }
}
