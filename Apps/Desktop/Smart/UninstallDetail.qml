import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// One application: its name and identifier, its size and when it was last
// opened, the files it keeps in the Library with a checkbox each, and the
// footer that puts it with the chosen files on the pile.
Item {
    id: view

    objectName: "appDetail"

    property alias scanModel: detail.scanModel
    property alias apps: detail.apps
    property alias appIndex: detail.appIndex

    // The list the app was opened from: while the focus is still there once
    // the leftovers are known, the heading takes it, so that a screen reader
    // reads what was opened; focus put elsewhere meanwhile stays.
    property Item openedFrom: null

    function takeFocus() {
        if (detail.planReady && openedFrom !== null && openedFrom.activeFocus)
            heading.forceActiveFocus(Qt.OtherFocusReason)
    }

    UninstallDetailModel {
        id: detail
        objectName: "uninstallDetail"
        onPlanChanged: view.takeFocus()
    }
    Component.onCompleted: takeFocus()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        // Every line takes the column's width: a long name elides or wraps
        // instead of pushing the sizes and the button out of the column.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppIconImage {
                objectName: "appIcon"
                source: detail.iconSource
                size: 48
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                // Read whole as the detail opens: the app, what it takes
                // and what it keeps. The lines below that it reads are left
                // to it: a screen reader entering the screen would read them
                // with the heading and again alone.
                Text {
                    id: heading
                    objectName: "uninstallName"
                    Layout.fillWidth: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.StaticText
                    Accessible.focusable: true
                    Accessible.name: Texts.sentences([text,
                                                      detail.subtitle !== text ? detail.subtitle : "",
                                                      detail.factsText,
                                                      leftoversHeading.visible
                                                      ? leftoversHeading.text : noLeftovers.text,
                                                      detail.countText])
                    text: detail.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.primaryText
                }
                Text {
                    Layout.fillWidth: true
                    Accessible.ignored: true
                    text: detail.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font.pixelSize: 11
                    color: Theme.secondaryText
                }
                // Beside the icon rather than under it, leaving the height
                // to the leftovers.
                Text {
                    Layout.fillWidth: true
                    visible: detail.planReady
                    Accessible.ignored: true
                    text: detail.factsText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondaryText
                }
            }
        }

        ColumnLayout {
            visible: !detail.planReady
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                Accessible.name: text
                text: Texts.tr("Looking for leftovers…")
                elide: Text.ElideRight
                color: Theme.secondaryText
            }
        }

        Text {
            id: noLeftovers
            Layout.fillWidth: true
            visible: detail.planReady && detail.leftovers.count === 0
            Accessible.ignored: true
            text: Texts.tr("No leftovers found in your config, data or cache folders.")
            wrapMode: Text.Wrap
            color: Theme.secondaryText
        }
        Text {
            id: leftoversHeading
            Layout.fillWidth: true
            visible: detail.planReady && detail.leftovers.count > 0
            Accessible.ignored: true
            text: Texts.tr("Files it keeps in your config, data and cache folders")
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.primaryText
        }
        ListView {
            visible: detail.planReady
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            model: detail.leftovers
            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                id: leftoverRow
                required property int index
                required property string name
                required property string path
                required property string details
                required property string safety
                required property bool byName
                required property string sizeText
                required property bool chosen

                objectName: "leftoverRow"
                width: ListView.view.width
                spacing: 8
                HoverHandler { id: rowHover }
                // The path, and the details in full where the row elides them.
                PlainToolTip {
                    text: leftoverRow.path + "\n" + leftoverRow.details
                    visible: rowHover.hovered
                }

                CheckBox {
                    objectName: "leftoverCheck"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: leftoverRow.name
                    Accessible.description: Texts.sentences([
                        leftoverRow.sizeText + ", " + leftoverRow.details,
                        leftoverRow.byName
                        ? Texts.tr("Matched by name only: check it is not used by another app.")
                        : ""])
                    checked: leftoverRow.chosen
                    onToggled: detail.setChosen(leftoverRow.index, checked)
                    // As a click does, for a screen reader.
                    Accessible.onPressAction: detail.setChosen(leftoverRow.index, !checked)
                    Accessible.onToggleAction: detail.setChosen(leftoverRow.index, !checked)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    // Names of one application's files often differ only at
                    // their end: the whole name shows, wrapped, never elided,
                    // in the row's whole width.
                    Text {
                        objectName: "leftoverName"
                        Layout.fillWidth: true
                        text: leftoverRow.name
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        color: Theme.primaryText
                    }
                    // One line under the name, the size at its end: three
                    // rows show at the window's least height.
                    RowLayout {
                        Layout.fillWidth: true
                        SafetyBadge {
                            level: leftoverRow.safety
                        }
                        Text {
                            Layout.fillWidth: true
                            text: leftoverRow.details
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: Theme.secondaryText
                        }
                        Text {
                            text: leftoverRow.sizeText
                            textFormat: Text.PlainText
                            color: Theme.secondaryText
                        }
                    }
                    Text {
                        visible: leftoverRow.byName
                        Layout.fillWidth: true
                        text: Texts.tr("Matched by name only: check it is not used by another app.")
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: Theme.orange
                    }
                }
            }
        }

        RowLayout {
            visible: detail.planReady
            Layout.fillWidth: true
            Text {
                id: uninstallNote
                objectName: "uninstallNote"
                Layout.fillWidth: true
                visible: detail.noteText.length > 0
                Accessible.name: text
                text: detail.noteText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: detail.noteKind === "quit" ? Theme.orange : Theme.secondaryText
            }
            Item {
                Layout.fillWidth: !uninstallNote.visible
                Layout.preferredWidth: 0
            }
            // The button keeps its label's width; the note wraps beside it.
            // Its bounds follow the column, which the footer does not size:
            // bound to the footer's own width they would hold it narrow.
            Item {
                Layout.minimumWidth: Math.min(implicitWidth, column.width)
                Layout.maximumWidth: column.width
                implicitWidth: addButton.implicitWidth
                implicitHeight: addButton.implicitHeight
                ActionButton {
                    id: addButton
                    objectName: "uninstallAddButton"
                    anchors.fill: parent
                    primary: true
                    text: detail.buttonText
                    enabled: detail.canAdd
                    onClicked: addedLine.say(detail.addToPile())
                }
                HoverHandler { id: addHover }
                ToolTip.visible: addHover.hovered
                ToolTip.text: Texts.tr("The app and the selected files go to the pile. Nothing moves until you confirm.")
                ToolTip.delay: 600
            }
        }
        // Says that the app went onto the pile, in place of the button that
        // greys out, so that the focus stays in the app's detail.
        PileAddedLine {
            id: addedLine
            objectName: "uninstallAddedLine"
            Layout.fillWidth: true
            pile: detail.scanModel ? detail.scanModel.pile : null
        }
        Text {
            objectName: "uninstallCount"
            Layout.fillWidth: true
            visible: detail.planReady && detail.countText.length > 0
            Accessible.ignored: true
            text: detail.countText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Theme.secondaryText
        }
    }
}
