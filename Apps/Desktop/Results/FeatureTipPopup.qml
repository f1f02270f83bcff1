import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandor
import Tandor.Shared

// A tip shown as a popover below the control it explains, with its arrow on
// the top edge, or above it for a control at the bottom of the window (the
// tip must never cover the control); closing it retires the tip for good.
Popup {
    id: popup

    property FeatureTip tip: null
    property Item target: null
    property bool show: false

    // The tip's close button, which the owner lets Tab reach from `tabFrom`
    // (KeyNavigation): a popup is a fence that Tab neither enters nor leaves
    // on its own. Tab goes on from the close button to what follows
    // `tabFrom`, Shift+Tab back to it; Shift+Tab from what follows comes
    // back to the close button.
    readonly property alias closeButton: closeButton
    property Item tabFrom: target

    // A keyboard's Shift+Tab matches several of these forms at once, which Qt
    // reports as ambiguous rather than activated.
    Shortcut {
        sequences: ["Shift+Tab", "Shift+Backtab", "Backtab"]
        enabled: popup.visible && popup.tabFrom !== null
                 && closeButton.Window.activeFocusItem !== null
                 && closeButton.Window.activeFocusItem === popup.stopAfter(popup.tabFrom)
        onActivated: closeButton.forceActiveFocus(Qt.BacktabFocusReason)
        onActivatedAmbiguously: activated()
    }

    // The first stop past item and all it holds (the rows of a list).
    function stopAfter(item) {
        let next = item.nextItemInFocusChain(true)
        while (next !== null && next !== item && popup.holds(item, next))
            next = next.nextItemInFocusChain(true)
        return next
    }
    function holds(item, inner) {
        for (let level = inner; level !== null; level = level.parent) {
            if (level === item)
                return true
        }
        return false
    }

    property bool placeAbove: false
    // How much higher than just above the target a tip placed above sits,
    // clear of what lies between; its arrow, which would point at that, hides.
    property real raisedBy: 0
    // When set, the tip stays within this item's width (the panel it
    // explains), its arrow still at the control.
    property Item within: null

    // The x that centres the tip on the target, moved inside `within`. The
    // arguments name what moves the target or `within`, so the binding follows.
    function placedX(targetX, targetWidth, withinWidth) {
        const centred = (targetWidth - width) / 2
        if (!within)
            return centred
        const left = target.mapFromItem(within, 0, 0).x + margins
        return Math.max(left, Math.min(centred, left + withinWidth - 2 * margins - width))
    }

    parent: target
    x: target ? placedX(target.x, target.width, within ? within.width : 0) : 0
    y: !target ? 0 : placeAbove ? -implicitHeight - 8 - raisedBy : target.height + 8
    width: within ? Math.min(280, within.width - 2 * margins) : 280
    padding: 12
    closePolicy: Popup.NoAutoClose
    // Not beneath the window's overlay (a negative z), where the overlay took
    // every click on the tip, its close button's too. A sheet or dialog opened
    // while the tip shows opens over it all the same.
    // Read as a panel named by its title as the focus enters its close
    // button, and not as a dialog: a screen reader counts every dialog that
    // shows without the focus as one left open behind the window. Qt 6.4
    // makes the item that draws a popup a dialog whatever role it is given,
    // so that item stays out of a screen reader's view and the content is
    // the panel.
    Component.onCompleted: contentItem.parent.Accessible.ignored = true
    // Kept inside the window even when the control sits at its bottom edge.
    margins: 8
    visible: show && tip !== null && target !== null

    background: Item {
        Canvas {
            id: arrow
            visible: popup.raisedBy <= 0
            width: 16
            height: 8
            // Under the target's centre, clear of the rounded corners.
            x: popup.target ? Math.max(box.radius, Math.min(popup.target.width / 2 - popup.x - width / 2,
                                                            parent.width - box.radius - width))
                            : (parent.width - width) / 2
            y: popup.placeAbove ? parent.height : -height
            rotation: popup.placeAbove ? 180 : 0
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = box.color
                ctx.beginPath()
                ctx.moveTo(0, height)
                ctx.lineTo(width / 2, 0)
                ctx.lineTo(width, height)
                ctx.closePath()
                ctx.fill()
            }
        }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 10
            color: Theme.palette.window
            border.color: Theme.palette.mid
        }
    }

    contentItem: RowLayout {
        spacing: 10
        Accessible.role: Accessible.Pane
        Accessible.name: popup.tip ? popup.tip.title : ""
        Text {
            Layout.alignment: Qt.AlignTop
            Accessible.ignored: true
            text: popup.tip && popup.tip.image === "keyboard" ? "⌨" : "▤"
            font.pixelSize: 22
            color: Theme.wine
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: popup.tip ? popup.tip.title : ""
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                color: Theme.primaryText
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: Texts.spoken(text)
                Layout.fillWidth: true
                text: popup.tip ? popup.tip.message : ""
                wrapMode: Text.Wrap
                color: Theme.secondaryText
            }
        }
        ToolButton {
            id: closeButton
            objectName: "closeTipButton"
            Layout.alignment: Qt.AlignTop
            text: "✕"
            Keys.onTabPressed: {
                const next = popup.stopAfter(popup.tabFrom)
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onBacktabPressed: popup.tabFrom.forceActiveFocus(Qt.BacktabFocusReason)
            Accessible.name: Texts.tr("Close the tip")
            Accessible.description: popup.tip ? popup.tip.title : ""
            Accessible.onPressAction: clicked()
            onClicked: popup.tip.close()
        }
    }
}
