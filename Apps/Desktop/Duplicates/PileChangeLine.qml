import QtQuick
import Tandor.Shared

// The line below a group that says what a change to its items on the pile
// did, once, while the focus is in the group (a button of the group or of an
// item, Undo): it takes the focus, so that a screen reader reads it, where a
// button's changed words alone go unread.
SpokenLine {
    id: line

    // The group whose focus makes a change worth saying.
    required property Item group
    // The items on the pile as last said.
    property var heard: []
    // Set while a control of the group pressed by the keys acts, which may
    // lose the focus as it does (a button that turns itself off): its
    // change is said all the same.
    property bool expected: false

    horizontalAlignment: Text.AlignLeft

    // Takes the items on the pile as they are, saying nothing: a new group,
    // or a row the list hands to another group.
    function hear(inPile) {
        heard = inPile;
        say("");
    }

    // Runs `action` of `control` and gives back what it gives: a change it
    // makes counts as made by the keys where the control had the focus.
    function act(control, action) {
        expected = control.activeFocus;
        const result = action();
        expected = false;
        return result;
    }

    // Says what went on the pile or off it since the last change, as
    // "name, figures, on the pile": `describe(indices, bytes)` gives the name
    // and the figures of the items that changed. `items` carry their bytes.
    function follow(inPile, items, describe) {
        const before = heard;
        heard = inPile;
        const keyed = expected || holdsFocus();
        // Made from elsewhere, the change leaves no stale words behind.
        if (!keyed) {
            say("");
            return;
        }
        const added = {indices: [], bytes: 0};
        const taken = {indices: [], bytes: 0};
        for (let index = 0; index < items.length; ++index) {
            const was = before[index] === true;
            if (was !== (inPile[index] === true)) {
                const change = was ? taken : added;
                change.indices.push(index);
                change.bytes += items[index].bytes;
            }
        }
        const change = added.indices.length > 0 ? added : taken;
        if (change.indices.length === 0)
            return;
        const words = describe(change.indices, change.bytes);
        say(change === added ? Texts.tr("%@, %@, on the pile", words)
                             : Texts.tr("%@, %@, off the pile", words));
    }

    function holdsFocus() {
        for (let item = line.Window.activeFocusItem; item !== null; item = item.parent) {
            if (item === line.group)
                return true;
        }
        return false;
    }
}
