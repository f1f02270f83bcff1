import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// The four-page tour of what Tandor does, paged by its buttons and the left
// and right arrow keys; pages slide in the direction of travel. It knows
// nothing of where it is shown: `done` says it was skipped or finished.
FocusScope {
    id: tour

    signal done()

    // Set as the tour is made: it opens at its last page, for a step that
    // goes back to it.
    property bool opensAtEnd: false

    // Reduce motion stills the art; the pages still slide.
    readonly property bool animate: !ShellSettings.reduceMotion
    readonly property alias page: tourModel.page

    readonly property var titles: [
        "Welcome to Tandor",  // text key
        "Tandor finds the clutter",  // text key
        "Swipe to decide",  // text key
        "Nothing is lost by mistake"  // text key
    ]
    readonly property var subtitles: [
        "Light as a balloon: drop what you don't need.",  // text key
        "Caches, old downloads, duplicates, leftovers of apps.",  // text key
        "Left to the pile, right to keep. Arrow keys work too.",  // text key
        "You confirm the whole pile. It goes to the Trash, and History can put it back."  // text key
    ]

    // Tab goes round the tour's two buttons and never leaves the tour while
    // it shows.
    readonly property Item leadingButton: tourModel.leadingButton === "Skip" ? skipButton : backButton

    // Focus the tour itself is given goes on to the page's heading, and each
    // new page takes it from there, so that a screen reader reads every page
    // as it comes; Return and the arrows still page from the heading.
    function focusPage() {
        if (pages.currentItem !== null && tour.activeFocus) {
            pages.currentItem.heading.forceActiveFocus()
        }
    }
    onActiveFocusChanged: {
        if (activeFocus) {
            Qt.callLater(() => {
                if (tour.Window.activeFocusItem === tour) {
                    tour.focusPage()
                }
            })
        }
    }

    Accessible.role: Accessible.Pane
    Accessible.name: Texts.tr("Tandor Tutorial")
    KeyNavigation.tab: leadingButton
    KeyNavigation.backtab: mainButton
    Keys.onPressed: event => { event.accepted = tourModel.pressKey(event.key) }
    Keys.onReturnPressed: tourModel.pressMain()
    Keys.onEnterPressed: tourModel.pressMain()
    // From the heading, where a new page puts the focus, as on the button.
    Keys.onSpacePressed: tourModel.pressMain()

    TutorialTourModel {
        id: tourModel
        objectName: "tourModel"
        opensAtEnd: tour.opensAtEnd
        onDone: tour.done()
        onPageChanged: {
            // Before the first page is pushed the page is only chosen.
            if (pages.depth === 0) {
                return
            }
            pages.replace(pageComponent, {index: tourModel.page})
            tour.focusPage()
        }
    }

    Component {
        id: pageComponent
        OnboardingPage {
            id: tourPage
            property int index: 0
            // While the page slides out its art starts and runs nothing more.
            readonly property bool onScreen: StackView.status === StackView.Active
                                             || StackView.status === StackView.Activating
            objectName: "tourPage" + index
            title: tour.titles[index]
            subtitle: tour.subtitles[index]
            bottomRoom: 8
            art: [balloonArt, findsArt, swipeArt, safeArt][index]

            Component {
                id: balloonArt
                Item {
                    BalloonClimb {
                        id: climb
                        anchors.fill: parent
                        progress: 0.55
                        // Stepped less than twice a second rather than drawn
                        // every frame, and for a few sways only: each step
                        // redraws the whole window, which costs a desktop that
                        // draws without a graphics card while the page is read.
                        Timer {
                            objectName: "balloonAnimation"
                            readonly property int steps: 20
                            interval: 600
                            repeat: true
                            running: tour.animate && tourPage.onScreen
                                     && climb.time < steps * interval / 1000
                            onTriggered: climb.time += interval / 1000
                        }
                    }
                }
            }
            Component {
                id: findsArt
                FindsDemo {
                    animate: tour.animate
                    active: tourPage.onScreen
                }
            }
            Component {
                id: swipeArt
                SwipeDemo {
                    animate: tour.animate
                    active: tourPage.onScreen
                }
            }
            Component {
                id: safeArt
                SafeDemo {
                    animate: tour.animate
                    drawnScale: tourPage.fullArtScale
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 18

        StackView {
            id: pages
            objectName: "tourPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: false
            // Out of a screen reader's view: it would say "layered pane"
            // before each new page's heading.
            Accessible.ignored: true
            Component.onCompleted: push(pageComponent, {index: tourModel.page}, StackView.Immediate)

            // A spring of 0.45 s with little bounce, approximated.
            readonly property int slide: 450
            readonly property real direction: tourModel.forward ? 1 : -1

            replaceEnter: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: pages.direction * pages.width
                        to: 0
                        duration: pages.slide
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: pages.slide }
                }
            }
            replaceExit: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: 0
                        to: -pages.direction * pages.width
                        duration: pages.slide
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation { property: "opacity"; from: 1; to: 0; duration: pages.slide }
                }
            }
        }

        Row {
            objectName: "stepIndicator"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Accessible.role: Accessible.Indicator
            Accessible.name: Texts.tr("Step %lld of %lld", [tourModel.page + 1, tourModel.count])

            Repeater {
                model: tourModel.count
                delegate: Rectangle {
                    required property int index
                    readonly property bool current: index === tourModel.page
                    width: current ? 24 : 8
                    height: 8
                    radius: 4
                    color: current ? Theme.wine
                                   : Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g,
                                             Theme.secondaryText.b, 0.3)
                    Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true

            ToolButton {
                id: skipButton
                objectName: "tourSkipButton"
                visible: tourModel.leadingButton === "Skip"
                text: Texts.tr("Skip")
                focusPolicy: Qt.TabFocus
                palette.buttonText: Theme.secondaryText
                onClicked: tourModel.pressLeading()
                Accessible.onPressAction: clicked()
                KeyNavigation.tab: mainButton
                KeyNavigation.backtab: mainButton
            }
            ActionButton {
                id: backButton
                objectName: "tourBackButton"
                visible: tourModel.leadingButton === "Back"
                text: Texts.tr("Back")
                focusPolicy: Qt.TabFocus
                onClicked: tourModel.pressLeading()
                KeyNavigation.tab: mainButton
                KeyNavigation.backtab: mainButton
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                id: mainButton
                objectName: "tourMainButton"
                Layout.minimumWidth: 140
                primary: true
                focusPolicy: Qt.TabFocus
                text: tourModel.mainButton === "Next" ? Texts.tr("Next") : Texts.tr("Get Started")
                onClicked: tourModel.pressMain()
                KeyNavigation.tab: tour.leadingButton
                KeyNavigation.backtab: tour.leadingButton
            }
        }
    }
}
