import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A switch over the boolean property `key` of a settings object: it shows the value the object
// holds, and a toggle writes the property, whose setter may keep the old value.
Switch {
    id: control

    property QtObject target: null
    property string key: ""

    focusPolicy: Qt.NoFocus
    palette.windowText: Theme.text
    enabled: target !== null
    checked: target !== null && target[key] === true
    onToggled: {
        target[key] = checked
        checked = Qt.binding(function() { return control.target !== null && control.target[control.key] === true })
    }
}
