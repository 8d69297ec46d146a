import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A titled number of a setting, stepped by touch: the title above a stepper whose "-" and "+"
// (named "<objectName>Down" and "<objectName>Up") hand the next value within from..to on as
// `chosen`.
Column {
    id: setting

    property string title: ""
    property int value: 0
    property int from: 0
    property int to: 100
    property int step: 1

    signal chosen(int value)

    spacing: 4

    Label {
        text: setting.title
        color: Theme.text
        font.pixelSize: Theme.pixelSize
    }

    StepperRow {
        name: setting.objectName
        buttonSize: Theme.rowHeight
        valueText: setting.value
        downEnabled: setting.value > setting.from
        upEnabled: setting.value < setting.to
        onDown: setting.chosen(Math.max(setting.from, setting.value - setting.step))
        onUp: setting.chosen(Math.min(setting.to, setting.value + setting.step))
    }
}
