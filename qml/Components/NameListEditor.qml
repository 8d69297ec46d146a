import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A list of names with one current entry, as the scene lists and the user lists of a project
// are: a tap makes a name the current one, which can then be renamed, deleted or moved up or
// down; a new name comes at the end; the list can be sorted, read from a file and written to
// one. The lists name their edits differently, so the page that shows one makes them from the
// signals. The controls are named after `listName`: "<listName>List", "<listName>AddButton"...
// What a page shows of the current entry besides its name goes beside the buttons.
Item {
    id: editor

    // A SceneModel or a UserListModel: its "name" role, currentIndex, name(), swap() and sort().
    property QtObject names: null
    property string listName: ""
    // The question over the name of a new entry, and the name it starts from.
    property string newNameQuestion: ""
    property string newNameProposal: ""
    readonly property int currentIndex: names ? names.currentIndex : -1
    readonly property alias count: list.count
    readonly property bool hasCurrent: currentIndex >= 0 && currentIndex < list.count

    signal addRequested(string name)
    signal renameRequested(int index, string name)
    signal deleteRequested(int index)
    signal importRequested()
    signal exportRequested()

    default property alias details: detailsColumn.data

    function canMove(step) {
        return hasCurrent && currentIndex + step >= 0 && currentIndex + step < list.count
    }
    function move(step) {
        names.swap(currentIndex, currentIndex + step)
    }
    // What the button of that name does.
    function act(button) {
        const index = currentIndex
        switch (button) {
        case "AddButton":
            texts.ask(newNameQuestion, newNameProposal, function (name) { editor.addRequested(name) })
            break
        case "RenameButton":
            texts.ask(qsTr("new name"), names.name(index), function (name) { editor.renameRequested(index, name) })
            break
        case "DeleteButton":
            deleteRequested(index)
            break
        case "MoveUpButton":
            move(-1)
            break
        case "MoveDownButton":
            move(1)
            break
        case "SortButton":
            names.sort()
            break
        case "ImportButton":
            importRequested()
            break
        case "ExportButton":
            exportRequested()
            break
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ListView {
            id: list
            objectName: editor.listName + "List"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: editor.names
            ScrollBar.vertical: ScrollBar {}

            Rectangle {
                anchors.fill: parent
                z: -1
                color: Theme.listBackground
            }

            delegate: ItemDelegate {
                objectName: editor.listName + "Row"
                readonly property string entryName: model.name
                readonly property bool current: index === editor.currentIndex
                width: list.width
                height: Theme.touchRowHeight
                background: Rectangle {
                    color: current ? Theme.selectedBackground : Theme.none
                }
                contentItem: Label {
                    text: model.name
                    color: Theme.text
                    font.pointSize: Theme.headingPointSize
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: editor.names.currentIndex = index
            }
        }

        ColumnLayout {
            // Only as wide as it is asked to be, though its buttons fill it.
            Layout.fillWidth: false
            Layout.preferredWidth: Theme.buttonWidth + 60
            Layout.fillHeight: true
            spacing: 8

            Repeater {
                model: [{name: "AddButton", text: qsTr("add"), needsCurrent: false},
                        {name: "RenameButton", text: qsTr("rename"), needsCurrent: true},
                        {name: "DeleteButton", text: qsTr("delete"), needsCurrent: true},
                        {name: "MoveUpButton", text: qsTr("move up"), needsCurrent: true, step: -1},
                        {name: "MoveDownButton", text: qsTr("move down"), needsCurrent: true, step: 1},
                        {name: "SortButton", text: qsTr("sort"), needsCurrent: false},
                        {name: "ImportButton", text: qsTr("import"), needsCurrent: false},
                        {name: "ExportButton", text: qsTr("export"), needsCurrent: false}]

                PageButton {
                    objectName: editor.listName + modelData.name
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: modelData.text
                    enabled: editor.names !== null
                             && (!modelData.needsCurrent || editor.hasCurrent)
                             && (modelData.step === undefined || editor.canMove(modelData.step))
                    onClicked: editor.act(modelData.name)
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }

        ColumnLayout {
            id: detailsColumn
            Layout.fillWidth: false
            Layout.fillHeight: true
            visible: children.length > 0
            spacing: 8
        }
    }

    EnterTextDialog {
        id: texts
        objectName: "enterTextDialog"
    }
}
