import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A titled number of a setting, stepped by touch: "-" and "+" (named "<objectName>Down" and
// "<objectName>Up") hand the next value within from..to on as `chosen`.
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

    RowLayout {
        spacing: 4

        PageButton {
            objectName: setting.objectName + "Down"
            Layout.preferredWidth: Theme.rowHeight
            Layout.preferredHeight: Theme.rowHeight
            text: "-"
            enabled: setting.value > setting.from
            onClicked: setting.chosen(Math.max(setting.from, setting.value - setting.step))
        }
        Label {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignHCenter
            text: setting.value
            color: Theme.text
            font.pixelSize: Theme.pixelSize
        }
        PageButton {
            objectName: setting.objectName + "Up"
            Layout.preferredWidth: Theme.rowHeight
            Layout.preferredHeight: Theme.rowHeight
            text: "+"
            enabled: setting.value < setting.to
            onClicked: setting.chosen(Math.min(setting.to, setting.value + setting.step))
        }
    }
}
