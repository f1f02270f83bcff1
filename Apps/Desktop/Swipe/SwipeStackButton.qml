import QtQuick
import QtQuick.Controls
import Tandor.Shared

// A control of the card stack. One shown by its icon alone is a compact square
// with its label as tooltip and accessible name; the style's minimum width
// would otherwise leave it a wide, mostly empty button.
Button {
    id: button

    property SwipeFocus keyFocus: null
    // The top card, whose file the button acts on; null while there is none.
    property var card: null
    property string symbol
    property bool iconOnly: false
    // What a screen reader hears it acts on: the top card's file, or, for
    // a control that does not act on it, what its tooltip says.
    property bool actsOnCard: true
    // A decision that shows its label while the row has room for it;
    // the row weighs its width with the label before it drops labels.
    property bool dropsLabel: false
    readonly property real labelledWidth:
        Math.max(implicitBackgroundWidth + leftInset + rightInset,
                 glyph.implicitWidth + 6 + label.implicitWidth + leftPadding + rightPadding)
    implicitWidth: iconOnly ? Math.max(implicitHeight, implicitContentWidth + leftPadding + rightPadding)
                            : Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                       implicitContentWidth + leftPadding + rightPadding)
    // Reached with Tab only: a click leaves the focus, and with it what
    // Space does, where it was.
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    // The face in the system's colours, as the label is: the style's own
    // stays light in a dark theme, under a light label.
    palette.button: Theme.palette.button
    Accessible.name: text
    Accessible.description: actsOnCard && card !== null ? card.name || "" : ToolTip.text
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered && ToolTip.text.length > 0
    ToolTip.delay: 600
    // Space presses it as the style does, Return and Enter too.
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()
    onPressed: keyFocus.byKeys = visualFocus
    function press() {
        keyFocus.byKeys = true
        clicked()
    }
    contentItem: Row {
        spacing: 6
        SymbolIcon {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            color: button.enabled ? Theme.primaryText : Theme.secondaryText
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.iconOnly
            text: button.text
            color: button.enabled ? Theme.primaryText : Theme.secondaryText
        }
    }
}
