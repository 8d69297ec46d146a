import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The six wildcards of the current channel's project that the name templates expand (%4 to
// %9): each a title, the label of its key, and the text put in its place. The page edits a copy
// the controller keeps, loaded when the page opens; "back" hands the copy to the project,
// leaving without saving drops it.
Item {
    id: page
    objectName: "DefineWildcardsView"

    property WildcardsController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property WildcardSettings copy: controller ? controller.settings() : null

    onControllerChanged: {
        if (controller && project)
            controller.setSettings(project.wildcards)
    }

    Connections {
        target: ui
        function onSave() {
            if (page.project && page.copy)
                page.project.setWildcards(page.copy)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("wildcards")
            onBackClicked: ui.switchBack()
        }

        GridLayout {
            Layout.alignment: Qt.AlignTop
            enabled: page.project !== null && page.copy !== null
            columns: 3
            columnSpacing: 16
            rowSpacing: 8

            Label {
                text: qsTr("wildcard")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("title")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("expansion")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }

            Repeater {
                model: page.copy

                Label {
                    Layout.row: index + 1
                    Layout.column: 0
                    text: "%" + (index + 4)
                    color: Theme.text
                    font.pixelSize: Theme.pixelSize
                }
            }
            Repeater {
                model: page.copy

                TextField {
                    objectName: "wildcardTitle" + index
                    Layout.row: index + 1
                    Layout.column: 1
                    Layout.preferredWidth: Theme.buttonWidth * 2
                    Layout.preferredHeight: Theme.rowHeight
                    font.pixelSize: Theme.pixelSize
                    text: model.title
                    onTextEdited: page.copy.setTitle(index, text)
                }
            }
            Repeater {
                model: page.copy

                TextField {
                    objectName: "wildcardExpansion" + index
                    Layout.row: index + 1
                    Layout.column: 2
                    Layout.preferredWidth: Theme.buttonWidth * 4
                    Layout.preferredHeight: Theme.rowHeight
                    font.pixelSize: Theme.pixelSize
                    text: model.expansion
                    onTextEdited: page.copy.setExpansion(index, text)
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
