import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A list of keywords; its box selects a keyword or takes it back. A tap on the row does the
// same in a list that has no chosen keyword.
ListView {
    id: keywords
    property bool chooses: false
    property int chosenIndex: -1
    signal rowChosen(int index)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Rectangle {
        anchors.fill: parent
        z: -1
        color: Theme.listBackground
    }

    delegate: ItemDelegate {
        objectName: keywords.objectName + "Row"
        readonly property string keyword: model.keyword
        readonly property bool selected: model.itemSelected
        width: keywords.width
        height: Theme.touchRowHeight
        background: Rectangle {
            color: index === keywords.chosenIndex ? Theme.selectedBackground : Theme.none
        }
        contentItem: RowLayout {
            CheckBox {
                objectName: keywords.objectName + "Box"
                focusPolicy: Qt.NoFocus
                checked: model.itemSelected
                onToggled: model.itemSelected = checked
            }
            Label {
                Layout.fillWidth: true
                text: model.keyword
                color: Theme.text
                font.pointSize: Theme.headingPointSize
                elide: Text.ElideRight
            }
        }
        onClicked: {
            if (keywords.chooses)
                keywords.rowChosen(index)
            else
                model.itemSelected = !model.itemSelected
        }
    }
}
