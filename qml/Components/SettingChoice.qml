import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// A titled list to choose one value of a setting from. Over a settings list model (roles "name"
// and "current") a tap makes the row current through the model itself; over a plain list of
// texts the page says which row is current and takes `chosen` to store the tapped one. The
// rows are named after the list: "<objectName>_<row>".
Column {
    id: choice

    property string title: ""
    property var model: null
    // The row shown as chosen over a plain list; the model's own "current" wins where it has one.
    property int currentIndex: -1
    // The role that names a row, where the model's is not "name".
    property string textRole: "name"
    // Over a model whose rows carry codes: the role of the code and the code that is current.
    property string valueRole: ""
    property var currentValue: undefined
    property int rows: 6
    property int rowWidth: Theme.buttonWidth * 2

    signal chosen(int index, var value)

    spacing: 4

    Label {
        visible: choice.title !== ""
        text: choice.title
        color: Theme.text
        font.pixelSize: Theme.pixelSize
    }

    ListView {
        id: list
        width: choice.rowWidth
        height: Math.max(1, Math.min(count, choice.rows)) * Theme.rowHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: choice.model

        delegate: PageButton {
            readonly property var row: model
            function isCurrent() {
                if (choice.valueRole !== "")
                    return row[choice.valueRole] === choice.currentValue
                return row.current !== undefined ? row.current : index === choice.currentIndex
            }
            objectName: choice.objectName + "_" + index
            width: list.width
            height: Theme.rowHeight
            checkable: true
            checked: isCurrent()
            // A caption may break its line (a name above its code): one line here. A button takes
            // "&" for the mark of a shortcut key; the captions mean the sign.
            text: String(row[choice.textRole] !== undefined ? row[choice.textRole] : modelData)
                  .replace(/\n/g, " ").replace(/&/g, "&&")
            onClicked: {
                if (choice.model && choice.model.handleClickByIndex)
                    choice.model.handleClickByIndex(index)
                choice.chosen(index, choice.valueRole !== "" ? row[choice.valueRole] : undefined)
                checked = Qt.binding(isCurrent)
            }
        }
    }
}
