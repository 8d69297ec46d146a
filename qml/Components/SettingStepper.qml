import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A whole number of a settings face between `from` and `to`, stepped by touch: the title, a
// "-" button ("<name>Down"), the value ("<name>Value") and a "+" button ("<name>Up"). Each
// step writes `target[key]`.
RowLayout {
    id: stepper

    property string title: ""
    property string name: ""
    property QtObject target: null
    property string key: ""
    property int from: 0
    property int to: 0
    readonly property int value: target !== null ? target[key] : 0

    function step(by) {
        target[key] = Math.max(from, Math.min(to, value + by))
    }

    spacing: 8

    Label {
        Layout.preferredWidth: 200
        text: stepper.title
        color: Theme.text
        font.pointSize: Theme.pointSize
    }
    PageButton {
        objectName: stepper.name + "Down"
        Layout.preferredWidth: Theme.buttonHeight
        Layout.preferredHeight: Theme.buttonHeight
        text: "-"
        enabled: stepper.target !== null && stepper.value > stepper.from
        onClicked: stepper.step(-1)
    }
    Label {
        objectName: stepper.name + "Value"
        Layout.preferredWidth: 80
        horizontalAlignment: Text.AlignHCenter
        text: stepper.value
        color: Theme.text
        font.family: Theme.monospace
        font.pixelSize: Theme.pixelSize
    }
    PageButton {
        objectName: stepper.name + "Up"
        Layout.preferredWidth: Theme.buttonHeight
        Layout.preferredHeight: Theme.buttonHeight
        text: "+"
        enabled: stepper.target !== null && stepper.value < stepper.to
        onClicked: stepper.step(1)
    }
}
