import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A titled text of a setting: every edit is handed on as it is typed, so nothing waits for a
// key that the main page may take. The field itself carries the objectName given to `name`.
Column {
    id: setting

    property string title: ""
    property string text: ""
    property string name: ""
    property int fieldWidth: Theme.buttonWidth * 3

    signal edited(string text)

    spacing: 4

    Label {
        text: setting.title
        color: Theme.text
        font.pixelSize: Theme.pixelSize
    }

    TextField {
        objectName: setting.name
        width: setting.fieldWidth
        height: Theme.rowHeight
        font.pixelSize: Theme.pixelSize
        selectByMouse: true
        text: setting.text
        onTextEdited: setting.edited(text)
    }
}
