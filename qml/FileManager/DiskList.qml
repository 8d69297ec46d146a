import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The chooser's disks: each with the picture of its bay, its letter, its label and its free
// space; a tap makes it the current disk.
ListView {
    id: disks

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Rectangle {
        anchors.fill: parent
        z: -1
        color: Theme.listBackground
    }

    delegate: ItemDelegate {
        objectName: "diskRow"
        readonly property string diskPath: model.diskPath
        width: disks.width
        height: Theme.touchRowHeight
        enabled: !model.disabled
        background: Rectangle {
            color: index === disks.model.currentIndex ? Theme.selectedBackground : Theme.none
        }
        contentItem: RowLayout {
            spacing: 8
            Image {
                Layout.preferredWidth: 60
                Layout.preferredHeight: 30
                fillMode: Image.PreserveAspectFit
                visible: model.icon !== ""
                source: model.icon
            }
            Label {
                text: model.diskPath
                color: Theme.text
                font.pointSize: Theme.headingPointSize
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                text: model.label
                color: Theme.text
                font.pointSize: Theme.listPointSize
                elide: Text.ElideRight
            }
            Label {
                text: model.space
                color: Theme.secondaryText
                font.pointSize: Theme.listPointSize
            }
        }
        onClicked: disks.model.handleClickByIndex(index)
    }
}
