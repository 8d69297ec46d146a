import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// One folder column of the navigator: a tap on a folder makes it the current one.
ListView {
    id: list

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Rectangle {
        anchors.fill: parent
        z: -1
        color: Theme.listBackground
    }

    delegate: ItemDelegate {
        objectName: "folderRow"
        readonly property string folderName: model.name
        width: list.width
        height: Theme.touchRowHeight
        highlighted: model.selected
        contentItem: Label {
            text: model.name
            color: Theme.text
            font.pointSize: Theme.pointSize
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: model.selected ? Theme.selectedBackground : Theme.none
        }
        onClicked: list.model.handleClickByIndex(index)
    }
}
