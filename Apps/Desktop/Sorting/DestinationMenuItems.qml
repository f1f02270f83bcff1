import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The entries of a menu that shows and changes the Move destination: the
// sorting folders, then "Choose a Folder…" and "New Sorting Folder…". The
// owner names it by its title.
TitledMenu {
    id: menu

    property SortingFolderList folders: null

    // "New Sorting Folder…" was chosen: the owner opens its sheet.
    signal creating()

    // Opens under the button with the destination's entry current, else the
    // first: a screen reader reads where it is, and the arrow keys start
    // from there.
    function openUnder(button) {
        popup(button, 0, button.height)
        const rows = folders ? folders.folders : []
        const destination = rows.findIndex(row => row.destination)
        if (destination >= 0) {
            currentIndex = destination
        } else {
            focusFirstItem()
        }
    }

    // Here rather than in the entry: a new destination rebuilds the folder
    // entries, the chosen one too, which then no longer closes the menu.
    function useFolder(row) {
        dismiss()
        folders.useForMove(row)
    }

    Instantiator {
        model: menu.folders ? menu.folders.folders : []
        delegate: MenuItem {
            required property var modelData
            required property int index
            text: modelData.name
            checkable: true
            checked: modelData.destination
            // The tick stays the destination's, not the click's.
            onToggled: checked = Qt.binding(() => modelData.destination)
            onTriggered: menu.useFolder(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    MenuSeparator {
        visible: menu.folders !== null && menu.folders.folders.length > 0
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        text: Texts.tr("Choose a Folder…")
        onTriggered: menu.folders.chooseOwnFolder()
    }
    MenuItem {
        text: Texts.tr("New Sorting Folder…")
        onTriggered: menu.creating()
    }
}
