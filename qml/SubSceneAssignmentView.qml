import QtQuick 2.15
import Tessaray 1.0
import "Components"

// The sub-scenes of the channel's project, one of them current: its name is what file names
// take for the sub-scene.
Item {
    id: page
    objectName: "SubSceneAssignmentView"

    property ChannelUIManager channel: null

    SceneListEditor {
        anchors.fill: parent
        listName: "subScene"
        names: page.channel && page.channel.projectSettings ? page.channel.projectSettings.subScenes() : null
        newNameQuestion: qsTr("name of the new sub-scene")
        newNameProposal: qsTr("sub%1").arg(count + 1)
    }
}
