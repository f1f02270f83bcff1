import QtQuick
import Tandor
import Tandor.Shared

// Says what a press put on the pile, until the pile changes again: then the
// words may no longer hold (an Undo took the addition back), and the line
// goes rather than show them.
SpokenLine {
    id: line

    property PileModel pile: null

    horizontalAlignment: Text.AlignLeft

    Connections {
        target: line.pile
        function onChanged() { line.show("") }
    }
}
