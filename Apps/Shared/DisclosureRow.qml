import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tandor.Shared

// A group that opens and closes under its label row: a click anywhere on the
// row toggles it, the chevron turns a quarter while open, and the change eases
// in and out over 0.2 s. The content (the default property) shows while open.
Column {
    id: disclosure

    property string title
    // Read after the title: which group it is, where several share one title.
    property string about
    property bool expanded: false
    property alias label: labelRow.data
    default property alias content: body.data
    property bool animated: true

    signal toggled(bool expanded)

    // Opens or closes at once, without the easing: for a row that a list
    // reuses for another group.
    function show(open) {
        animated = false;
        expanded = open;
        animated = true;
    }

    // The visible texts within the item, in order.
    function shownText(item) {
        if (!item.visible)
            return "";
        // A button's own label tells no change of its text: the button does.
        if (item instanceof T.AbstractButton || item.lineCount !== undefined)
            return item.text;
        const parts = [];
        for (let index = 0; index < item.children.length; ++index) {
            const text = shownText(item.children[index]);
            if (text !== "")
                parts.push(text);
        }
        return parts.join(", ");
    }

    spacing: 6

    // The row's header is two buttons in one place that take turns: a
    // screen reader reads a control's new words only as the focus comes to
    // it, so after a toggle by the keys the other button, already saying
    // "expanded" or "collapsed", takes the focus.
    Item {
        id: header

        // A group without a title is named by what its label row shows. An
        // expander, not a switch: the name says whether it is open, which
        // Qt 6.4 cannot say by the expanded state.
        readonly property string spokenName:
            [disclosure.title !== "" ? Texts.tr(disclosure.title)
                                     : Texts.spoken(disclosure.shownText(labelRow)),
             disclosure.about,
             disclosure.expanded ? Texts.tr("expanded") : Texts.tr("collapsed")]
            .filter(part => part !== "").join(", ")

        function toggle(byFocus) {
            disclosure.expanded = !disclosure.expanded;
            disclosure.toggled(disclosure.expanded);
            if (!byFocus)
                return;
            const next = firstButton.visible ? secondButton : firstButton;
            const previous = next === firstButton ? secondButton : firstButton;
            next.visible = true;
            next.forceActiveFocus(Qt.OtherFocusReason);
            previous.visible = false;
        }

        width: disclosure.width
        implicitHeight: Math.max(chevron.implicitHeight, titleText.implicitHeight,
                                 labelRow.implicitHeight) + 6

        component HeaderButton: AbstractButton {
            objectName: "disclosureHeader"
            anchors.fill: parent
            focusPolicy: Qt.TabFocus
            Accessible.name: header.spokenName
            Accessible.onPressAction: clicked()
            onClicked: header.toggle(activeFocus)
        }

        // Under the row, so that a control in the label row takes its own
        // clicks.
        HeaderButton {
            id: firstButton
        }
        HeaderButton {
            id: secondButton
            visible: false
        }
        Row {
            height: parent.height
            spacing: 6

            SymbolIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 11
                color: Theme.secondaryText
                rotation: disclosure.expanded ? 90 : 0

                Behavior on rotation {
                    enabled: disclosure.animated
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }
            }
            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                visible: disclosure.title !== ""
                text: Texts.tr(disclosure.title)
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.weight: Font.DemiBold
            }
            Row {
                id: labelRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
            }
        }
    }

    Item {
        id: clip

        width: disclosure.width
        height: disclosure.expanded ? body.implicitHeight : 0
        visible: height > 0
        clip: true

        Behavior on height {
            enabled: disclosure.animated
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }

        Column {
            id: body
            width: parent.width
            spacing: 4
        }
    }
}
