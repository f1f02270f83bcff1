import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The root view of the main window: the toolbar, then a split
// view with the tab strip, the summary header and the content of the current
// phase and tab on the left, and the review pile on the right. What shows
// where is decided by ContentViewModel; this file only lays it out.
Item {
    id: contentView

    // The shared scan model (the singleton unless a test gives another).
    property ScanModel scanModel: ScanModel
    readonly property alias state: viewModel
    // Also asked for by the Settings window, which is too small to hold it.
    readonly property alias relaunchDialog: relaunchDialog
    // The window's focus ring, which gives focus to the results of a scan.
    property FocusRing focusRing: null

    ContentViewModel {
        id: viewModel
        objectName: "contentViewModel"
        scanModel: contentView.scanModel
    }

    BrandBackdrop {
        anchors.fill: parent
    }

    // The sorting moves live on the History screen, opened there.
    Connections {
        target: contentView.scanModel ? contentView.scanModel.sorting : null
        function onMovesRequested() {
            content.opensMoves = true
            viewModel.tab = "History"
            content.openMoves()
        }
    }

    RelaunchDialog {
        id: relaunchDialog
        scanModel: contentView.scanModel
    }

    // A scan's results take the focus once it is ready (see ScreenArea).
    Connections {
        target: contentView.scanModel
        function onPhaseChanged() {
            if (contentView.scanModel.scanning)
                content.scanned = true
            else if (content.scanned && contentView.scanModel.phase === "ready")
                Qt.callLater(content.focusResults)
        }
    }

    // The next and previous tab from anywhere in the window, wrapping round.
    function showTabBeside(step) {
        const title = viewModel.tabBeside(step)
        content.enterTab(title, () => viewModel.tab = title)
    }

    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        onActivated: contentView.showTabBeside(1)
    }
    // A keyboard's Ctrl+Shift+Tab may match two of these forms at once, which
    // Qt reports as ambiguous rather than activated.
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+PgUp"]
        onActivated: contentView.showTabBeside(-1)
        onActivatedAmbiguously: activated()
    }

    // The sheets load from their files when they open, so that a launch
    // neither reads nor makes them.
    Loader {
        active: ShellSettings.tutorialOpen
        source: "../Onboarding/TutorialSheet.qml"
    }

    Loader {
        id: assistantSheet

        function open() {
            if (item === null) {
                setSource(Qt.resolvedUrl("../Assistant/AssistantSheet.qml"),
                          {objectName: "assistantSheet", scanModel: contentView.scanModel})
            }
            item.open()
        }
    }

    // The sheet's controls go with it as it closes: the focus goes back to
    // the button that opened it, as a desktop dialog gives it back, and a
    // screen reader says where the keys are.
    Connections {
        target: assistantSheet.item
        function onClosed() { toolBar.focusAssistantButton() }
    }

    FolderChooserDialog {
        objectName: "folderChooserDialog"
        chooser: contentView.scanModel ? contentView.scanModel.sorting.folderChooser : null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WindowToolBar {
            id: toolBar
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            scanModel: contentView.scanModel
            systemData: content.systemData
            canScan: viewModel.canScan
            relaunchDialog: relaunchDialog
            onAssistantRequested: assistantSheet.open()
        }

        SplitView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            ColumnLayout {
                SplitView.minimumWidth: 560
                SplitView.fillWidth: true
                spacing: 0

                ViewTabBar {
                    id: tabBar
                    objectName: "viewTabBar"
                    Layout.fillWidth: true
                    tabs: viewModel.tabs
                    selection: viewModel.tab
                    onSelected: title => viewModel.tab = title
                    onEntered: title => content.enterTab(title, () => viewModel.tab = title)
                }

                SummaryHeader {
                    id: summaryHeader
                    objectName: "summaryHeader"
                    // On the Duplicates tab the figure is what the results
                    // shown could free, as their list says it, and none
                    // before a search has results: one figure on the screen.
                    // The suggestions' split by category is not theirs.
                    readonly property bool onDuplicates: viewModel.route === "duplicates"
                    readonly property string duplicatesFigure:
                        onDuplicates && content.item !== null && content.item.figure !== undefined
                        ? content.item.figure : ""
                    Layout.fillWidth: true
                    visible: viewModel.showsHeader
                             && (!onDuplicates || duplicatesFigure !== ""
                                 || (scanModel !== null && scanModel.inaccessibleCount > 0))
                    // The card stack and an app's leftovers need the height.
                    compact: viewModel.route === "swipe" || viewModel.route === "smart" || onDuplicates
                    scanModel: contentView.scanModel
                    figure: onDuplicates ? duplicatesFigure
                                         : scanModel !== null ? scanModel.recoverableText : ""
                    showsCategories: !onDuplicates
                }

                // Says where the item is when no file manager could show it;
                // the path can be selected and copied.
                Rectangle {
                    objectName: "revealNotice"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    implicitHeight: noticeRow.implicitHeight + 16
                    visible: RevealNotice.message.length > 0
                    radius: 8
                    color: Qt.alpha(Theme.orange, 0.15)
                    border.color: Theme.orange

                    // The notice takes the focus as it shows, after the
                    // user's own Show in File Manager, so that a screen
                    // reader reads it out.
                    Connections {
                        target: RevealNotice
                        function onMessageChanged() {
                            if (RevealNotice.message.length > 0)
                                revealNoticeText.forceActiveFocus()
                        }
                    }

                    RowLayout {
                        id: noticeRow
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 8
                        TextEdit {
                            id: revealNoticeText
                            objectName: "revealNoticeText"
                            Layout.fillWidth: true
                            Accessible.name: text
                            text: RevealNotice.message
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            readOnly: true
                            selectByMouse: true
                            color: Theme.primaryText
                        }
                        Button {
                            text: Texts.tr("Close")
                            Accessible.onPressAction: clicked()
                            onClicked: RevealNotice.dismiss()
                        }
                    }
                }

                ScreenArea {
                    id: content
                    objectName: "content"
                    focusRing: contentView.focusRing
                    tabBar: tabBar
                    header: summaryHeader
                    title: Texts.tr(viewModel.tab)
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    route: viewModel.route
                    // The screens no launch starts on load from their files when
                    // their route shows: naming their types in this file would
                    // read them, and all they use, before the first frame.
                    readonly property var screens: ({
                        "suggestions": {file: "../Results/SuggestionsView.qml", name: ""},
                        "categories": {file: "../Results/CategoriesView.qml", name: ""},
                        "browse": {file: "../Browse/BrowsePane.qml", name: ""},
                        "history": {file: "../History/HistoryView.qml", name: "historyView"},
                        "systemData": {file: "../SystemData/SystemDataView.qml",
                                       name: "systemDataView"},
                        "duplicates": {file: "../Duplicates/DuplicatesView.qml",
                                       name: "duplicatesView"},
                        "swipe": {file: "../Swipe/SwipeReviewView.qml", name: "swipeView"},
                        "smart": {file: "../Smart/SmartView.qml", name: "smartView"}
                    })

                    onRouteChanged: show()
                    Component.onCompleted: show()
                    onLoaded: openMoves()

                    // Set when the moves were asked for until the History
                    // screen has opened them.
                    property bool opensMoves: false
                    function openMoves() {
                        if (opensMoves && item !== null && item.objectName === "historyView") {
                            opensMoves = false
                            item.showMoves()
                        }
                    }

                    function show() {
                        const screen = screens[route]
                        if (screen !== undefined) {
                            setSource(Qt.resolvedUrl(screen.file), {
                                objectName: screen.name,
                                scanModel: contentView.scanModel
                            })
                            return
                        }
                        switch (route) {
                        case "emptyState": sourceComponent = emptyState; return
                        case "progress": sourceComponent = progress; return
                        case "failure": sourceComponent = failure; return
                        }
                        // "nothing" (Browse or Swipe without a tree): an
                        // empty pane.
                        sourceComponent = emptyPane
                    }
                }
            }

            Item {
                SplitView.minimumWidth: 280
                SplitView.preferredWidth: 320
                SplitView.maximumWidth: 400

                Glass {
                    anchors.fill: parent
                    anchors.margins: 10
                    cornerRadius: 18

                    PilePanel {
                        objectName: "pilePanel"
                        anchors.fill: parent
                        scanModel: contentView.scanModel
                    }
                }
            }
        }
    }

    Component {
        id: emptyState
        FirstLaunchGate {
            scanModel: contentView.scanModel
        }
    }

    Component {
        id: progress
        ScanProgressView {
            readonly property ScanModel model: contentView.scanModel
            fraction: model.progressFraction < 0 ? undefined : model.progressFraction
            filesSeen: model.filesSeen
            bytesSeen: model.bytesSeen
            folder: model.progressFolder
            scanStarted: model.scanStarted
            reduceMotion: ShellSettings.reduceMotion
        }
    }

    Component {
        id: failure
        Item {
            Text {
                objectName: "failureMessage"
                anchors.fill: parent
                anchors.margins: 16
                text: contentView.scanModel.failureMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.red
            }
        }
    }

    Component {
        id: emptyPane
        Item {
            objectName: "emptyPane"
        }
    }
}
