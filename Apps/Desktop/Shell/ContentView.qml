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
        target: contentView.scanModel ? contentView.scanModel.swipe.sorting : null
        function onMovesRequested() {
            content.opensMoves = true
            viewModel.tab = "History"
            content.openMoves()
        }
    }

    RelaunchDialog {
        id: relaunchDialog
    }

    // A scan replaces the screen the user was on, and the control that had
    // focus with it: focus goes on to how much the scan found, or, without
    // the summary, to the first control of the results, or to the current tab
    // when they have none, as a desktop application moves focus into the
    // content that replaced it.
    // Focus the user has taken elsewhere in the meantime stays there.
    Connections {
        target: contentView.scanModel
        function onPhaseChanged() {
            if (contentView.scanModel.scanning)
                content.scanned = true
            else if (content.scanned && contentView.scanModel.phase === "ready")
                Qt.callLater(contentView.focusResults)
        }
    }

    // Whether the item lies within the screen area.
    function inContent(item) {
        let inside = item
        while (inside !== null && inside !== content)
            inside = inside.parent
        return inside !== null
    }

    function focusResults() {
        content.scanned = false
        const window = contentView.Window.window
        const focused = window === null ? null : window.activeFocusItem
        if (contentView.focusRing === null
                || (focused !== null && focused.activeFocusOnTab && !contentView.inContent(focused)
                    && focused.objectName !== "scanButton"))
            return
        if (!(summaryHeader.visible && contentView.focusRing.focusFirstIn(summaryHeader))
                && !contentView.focusRing.focusFirstIn(content.item))
            contentView.focusRing.focusFirstIn(tabBar.buttonOf(tabBar.selection))
    }

    // The next and previous tab from anywhere in the window, wrapping round.
    function showTabBeside(step) {
        enterTab(() => viewModel.showTabBeside(step))
    }
    // Shows a tab chosen by keys. Focus that went with the page it replaced
    // goes to the new page; focus that rests outside the pages (on a tab, on
    // the pile's message, say) goes to the new page's first control, or to
    // its tab when it has none, so that a screen reader says where the keys
    // are; focus the new page placed itself stays.
    function enterTab(show) {
        const before = contentView.Window.activeFocusItem
        const fromScreen = before !== null && contentView.inContent(before)
        const screenBefore = content.item
        show()
        const focused = contentView.Window.activeFocusItem
        // Before a scan and while one runs, every tab shows one screen: the
        // focus left on it is no news of the tab.
        const screenStayed = content.item === screenBefore
        if (contentView.focusRing === null
                || (!(fromScreen && screenStayed) && focused !== null && focused.activeFocusOnTab
                    && contentView.inContent(focused)))
            return
        // From within the screen that went, whose focused control went with
        // it, a screen reader says no more than the next control it is told
        // of; from within the screen that stayed, nothing: the focus rests on
        // the screen itself, named by its tab, and Tab goes on into it.
        if (fromScreen && content.item !== null) {
            // Already resting on the screen that stayed, the focus goes to
            // the area around it, named by the tab too, and back: a screen
            // reader says nothing of a new name alone.
            if (focused === content.item) {
                content.item.focus = false
                content.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
            content.named = !(screenStayed && focused === content)
            content.item.Accessible.name = Texts.tr(viewModel.tab)
            content.item.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        // From elsewhere, the screen area named by the tab is new around the
        // first control, and a screen reader says it with the control.
        if (focused === null || !contentView.inContent(focused))
            content.forceActiveFocus(Qt.OtherFocusReason)
        if (screenStayed)
            contentView.focusFirstInScreen()
        else
            contentView.focusFirstOnceLaidOut()
    }
    function focusFirstInScreen() {
        if (!contentView.focusRing.focusFirstIn(content.item))
            contentView.focusRing.focusFirstIn(tabBar.buttonOf(tabBar.selection))
    }
    // A screen just made is laid out in the next frame: until then its lists
    // have made no row, and the first control Tab reaches would be one deep
    // in the page. The focus the area took meanwhile goes on then, unless it
    // went elsewhere.
    function focusFirstOnceLaidOut() {
        const window = contentView.Window.window
        if (window === null) {
            contentView.focusFirstInScreen()
            return
        }
        const screen = content.item
        const resting = contentView.Window.activeFocusItem
        const focusFirst = () => {
            window.afterAnimating.disconnect(focusFirst)
            if (content.item === screen && contentView.Window.activeFocusItem === resting)
                contentView.focusFirstInScreen()
        }
        window.afterAnimating.connect(focusFirst)
        window.requestUpdate()
    }
    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        onActivated: contentView.showTabBeside(1)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+PgUp"]
        onActivated: contentView.showTabBeside(-1)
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
        function onClosed() { assistantButton.forceActiveFocus(Qt.PopupFocusReason) }
    }

    FolderChooserDialog {
        objectName: "folderChooserDialog"
        chooser: contentView.scanModel ? contentView.scanModel.swipe.sorting.folderChooser : null
    }

    component SymbolToolButton: ToolButton {
        id: toolButton
        property string symbol
        Accessible.onPressAction: clicked()
        contentItem: SymbolLabel {
            symbol: toolButton.symbol
            text: toolButton.text
            color: toolButton.enabled ? Theme.primaryText : Theme.secondaryText
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The toolbar: the assistant, help and language, then Measure Again
        // on System Data and Scan.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            spacing: 6

            // Until the start-up recovery of a cleanup cut short ends, the
            // pile's Move to Trash and the History screen wait for it.
            Text {
                objectName: "finishingCleanupLine"
                Layout.leftMargin: 4
                visible: contentView.scanModel !== null && contentView.scanModel.pile.recoveringHistory
                text: Texts.tr("Finishing the last cleanup…")
                color: Theme.secondaryText
            }

            Item { Layout.fillWidth: true }

            SymbolToolButton {
                id: assistantButton
                objectName: "assistantButton"
                symbol: "brain"
                text: Texts.tr("AI assistant")
                ToolTip.visible: hovered
                ToolTip.text: Texts.tr("AI assistant")
                ToolTip.delay: 600
                onClicked: assistantSheet.open()
            }

            SymbolToolButton {
                id: helpButton
                objectName: "helpAndLanguageButton"
                symbol: "questionmark.circle"
                text: Texts.tr("Help and language")
                hoverEnabled: true
                // Not over the open menu's first item.
                ToolTip.visible: hovered && !helpMenu.visible
                ToolTip.text: Texts.tr("Tutorial and language")
                ToolTip.delay: 600
                onClicked: helpMenu.open()
                // From the keys the menu opens with its first item current,
                // so that a screen reader reads where it is.
                Keys.onReturnPressed: openByKeys()
                Keys.onEnterPressed: openByKeys()
                Keys.onSpacePressed: openByKeys()
                function openByKeys() {
                    helpMenu.open()
                    helpMenu.focusFirstItem()
                }

                TitledMenu {
                    id: helpMenu
                    objectName: "helpMenu"
                    title: helpButton.text
                    y: helpButton.height

                    MenuItem {
                        id: tutorialItem
                        text: Texts.tr("Tandor Tutorial")
                        onTriggered: ShellSettings.tutorialOpen = true
                        contentItem: SymbolLabel {
                            symbol: "play.rectangle"
                            text: tutorialItem.text
                            color: tutorialItem.highlighted ? tutorialItem.palette.highlightedText
                                                            : tutorialItem.palette.text
                        }
                    }
                    MenuSeparator {}
                    LanguageMenu {
                        relaunchDialog: relaunchDialog
                    }
                }
            }

            SymbolToolButton {
                objectName: "measureAgainButton"
                visible: content.route === "systemData"
                symbol: "circlepath"
                text: Texts.tr("Measure Again")
                enabled: visible && content.item !== null && content.item.loading === false
                onClicked: content.item.measureAgain()
            }

            SymbolToolButton {
                objectName: "scanButton"
                symbol: "arrow.clockwise"
                text: Texts.tr("Scan")
                enabled: viewModel.canScan
                onClicked: contentView.scanModel.scanHome()
            }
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
                    onStepped: step => viewModel.showTabBeside(step)
                    onEntered: title => contentView.enterTab(() => viewModel.tab = title)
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

                Loader {
                    id: content
                    objectName: "content"
                    // When the screen holding the focus goes, the focus
                    // rests here until the new screen takes it: a screen
                    // reader then says the tab's name, where it would read
                    // all the text of the nameless panel around, or, left
                    // on the destroyed control, nothing at all.
                    Accessible.role: Accessible.Pane
                    Accessible.name: named ? Texts.tr(viewModel.tab) : ""
                    // Unset while the focus goes from here to the screen
                    // that stayed, named by the same tab: a screen reader
                    // takes two panels of one name and place for one, and
                    // says nothing as the focus goes between them.
                    property bool named: true
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // The route names what fills the area: see ContentView::Route.
                    readonly property string route: viewModel.route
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

                    // Tab from the screen the focus rests on, or from this
                    // area around it (see enterTab), goes to its first
                    // control.
                    Keys.onTabPressed: event => {
                        const resting = contentView.Window.activeFocusItem
                        event.accepted = content.item !== null
                            && (resting === content.item || resting === content)
                            && contentView.focusRing !== null
                            && contentView.focusRing.focusFirstIn(content.item)
                    }

                    onRouteChanged: show()
                    Component.onCompleted: show()
                    onLoaded: {
                        // A panel named by its tab while the focus rests on
                        // it (see enterTab, or when the control that had it
                        // went); nameless once the focus moves in, so that
                        // the name is not read twice, with the screen
                        // area's, on the way to a control within.
                        const screen = item
                        screen.Accessible.role = Accessible.Pane
                        screen.activeFocusChanged.connect(() => {
                            screen.Accessible.name = screen.activeFocus ? Texts.tr(viewModel.tab) : ""
                            if (!screen.activeFocus)
                                content.named = true
                        })
                        openMoves()
                    }

                    // Set while a scan runs until its results have focus.
                    property bool scanned: false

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
