import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The Duplicates tab: the start card until a search has run, its progress
// with Stop, a failure with Try again, and the results with a picker between
// identical files and similar photos. The notice holds the last refusal of a
// pile action; both lists write it, and it lives only while the tab is shown.
Item {
    id: view

    property ScanModel scanModel: ScanModel
    property DuplicatesModel model: DuplicatesModel
    property int mode: 0
    property string notice: ""
    // What the results shown could free, as their list's header says it; ""
    // while no results show.
    readonly property string figure: model.phase !== "ready" ? ""
                                     : mode === 0 ? model.identical.reclaimableText
                                     : model.similar.reclaimableText

    // A refusal takes focus, so that a screen reader reads why nothing
    // moved; Tab goes on from there.
    signal refused()

    function run() {
        notice = "";
        model.run();
    }

    // The card that replaced the one holding the focus takes it at the
    // given place, so that a screen reader follows the search from Find
    // duplicates to its progress and what it found; focus the user has
    // put on another control, or on the tab's screen or the area around it,
    // stays there: a screen reader read the lines of the screen as the focus
    // came to it, and would read the place's line again.
    // The card that went is dropped then.
    function takeLostFocus(place) {
        let inside = place
        while (inside !== null && inside !== view) {
            inside = inside.parent
        }
        const focused = view.Window.activeFocusItem
        if (inside !== null && (focused === null || hiddenCard().activeFocus
                                || (!focused.activeFocusOnTab && !holdsView(focused)))) {
            place.forceActiveFocus(Qt.OtherFocusReason)
        }
        hiddenCard().sourceComponent = undefined
    }

    // Whether the item is the screen or one around it.
    function holdsView(item) {
        for (let around = view; around !== null; around = around.parent) {
            if (around === item)
                return true
        }
        return false
    }

    // Two loaders take turns for the card of the search's phase: the card
    // that goes stays, unseen, until the card that comes has taken the
    // focus from it. Left without a control, the focus would rest for a
    // moment on the screen around, which a screen reader reads whole and
    // without a name, before the new card's line.
    readonly property Component phaseCard: {
        switch (view.model.phase) {
        case "working": return working
        case "failed": return failed
        case "ready": return results
        }
        return start
    }
    property Loader card: firstCard
    onPhaseCardChanged: {
        // A phase that keeps its card, as the model's first phase does while
        // the screen is made, makes no second card: the copy that went would
        // take the focus with it, and a screen reader would read the screen
        // without a name.
        if (card.sourceComponent === phaseCard)
            return
        const other = hiddenCard()
        // The other card still waits to hand the focus over: the one shown
        // makes way instead.
        if (other.item !== null) {
            card.sourceComponent = phaseCard
            return
        }
        other.sourceComponent = phaseCard
        const going = card
        card = other
        if (!going.activeFocus)
            going.sourceComponent = undefined
    }

    // The line of a list of results that says what was found, once the list
    // has laid out the header that holds it.
    function summaryOf(list) {
        list.forceLayout()
        return list.headerItem !== null ? list.headerItem.summary : null
    }

    function hiddenCard() {
        return card === firstCard ? secondCard : firstCard
    }

    function setNotice(text) {
        notice = text;
        if (text !== "") {
            refused();
        }
    }

    Loader {
        id: firstCard
        anchors.fill: parent
        opacity: view.card === firstCard ? 1 : 0
        z: view.card === firstCard ? 1 : 0
        Component.onCompleted: {
            if (view.card === firstCard && sourceComponent === null)
                sourceComponent = view.phaseCard
        }
    }
    Loader {
        id: secondCard
        anchors.fill: parent
        opacity: view.card === secondCard ? 1 : 0
        z: view.card === secondCard ? 1 : 0
    }

    Component {
        id: start
        Item {
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 480)
                spacing: 16

                SymbolIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "doc.on.doc"
                    size: 44
                    color: Theme.secondaryText
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    text: Texts.tr("Find identical files and similar photos")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.primaryText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    Accessible.name: text
                }
                InfoLine {
                    Layout.alignment: Qt.AlignHCenter
                    text: "One copy always stays"  // text key
                    detail: "Tandor compares files of the same size byte for byte, and looks at photos through image fingerprints, all on this computer. It reads files but never changes them, and one copy of everything always stays."  // text key
                    color: Theme.secondaryText
                }
                ActionButton {
                    id: findButton
                    objectName: "findDuplicatesButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: Texts.tr("Find duplicates")
                    primary: true
                    enabled: view.scanModel.hasRoot
                    onClicked: view.run()
                    Component.onCompleted: Qt.callLater(view.takeLostFocus, findButton)
                }
            }
        }
    }

    Component {
        id: working
        Item {
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 12

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: true
                }
                Text {
                    id: progressText
                    objectName: "duplicatesProgress"
                    Layout.alignment: Qt.AlignHCenter
                    // Kept as the search ends, while the card waits to go: a
                    // screen reader may only now ask what the line says.
                    Binding on text {
                        value: view.model.phaseText
                        when: view.model.phase === "working"
                        restoreMode: Binding.RestoreNone
                    }
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    activeFocusOnTab: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.focusable: true
                    Component.onCompleted: Qt.callLater(view.takeLostFocus, progressText)
                }
                ActionButton {
                    objectName: "stopSearchButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: Texts.tr("Stop")
                    onClicked: view.model.cancel()
                }
            }
        }
    }

    Component {
        id: failed
        Item {
            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 12

                Text {
                    id: failureText
                    objectName: "duplicatesFailure"
                    Layout.fillWidth: true
                    text: view.model.phaseText
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.red
                    activeFocusOnTab: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.focusable: true
                    Component.onCompleted: Qt.callLater(view.takeLostFocus, failureText)
                }
                ActionButton {
                    Layout.alignment: Qt.AlignHCenter
                    text: Texts.tr("Try again")
                    onClicked: view.run()
                }
            }
        }
    }

    Component {
        id: results
        ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8

                SegmentedPicker {
                    objectName: "duplicatesModePicker"
                    model: [
                        "Identical files",  // text key
                        "Similar photos"  // text key
                    ]
                    currentIndex: view.mode
                    // The list chosen says what it holds.
                    onActivated: index => {
                        view.mode = index
                        Qt.callLater(() => {
                            const summary = view.summaryOf(resultList.item)
                            if (summary !== null)
                                summary.forceActiveFocus(Qt.OtherFocusReason)
                        })
                    }
                }
                Item { Layout.fillWidth: true }
                ActionButton {
                    id: searchAgain
                    objectName: "searchAgainButton"
                    text: Texts.tr("Search again")
                    onClicked: view.run()
                    contentItem: SymbolLabel {
                        symbol: "arrow.clockwise"
                        text: searchAgain.text
                        color: Theme.primaryText
                    }
                }
            }
            Text {
                objectName: "staleNote"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 6
                visible: !view.model.resultsAreCurrent
                text: Texts.tr("These results come from an earlier scan. Search again to update them.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
                font.pixelSize: 11
                Accessible.name: text
            }
            Connections {
                target: view
                function onRefused() { noticeText.forceActiveFocus() }
            }
            Text {
                id: noticeText
                objectName: "duplicatesNotice"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 6
                visible: view.notice !== ""
                text: view.notice
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.wine
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                activeFocusOnTab: true
                Accessible.focusable: true
            }
            Loader {
                id: resultList
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: view.mode === 0 ? identicalList : similarList
                Component.onCompleted: Qt.callLater(() => {
                    if (resultList.item !== null)
                        view.takeLostFocus(view.summaryOf(resultList.item))
                })
            }
        }
    }

    Component {
        id: identicalList
        IdenticalFilesList {
            list: view.model.identical
            pile: view.scanModel.pile
            footnotes: view.model.footnotes
            onNoticeSet: text => view.setNotice(text)
        }
    }

    Component {
        id: similarList
        SimilarPhotosList {
            list: view.model.similar
            pile: view.scanModel.pile
            onNoticeSet: text => view.setNotice(text)
        }
    }
}
