import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The drives and two levels of folders of the clip database: a tap on a drive shows its
// folders, a tap on a folder of the first level its subfolders, and the current folder's full
// name stands above them with the way up one level. Each drive shows the picture of its bay
// beside its letter and label, so a drive whose picture is missing is still named.
ColumnLayout {
    id: navigator

    // The database explorer (a clips view).
    property QtObject view: null

    spacing: 8

    ListView {
        id: drives
        objectName: "driveList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(count, 4) * Theme.touchRowHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: navigator.view ? navigator.view.driveModel : null

        delegate: ItemDelegate {
            objectName: "driveRow"
            readonly property string diskPath: model.diskPath
            readonly property string space: model.space
            readonly property bool current: index === drives.model.currentIndex
            width: drives.width
            height: Theme.touchRowHeight
            enabled: !model.disabled
            background: Rectangle {
                color: current ? Theme.selectedBackground : Theme.listBackground
            }
            contentItem: RowLayout {
                spacing: 8
                Image {
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 36
                    fillMode: Image.PreserveAspectFit
                    visible: model.icon !== ""
                    source: model.icon
                }
                Label {
                    text: model.diskPath
                    color: enabled ? Theme.text : Theme.disabledText
                    font.pointSize: Theme.headingPointSize
                    font.bold: true
                }
                Label {
                    Layout.fillWidth: true
                    text: model.label
                    color: enabled ? Theme.text : Theme.disabledText
                    font.pointSize: Theme.pointSize
                    elide: Text.ElideRight
                }
                Label {
                    text: model.space
                    color: Theme.secondaryText
                    font.pointSize: Theme.listPointSize
                }
            }
            onClicked: drives.model.handleClickByIndex(index)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        PageButton {
            objectName: "upButton"
            Layout.preferredWidth: Theme.buttonHeight
            Layout.preferredHeight: Theme.buttonHeight
            text: "\u2191"
            enabled: navigator.view !== null && !navigator.view.inDrivesRoot
            onClicked: navigator.view.upOneLevel()
        }
        Label {
            objectName: "pathText"
            Layout.fillWidth: true
            text: navigator.view ? navigator.view.path : ""
            color: Theme.text
            font.family: Theme.monospace
            font.pointSize: Theme.pointSize
            elide: Text.ElideLeft
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 4

        FolderList {
            objectName: "firstLevelFolders"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: navigator.view ? navigator.view.pathModel : null
        }
        FolderList {
            objectName: "secondLevelFolders"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: navigator.view ? navigator.view.pathModelSecondary : null
        }
    }
}
