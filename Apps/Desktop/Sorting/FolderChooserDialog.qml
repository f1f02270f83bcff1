import QtQuick
import Tandor

// Shows a folder dialog for each request of the application's folder chooser
// and hands the answer back to it: the desktop's own chooser where Qt has
// one, else the application's. Which it is shows once Qt's dialog first
// opens; without a chooser of the desktop's it is closed at once, unseen.
Item {
    id: host

    property DialogFolderChooser chooser: null
    // Whether the desktop's chooser was tried, and whether there is one.
    property bool desktopTried: false
    property bool desktopHasOne: false

    function openDesktopDialog() {
        desktopDialog.active = true
        const dialog = desktopDialog.item
        dialog.acceptLabel = host.chooser.prompt
        dialog.currentFolder = host.chooser.startFolder
        dialog.open()
        if (!host.desktopTried) {
            host.desktopTried = true
            host.desktopHasOne = host.chooser.isNative(dialog)
        }
        if (host.desktopHasOne) {
            dialog.chooser = host.chooser
            return true
        }
        dialog.close()
        desktopDialog.active = false
        return false
    }

    Connections {
        target: host.chooser
        function onRequested() {
            if ((!host.desktopTried || host.desktopHasOne) && host.openDesktopDialog()) {
                return
            }
            ownDialog.active = true
            ownDialog.item.chooser = host.chooser
            ownDialog.item.acceptLabel = host.chooser.prompt
            ownDialog.item.open()
        }
    }

    Loader {
        id: desktopDialog
        active: false
        source: "DesktopFolderDialog.qml"
    }
    Loader {
        id: ownDialog
        active: false
        source: "FolderPickerDialog.qml"
    }
}
