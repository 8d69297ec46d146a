import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The files of the chooser's current folder with their modification dates; a tap picks a file
// (or marks it, when several are chosen).
ListView {
    id: files

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Rectangle {
        anchors.fill: parent
        z: -1
        color: Theme.listBackground
    }

    delegate: ItemDelegate {
        objectName: "fileRow"
        readonly property string fileName: model.name
        width: files.width
        height: Theme.touchRowHeight
        background: Rectangle {
            color: model.selected ? Theme.selectedBackground : Theme.none
        }
        contentItem: RowLayout {
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: model.name
                color: Theme.text
                font.pointSize: Theme.pointSize
                elide: Text.ElideMiddle
            }
            Label {
                text: model.dateModifiedString
                color: Theme.secondaryText
                font.pointSize: Theme.listPointSize
            }
        }
        onClicked: files.model.handleClickByIndex(index)
    }
}
