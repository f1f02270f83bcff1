import QtQuick
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The onboarding's last step: what the first scan does, and the button that
// ends the onboarding and starts it (Return presses it).
FittingPage {
    id: page

    required property OnboardingModel model

    Keys.onReturnPressed: model.scanHomeFolder()
    Keys.onEnterPressed: model.scanHomeFolder()
    // What the view gives the focus to as the page comes, so that a screen
    // reader reads the page by its sentence alone: a focus that stopped on
    // the page first was read as a nameless panel, all its text with it.
    // Return still reaches the page.
    readonly property Item heading: headline

    SymbolIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "sparkle.magnifyingglass"
        color: Theme.wine
        size: 48
    }
    Text {
        id: headline
        objectName: "pageTitle"
        activeFocusOnTab: true
        // A heading, not a label: a screen reader reads every label of a
        // panel that comes into view with it, and then this one once more.
        Accessible.role: Accessible.Heading
        Accessible.name: text + ". " + subtitle.text
        Accessible.focusable: true
        width: parent.width
        text: Texts.tr("Ready for a first look")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.primaryText
        font.pixelSize: 22
        font.weight: Font.DemiBold
    }
    Text {
        id: subtitle
        // Read with the heading.
        Accessible.ignored: true
        width: parent.width
        text: Texts.tr("Usually under a minute.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.secondaryText
        font.pixelSize: 13
    }
    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "accessOffNote"
        width: parent.width
        visible: page.model.showsAccessOffNote
        text: Texts.tr("Full Disk Access is off. You can turn it on later.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.orange
        font.pixelSize: 12
    }
    // The navigation, 8 points further down.
    Item {
        width: parent.width
        height: navigation.implicitHeight + 8

        RowLayout {
            id: navigation
            y: 8
            width: parent.width
            ActionButton {
                objectName: "readyBackButton"
                text: Texts.tr("Back")
                onClicked: page.model.back()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "scanHomeFolderButton"
                text: Texts.tr("Scan Home Folder")
                primary: true
                onClicked: page.model.scanHomeFolder()
            }
        }
    }
}
