import QtQuick 2.15
import QtQuick.Controls 2.15

// The field of a box that asks the operator for a text: return or enter (of either keyboard)
// answers the box through `accepted`, escape drops the answer through `dropped`, and neither
// goes on to the page below. A text field lets its return pass on after `accepted`, and the
// main page takes a return for "switch back", which would leave the page that asked.
TextField {
    signal dropped()

    selectByMouse: true
    // After the field's own handling, so that its return still emits `accepted` first.
    Keys.priority: Keys.AfterItem
    Keys.onReturnPressed: event.accepted = true
    Keys.onEnterPressed: event.accepted = true
    Keys.onEscapePressed: dropped()
}
