import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// One setting's fixed values as a row of buttons under its title: the button of the value the
// settings object holds in its property `key` checked, a tap writing that button's value there.
// Each option is {value, name, text}; its button is named `rowPrefix` followed by its name.
Column {
    id: row

    property string title: ""
    property QtObject target: null
    property string key: ""
    property var options: []
    property string rowPrefix: ""
    property int buttonWidth: Theme.buttonWidth - 36

    spacing: 4

    Label {
        text: row.title
        color: Theme.text
        font.pointSize: Theme.headingPointSize
    }

    Row {
        spacing: 4

        Repeater {
            model: row.options

            PageButton {
                objectName: row.rowPrefix + modelData.name
                width: row.buttonWidth
                height: Theme.rowHeight
                text: modelData.text
                enabled: row.target !== null && row.enabled
                checked: row.target !== null && row.target[row.key] === modelData.value
                onClicked: row.target[row.key] = modelData.value
            }
        }
    }
}
