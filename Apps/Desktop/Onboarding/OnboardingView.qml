import QtQuick
import Tandor
import Tandor.Shared

// The first launch: the tour, the disk-access page, then the ready page whose
// button ends the onboarding (`finished`) and starts the first scan. Its
// state lives as long as the view: coming back starts again at the tour.
Item {
    id: view

    property ScanModel scanModel: null

    signal finished()

    OnboardingModel {
        id: onboarding
        objectName: "onboardingModel"
        scanModel: view.scanModel
        onFinished: view.finished()
    }

    // Two loaders take turns for the step: the one that goes stays until the
    // heading of the one that comes has the focus, so that the focus never
    // falls back on the place around them as a step goes, which a screen
    // reader read as a nameless panel, all its text with it, before the new
    // step's heading.
    property Loader shown: firstStep
    readonly property string step: onboarding.step
    onStepChanged: show()
    Component.onCompleted: show()

    function show() {
        const coming = shown.item === null ? shown : (shown === firstStep ? secondStep : firstStep)
        const going = coming === shown ? null : shown
        // The later steps load from their files when they show, so that the
        // first launch's first frame waits only for the tour.
        switch (step) {
        case "access":
            coming.setSource(Qt.resolvedUrl("AccessPage.qml"),
                             {objectName: "accessPage", model: onboarding})
            break
        case "ready":
            coming.setSource(Qt.resolvedUrl("ReadyPage.qml"),
                             {objectName: "readyPage", model: onboarding})
            break
        default:
            coming.sourceComponent = tourStep
        }
        shown = coming
        if (going !== null) {
            going.sourceComponent = undefined
            coming.fadeIn()
        }
    }

    component Step: Loader {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        width: Math.min(600, view.width - 64)
        // A step with a heading gives the focus straight to it.
        onLoaded: (item.heading ? item.heading : item).forceActiveFocus()

        function fadeIn() {
            fade.restart()
        }
        NumberAnimation on opacity {
            id: fade
            running: false
            from: 0
            to: 1
            duration: 200
            easing.type: Easing.InOutQuad
        }
    }
    Step {
        id: firstStep
        objectName: "onboardingStep"
        focus: true
    }
    Step {
        id: secondStep
    }

    Component {
        id: tourStep
        TutorialTour {
            objectName: "onboardingTour"
            opensAtEnd: onboarding.wentBack
            onDone: onboarding.finishTour()
        }
    }
}
