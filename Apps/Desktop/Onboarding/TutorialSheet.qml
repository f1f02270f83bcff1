import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The tour as a modal sheet of 620 by 600 on the brand backdrop (in a shorter
// window as tall as fits), open while
// the setting "tutorialOpen" is true (the Help menu sets it); closing it, by
// "Skip", "Get Started" or Escape, sets it back to false. Each opening starts
// a fresh tour at its first page.
Popup {
    id: sheet

    objectName: "tutorialSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 620
    height: Math.min(600, parent ? parent.height - 24 : 600)
    padding: 32
    modal: true
    focus: true
    visible: ShellSettings.tutorialOpen
    closePolicy: Popup.CloseOnEscape
    // Named for a screen reader on the item that draws the popup, where
    // Qt 6.4 reads it.
    Component.onCompleted: contentItem.parent.Accessible.name = Texts.tr("Tandor Tutorial")

    onClosed: ShellSettings.tutorialOpen = false

    background: BrandBackdrop {
        Accessible.ignored: true
    }

    // The tour takes the sheet's height, however short: its art gives way,
    // so its dots and buttons stay in the sheet.
    contentItem: Loader {
        id: tour
        objectName: "tutorialLoader"
        active: sheet.visible
        focus: true
        sourceComponent: TutorialTour {
            objectName: "sheetTour"
            focus: true
            onDone: sheet.close()
        }
        onLoaded: item.forceActiveFocus()
    }
}
