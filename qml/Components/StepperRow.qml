import QtQuick 2.15
import QtQuick.Layouts 1.15
import "."

// A setting a finger steps: its label, its value as text between a "-" and a "+" button. The
// owner writes the setting on down() and up(); the buttons take the row's `name` (its objectName
// unless told) with "Down" and "Up" after it, the value "Value".
RowLayout {
    id: row

    property string name: objectName
    property string label: ""
    property string valueText: ""
    property bool downEnabled: true
    property bool upEnabled: true
    property int labelWidth: Theme.buttonWidth
    property int buttonSize: Theme.buttonHeight

    signal down()
    signal up()

    spacing: 8

    SettingLabel {
        Layout.preferredWidth: row.labelWidth
        visible: row.label !== ""
        text: row.label
        elide: Text.ElideRight
    }

    PageButton {
        objectName: row.name + "Down"
        Layout.preferredWidth: row.buttonSize
        Layout.preferredHeight: row.buttonSize
        text: "-"
        enabled: row.downEnabled
        autoRepeat: true
        onClicked: row.down()
    }

    SettingLabel {
        objectName: row.name + "Value"
        Layout.preferredWidth: Theme.buttonWidth * 2 / 3
        horizontalAlignment: Text.AlignHCenter
        text: row.valueText
    }

    PageButton {
        objectName: row.name + "Up"
        Layout.preferredWidth: row.buttonSize
        Layout.preferredHeight: row.buttonSize
        text: "+"
        enabled: row.upEnabled
        autoRepeat: true
        onClicked: row.up()
    }
}
