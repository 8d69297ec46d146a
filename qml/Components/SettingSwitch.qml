import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A switch over one setting: it shows `value` and hands a toggle to `switched`. The shown state
// goes back to following `value` after each toggle, so a setting that refuses the change shows
// what it holds.
Switch {
    id: control

    property bool value: false

    signal switched(bool on)

    focusPolicy: Qt.NoFocus
    palette.windowText: Theme.text
    font.pointSize: Theme.pointSize
    checked: value
    onToggled: {
        const on = checked
        checked = Qt.binding(function() { return control.value })
        control.switched(on)
    }
}
