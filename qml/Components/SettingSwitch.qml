import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A switch of a setting: it shows `value`, hands a toggle on as `chosen`, and shows the
// setting again afterwards, so a value the setting refuses does not stay switched.
Switch {
    id: setting

    property bool value: false

    signal chosen(bool on)

    focusPolicy: Qt.NoFocus
    palette.windowText: Theme.text
    checked: value
    onToggled: {
        setting.chosen(checked)
        checked = Qt.binding(function() { return setting.value })
    }
}
