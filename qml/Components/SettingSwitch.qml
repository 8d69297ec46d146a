import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A switch over one boolean of a settings face: it shows `target[key]` and writes the
// operator's choice there; the face's value stays what the switch shows.
Switch {
    id: toggle

    property QtObject target: null
    property string key: ""

    focusPolicy: Qt.NoFocus
    enabled: target !== null
    palette.windowText: Theme.text
    checked: target !== null && target[key] === true
    onToggled: {
        target[key] = checked
        checked = Qt.binding(function () { return toggle.target !== null && toggle.target[toggle.key] === true })
    }
}
