import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The Apps pane: the installed applications, searchable by name, on the
// left; the chosen one's leftovers and "Add to pile" on the right. The list
// is read anew each time the pane is built.
SplitView {
    id: view

    property ScanModel scanModel: null
    // The chosen application's index among all applications; -1 for none.
    property int selection: -1

    // Set when the pane was chosen, until the list has taken the focus.
    property bool entering: false

    // The list takes the focus once it is there, so that a screen reader
    // reads which apps the pane holds, or that it holds none.
    function enter() {
        entering = true
        focusList()
    }
    function focusList() {
        if (!entering || appList.loading)
            return
        entering = false
        if (appList.count > 0)
            list.forceActiveFocus(Qt.OtherFocusReason)
        else
            noAppsText.forceActiveFocus(Qt.OtherFocusReason)
    }

    orientation: Qt.Horizontal

    InstalledAppList {
        id: appList
        objectName: "installedAppList"
        scanModel: view.scanModel
        onCountChanged: {
            if (view.selection >= 0 && !appList.isListed(view.selection))
                view.selection = -1
        }
        onLoadingChanged: view.focusList()
    }

    ColumnLayout {
        SplitView.minimumWidth: 200
        SplitView.preferredWidth: 240
        spacing: 0

        TextField {
            objectName: "appSearchField"
            Layout.fillWidth: true
            Layout.margins: 8
            placeholderText: Texts.tr("Search apps")
            Accessible.name: Texts.tr("Search apps")
            Accessible.searchEdit: true
            onTextChanged: appList.filter = text
        }

        ListView {
            id: list
            objectName: "appListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: appList
            Accessible.role: Accessible.List
            Accessible.name: Texts.tr("Apps")
            // One Tab stop: the arrows move along the rows, Return chooses one.
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            // Focus enters at a row, the one the arrows move from.
            onActiveFocusChanged: {
                if (activeFocus && currentIndex < 0 && count > 0)
                    currentIndex = 0
            }

            delegate: ItemDelegate {
                id: appRow
                required property string name
                required property int appIndex
                required property bool isProtected
                required property string iconSource
                required property string sizeText
                required property string place

                objectName: "appRow"
                width: ListView.view.width
                focus: ListView.isCurrentItem
                // Drawn by the row below; the text names it.
                text: appRow.name
                highlighted: appRow.appIndex === view.selection
                onClicked: view.selection = appRow.appIndex
                // Where it is tells two apps of one name apart.
                Accessible.name: [appRow.name, appRow.sizeText, appRow.place].join(", ")
                Accessible.description: appRow.isProtected
                                        ? Texts.tr("Apple app, Tandor leaves it alone") : ""
                Accessible.selected: appRow.highlighted
                Accessible.onPressAction: appRow.clicked()
                // The list is one Tab stop and leaves Return to its rows.
                Keys.onReturnPressed: appRow.clicked()
                Keys.onEnterPressed: appRow.clicked()

                contentItem: RowLayout {
                    spacing: 8
                    AppIconImage {
                        source: appRow.iconSource
                        size: 20
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            text: appRow.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.primaryText
                        }
                        Text {
                            objectName: "appPlace"
                            Layout.fillWidth: true
                            text: appRow.sizeText + " · " + appRow.place
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font.pixelSize: 11
                            color: Theme.secondaryText
                        }
                    }
                    SymbolIcon {
                        visible: appRow.isProtected
                        name: "lock"
                        size: 13
                        color: Theme.secondaryText
                        HoverHandler { id: lockHover }
                        ToolTip.visible: lockHover.hovered
                        ToolTip.text: Texts.tr("Apple app, Tandor leaves it alone")
                    }
                }
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: appList.loading
                running: visible
            }

            // In the list's content, which has no height while it is empty.
            Text {
                id: noAppsText
                objectName: "noAppsText"
                x: 16
                y: 16
                width: list.width - 32
                visible: !appList.loading && appList.count === 0
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true
                text: Texts.tr("No apps found.")
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.secondaryText
            }
        }
    }

    Item {
        SplitView.minimumWidth: 320
        SplitView.fillWidth: true

        Text {
            anchors.fill: parent
            anchors.margins: 16
            visible: detail.status !== Loader.Ready
            Accessible.name: text
            text: Texts.tr("Choose an app to see what it keeps on your computer.")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.secondaryText
        }

        // A new detail for every application chosen, so that its plan and
        // its chosen leftovers start over.
        Loader {
            id: detail
            anchors.fill: parent
        }
        Connections {
            target: view
            function onSelectionChanged() {
                detail.sourceComponent = null
                detail.sourceComponent = view.selection >= 0 ? detailComponent : null
            }
        }

        Component {
            id: detailComponent
            UninstallDetail {
                scanModel: view.scanModel
                apps: appList
                appIndex: view.selection
                openedFrom: list
            }
        }
    }
}
