import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The control of the interface language: the system's language, English or Italian. The choice is
// stored as "tandorLanguage" and takes effect when Tandor restarts, which
// the relaunch dialog offers at once.
RowLayout {
    id: picker

    property RelaunchDialog relaunchDialog: null

    spacing: 10

    Label {
        text: Texts.tr("Language")
        textFormat: Text.PlainText
    }

    ComboBox {
        id: choice
        objectName: "languageChoice"
        Layout.fillWidth: true
        model: ShellSettings.languages.map((language, index) =>
            index === 0 ? Texts.tr(language.title) : language.title)
        currentIndex: ShellSettings.languages.findIndex(
            language => language.code === ShellSettings.language)
        // The value in the name: a screen reader reads a combo box's name
        // only, as the face is kept out of its view.
        Accessible.name: Texts.tr("Language") + ", " + displayText
        // The first control of the Settings window, where its focus starts.
        focus: true
        // A plain face: the style's read-only field in it makes a screen
        // reader call the choice editable.
        contentItem: Text {
            leftPadding: 6
            rightPadding: choice.indicator ? choice.indicator.width : 0
            text: choice.displayText
            font: choice.font
            color: choice.palette.buttonText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        // The open list's highlighted entry holds the focus, so that a
        // screen reader reads each entry the arrows reach; the keys still
        // work the box.
        delegate: MenuItem {
            required property int index
            required property string modelData

            width: ListView.view.width
            text: modelData
            Accessible.name: text
            font.weight: choice.currentIndex === index ? Font.DemiBold : Font.Normal
            highlighted: choice.highlightedIndex === index
            hoverEnabled: choice.hoverEnabled
            Keys.forwardTo: [choice]
            onHighlightedChanged: {
                if (highlighted && choice.popup.opened)
                    forceActiveFocus()
            }
        }
        // The open list is named by the label: a screen reader would call it
        // a nameless dialog. Qt 6.4 reads the popup's name from the item
        // that draws it.
        Component.onCompleted: popup.contentItem.parent.Accessible.name = Qt.binding(
            () => Texts.tr("Language"))
        Connections {
            target: choice.popup
            function onOpened() {
                const entry = choice.popup.contentItem.itemAtIndex(choice.highlightedIndex)
                if (entry !== null)
                    entry.forceActiveFocus()
            }
        }

        onActivated: index => {
            const code = ShellSettings.languages[index].code
            if (ShellSettings.chooseLanguage(code) && picker.relaunchDialog)
                picker.relaunchDialog.offer()
        }
    }
}
