import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The main window: at least 900 by 560, the main view with the
// splash over it at start, the menu bar with the Help menu's tutorial item,
// and the Settings window.
ApplicationWindow {
    id: window

    // Once the splash has finished it stays gone for the rest of the run.
    property bool showSplash: true

    // A put-back, a sorting move or a commit of the pile runs on a worker:
    // quitting then would close the window while the process went on moving
    // unseen. The window stays, says so, and closes once the move has ended.
    readonly property bool moving: contentView.scanModel !== null
                                   && (contentView.scanModel.changes.puttingBack
                                       || contentView.scanModel.changes.committing
                                       || contentView.scanModel.sorting.moving)
    property bool quitWhenMoved: false

    function quit() {
        if (!window.moving) {
            Qt.quit()
            return
        }
        window.quitWhenMoved = true
        quitText.forceActiveFocus()
    }

    onMovingChanged: {
        if (!window.moving && window.quitWhenMoved) {
            Qt.quit()
        }
    }
    onClosing: (close) => {
        if (window.moving) {
            close.accepted = false
            window.quit()
        }
    }

    visible: true
    minimumWidth: 900
    minimumHeight: 560
    width: 1100
    height: 720
    title: "Tandor"
    color: Theme.canvas

    // Back where it was when the language change restarted Tandor.
    Component.onCompleted: ShellSettings.placeMainWindow(window)

    menuBar: MenuBar {
        id: menuBar

        // The control that had the focus before a menu opened by keys.
        property Item focusBefore: null

        // Once the last menu has closed, by Escape too, no title stays
        // chosen and the focus goes back where it was, so that the window's
        // keys act again.
        function release() {
            for (let index = 0; index < count; ++index) {
                if (menuAt(index).visible) {
                    return
                }
            }
            for (let index = 0; index < count; ++index) {
                itemAt(index).highlighted = false
            }
            if (focusBefore !== null) {
                focusBefore.forceActiveFocus()
            }
            focusBefore = null
        }

        component ReleasingMenu: TitledMenu {
            onClosed: Qt.callLater(menuBar.release)
            // The arrows beside go to the menu beside, as openBeside says.
            Component.onCompleted: {
                contentItem.Keys.leftPressed.connect(event => {
                    event.accepted = true
                    menuBar.openBeside(-1)
                })
                contentItem.Keys.rightPressed.connect(event => {
                    event.accepted = true
                    menuBar.openBeside(1)
                })
            }
        }

        // Opens the menu beside the open one, at its first item, before the
        // open one closes, and lets the bar follow: closed first, the open
        // one gave the focus back to the window's content, which a screen
        // reader read out, old text and all, before the next menu, of which
        // it read nothing.
        function openBeside(step) {
            let open = -1
            for (let index = 0; index < count; ++index) {
                if (menuAt(index).visible)
                    open = index
            }
            if (open < 0)
                return
            const next = (open + step + count) % count
            menuAt(next).open()
            menuAt(next).focusFirstItem()
            itemAt(next).clicked()
        }

        ReleasingMenu {
            title: "Tandor"
            MenuItem {
                objectName: "settingsMenuItem"
                text: Texts.tr("Settings…")
                onTriggered: settings.show()
            }
            MenuSeparator {}
            MenuItem {
                text: Texts.tr("Quit Tandor")
                onTriggered: window.quit()
            }
        }
        ReleasingMenu {
            title: Texts.tr("Help")
            MenuItem {
                objectName: "tutorialMenuItem"
                text: Texts.tr("Tandor Tutorial")
                // The sheet takes the focus: none goes back behind it.
                onTriggered: {
                    menuBar.focusBefore = null
                    ShellSettings.tutorialOpen = true
                }
            }
        }
    }

    // Spelled out: the platform's Preferences key is unbound on X11.
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: settings.show()
    }

    // As in desktop applications, F10 opens the menu bar's first menu.
    Shortcut {
        sequence: "F10"
        onActivated: {
            menuBar.focusBefore = window.activeFocusItem
            menuBar.itemAt(0).clicked()
            // Its first item current, so that a screen reader reads where
            // the keys are.
            menuBar.menuAt(0).currentIndex = 0
        }
    }

    // Spelled out: not every platform binds the standard Quit key.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: window.quit()
    }

    FocusRing {
        id: focusRing
        objectName: "focusRing"
    }

    ContentView {
        id: contentView
        objectName: "contentView"
        anchors.fill: parent
        focusRing: focusRing
    }

    Rectangle {
        objectName: "quitNotice"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 1
        visible: window.quitWhenMoved
        width: Math.min(quitText.implicitWidth + 32, parent.width - 48)
        height: quitText.implicitHeight + 20
        radius: 10
        color: Theme.bordeaux

        Text {
            id: quitText
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: Texts.tr("Finishing the move in progress. Tandor closes once it is done.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.focusable: true
        }
    }

    Loader {
        objectName: "splashLoader"
        anchors.fill: parent
        z: 1
        active: window.showSplash
        sourceComponent: SplashView {
            objectName: "splash"
            reduceMotion: ShellSettings.reduceMotion
            onFinished: window.showSplash = false
        }
    }

    // The Settings window is made each time it is asked for and goes once it
    // has closed: shown again, the same window was activated before it
    // counted as showing, and a screen reader ignored it.
    Loader {
        id: settings

        function show() {
            if (item === null) {
                setSource(Qt.resolvedUrl("SettingsWindow.qml"),
                          {relaunchDialog: contentView.relaunchDialog})
            }
            item.show()
        }

        function dropClosed() {
            if (item !== null && !item.visible)
                source = ""
        }

        Connections {
            target: settings.item
            function onVisibleChanged() {
                Qt.callLater(settings.dropClosed)
            }
        }
    }
}
