import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// The switch of an on/off setting: it shows `on`, the setting's value, and asks for the other
// value with switched(); it shows the setting's value again afterwards, whether the setting took
// the change or not. It never takes the keyboard focus (see PageButton).
Switch {
    id: control

    property bool on: false

    signal switched(bool wanted)

    focusPolicy: Qt.NoFocus
    palette.windowText: Theme.text
    checked: on
    onToggled: {
        control.switched(checked)
        checked = Qt.binding(function() { return control.on })
    }
}
