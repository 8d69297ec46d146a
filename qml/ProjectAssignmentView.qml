import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The projects of the hardware mode in their order: a tap chooses one, which can then be
// renamed, copied, deleted, moved up or down the list, or given to the channel; a new project
// comes at the end, and so does one imported from a project file chosen in the file chooser.
// "export" writes the channel's project to a file chosen there, and "all channels to project 1"
// (after its question) puts every channel on the default project. The channel's own project is
// marked. Refusals are told by the UI manager.
Item {
    id: page
    objectName: "ProjectAssignmentView"

    property ChannelUIManager channel: null
    readonly property ProjectModel projects: ui.projectModel
    // The chosen project, kept by id so that it stays chosen when the list is filled anew.
    property int chosenId: 0
    property int chosenIndex: -1

    function choose(index) {
        chosenId = projects.projectId(index)
        chosenIndex = index
    }
    function move(step) {
        projects.swap(chosenIndex, chosenIndex + step)
    }

    Connections {
        target: page.projects
        function onProjectsChanged() {
            page.chosenIndex = page.projects.getIndexByProjectId(page.chosenId)
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ListView {
            id: list
            objectName: "projectList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.projects
            ScrollBar.vertical: ScrollBar {}

            Rectangle {
                anchors.fill: parent
                z: -1
                color: Theme.listBackground
            }

            delegate: ItemDelegate {
                objectName: "projectRow"
                readonly property string projectName: model.name
                readonly property bool assigned: page.channel !== null
                                                 && page.channel.projectId === page.projects.projectId(index)
                width: list.width
                height: Theme.touchRowHeight
                background: Rectangle {
                    color: index === page.chosenIndex ? Theme.selectedBackground : Theme.none
                }
                contentItem: RowLayout {
                    Label {
                        Layout.fillWidth: true
                        text: model.name
                        color: Theme.text
                        font.pointSize: Theme.headingPointSize
                        elide: Text.ElideRight
                    }
                    Label {
                        visible: assigned
                        text: page.channel ? qsTr("V%1").arg(page.channel.number + 1) : ""
                        color: Theme.accent
                        font.pointSize: Theme.headingPointSize
                        font.bold: true
                    }
                }
                onClicked: page.choose(index)
            }
        }

        GridLayout {
            // Only as wide as it is asked to be, though its buttons fill it.
            Layout.fillWidth: false
            Layout.preferredWidth: 2 * Theme.buttonWidth + 8
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            columns: 2
            rowSpacing: 8
            columnSpacing: 8

            PageButton {
                objectName: "addProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add")
                onClicked: names.ask(qsTr("name of the new project"), ui.genereateProjectName(qsTr("project")),
                                     function (name) { ui.addProject(name) })
            }
            PageButton {
                objectName: "copyProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("copy")
                enabled: page.chosenIndex >= 0
                onClicked: {
                    const from = page.chosenId
                    names.ask(qsTr("name of the copy"), ui.genereateProjectName(page.projects.projectName(page.chosenIndex)),
                              function (name) { ui.copyProjectTo(name, from) })
                }
            }
            PageButton {
                objectName: "renameProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("rename")
                enabled: page.chosenIndex >= 0
                onClicked: names.ask(qsTr("new name of the project"), page.projects.projectName(page.chosenIndex),
                                     function (name) { ui.renameProject(page.chosenId, name) })
            }
            PageButton {
                objectName: "deleteProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("delete")
                enabled: page.chosenIndex >= 0
                onClicked: ui.deleteProject(page.chosenId)
            }
            PageButton {
                objectName: "moveUpButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("move up")
                enabled: page.chosenIndex > 0
                onClicked: page.move(-1)
            }
            PageButton {
                objectName: "moveDownButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("move down")
                enabled: page.chosenIndex >= 0 && page.chosenIndex < list.count - 1
                onClicked: page.move(1)
            }
            PageButton {
                objectName: "importProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("import")
                onClicked: ui.switchToImportProjectView()
            }
            PageButton {
                objectName: "exportProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("export")
                enabled: page.channel !== null
                onClicked: ui.switchToExportProjectView()
            }
            PageButton {
                objectName: "assignProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("use on channel")
                enabled: page.channel !== null && page.chosenIndex >= 0
                onClicked: page.channel.projectId = page.chosenId
            }
            PageButton {
                objectName: "defaultProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("all channels\nto project 1")
                onClicked: questions.ask(qsTr("Put every channel on the project 1?"), function () { ui.assignDefaultProject() })
            }
            Item {
                Layout.columnSpan: 2
                Layout.fillHeight: true
            }
        }
    }

    EnterTextDialog {
        id: names
        objectName: "enterTextDialog"
    }

    ConfirmDialog {
        id: questions
        objectName: "confirmDialog"
    }
}
