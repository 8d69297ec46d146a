import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Components"
import "ClipManager"
import "FileManager"

// The file and folder chooser: the disks, the folders at the current level, the sub-folders of
// the current folder and its files, the file name (typed or picked), the folder actions, and
// the button that accepts the choice and the one that leaves without one. New and changed folder
// names are asked for over the page.
Item {
    id: page
    objectName: "FileManager"

    // The file chooser (ui.fileManager).
    property QtObject manager: null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "upOneLevelButton"
                Layout.preferredWidth: Theme.buttonHeight
                Layout.preferredHeight: Theme.buttonHeight
                text: "\u2191"
                enabled: page.manager !== null && !page.manager.root && !page.manager.hasEmptyPath
                onClicked: page.manager.upOneLevel()
            }
            Label {
                objectName: "folderPath"
                Layout.fillWidth: true
                text: page.manager ? page.manager.path : ""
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

            DiskList {
                objectName: "diskList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.manager ? page.manager.diskModel : null
            }
            FolderList {
                objectName: "firstLevelFolders"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.manager ? page.manager.dirModel : null
            }
            FolderList {
                objectName: "secondLevelFolders"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.manager ? page.manager.dirModelSecondary : null
            }
            FileList {
                objectName: "fileList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: page.manager !== null && !page.manager.onlyDirectories
                model: page.manager ? page.manager.fileModel : null
            }
        }

        TextField {
            id: fileName
            objectName: "fileNameField"
            Layout.fillWidth: true
            visible: page.manager !== null && !page.manager.onlyDirectories
            placeholderText: qsTr("file name")
            text: page.manager ? page.manager.fileName : ""
            color: Theme.text
            font.pointSize: Theme.pointSize
            onTextEdited: page.manager.setFileName(text)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "createFolderButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("new folder")
                enabled: page.manager !== null && !page.manager.hasEmptyPath
                onClicked: names.ask(qsTr("new folder"), "", function (name) { page.manager.createFolder(name) })
            }
            PageButton {
                objectName: "renameFolderButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("rename folder")
                enabled: page.manager !== null && !page.manager.root && !page.manager.hasEmptyPath
                onClicked: names.ask(qsTr("rename folder"), page.manager.dirModel.currentText(),
                                     function (name) { page.manager.renameFolder(name) })
            }
            PageButton {
                objectName: "deleteFolderButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("delete folder")
                enabled: page.manager !== null && !page.manager.root && !page.manager.hasEmptyPath
                onClicked: page.manager.onDeleteFolder()
            }
            PageButton {
                objectName: "cancelButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel")
                onClicked: ui.switchBackWithoutSaving()
            }
            PageButton {
                objectName: "acceptButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: page.manager ? page.manager.buttonText : ""
                enabled: page.manager !== null && !page.manager.hasEmptyPath
                onClicked: ui.switchBack()
            }
        }
    }

    EnterTextDialog {
        id: names
        objectName: "enterTextDialog"
    }
}
