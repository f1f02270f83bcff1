import QtQuick
import QtQuick.Dialogs
import Tandor

// The desktop's own folder chooser, through Qt's folder dialog. Used only
// when Qt has one from the desktop; its answer goes to the chooser set once
// that is known.
FolderDialog {
    id: dialog

    property DialogFolderChooser chooser: null

    onAccepted: if (dialog.chooser) dialog.chooser.accept(selectedFolder)
    onRejected: if (dialog.chooser) dialog.chooser.cancel()
}
