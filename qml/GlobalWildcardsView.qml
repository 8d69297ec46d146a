import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The six wildcards of the installation, shared by every project: each a title, the label of
// its key on the name keyboards, and the text that replaces its marker in file names. A tap on
// either asks for the new text; the list is saved with every change.
Item {
    id: page
    objectName: "GlobalWildcardsView"

    // Given to every tab of the project manager; the installation's list does not depend on it.
    property ChannelUIManager channel: null
    readonly property WildcardSettings wildcards: ui.globalSettings ? ui.globalSettings.wildcards : null

    ListView {
        id: list
        objectName: "globalWildcardList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.wildcards
        spacing: 4
        ScrollBar.vertical: ScrollBar {}

        header: RowLayout {
            width: list.width
            spacing: 8

            Repeater {
                model: [qsTr("title"), qsTr("expansion")]

                Label {
                    Layout.fillWidth: true
                    Layout.preferredWidth: index === 0 ? 1 : 2
                    text: modelData
                    color: Theme.secondaryText
                    font.pointSize: Theme.pointSize
                }
            }
        }

        delegate: RowLayout {
            width: list.width
            spacing: 8

            PageButton {
                objectName: "globalWildcardTitle" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: Theme.buttonHeight
                text: model.title !== "" ? model.title : qsTr("wildcard %1").arg(index + 1)
                onClicked: texts.ask(qsTr("title of wildcard %1").arg(index + 1), model.title,
                                     function (text) { page.wildcards.setTitle(index, text) })
            }
            PageButton {
                objectName: "globalWildcardExpansion" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                Layout.preferredHeight: Theme.buttonHeight
                text: model.expansion !== "" ? model.expansion : qsTr("[none]")
                onClicked: texts.ask(qsTr("text of wildcard %1").arg(index + 1), model.expansion,
                                     function (text) { page.wildcards.setExpansion(index, text) })
            }
        }
    }

    EnterTextDialog {
        id: texts
        objectName: "enterTextDialog"
    }
}
