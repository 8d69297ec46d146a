import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// Where a burnt-in element sits: the nine places of its safe area, top-left to bottom-right
// in the order of their numbers, as buttons "burnPosition<number>".
Grid {
    id: grid

    property QtObject element: null

    columns: 3
    spacing: 4

    Repeater {
        model: [qsTr("top left"), qsTr("top"), qsTr("top right"), qsTr("left"), qsTr("centre"), qsTr("right"),
                qsTr("bottom left"), qsTr("bottom"), qsTr("bottom right")]

        PageButton {
            objectName: "burnPosition" + index
            width: Theme.buttonWidth
            height: Theme.buttonHeight
            padding: 2
            text: modelData
            font.pointSize: Theme.listPointSize
            enabled: grid.element !== null
            highlighted: grid.element !== null && grid.element.position === index
            onClicked: grid.element.position = index
        }
    }
}
