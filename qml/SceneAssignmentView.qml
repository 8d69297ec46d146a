import QtQuick 2.15
import Tessaray 1.0
import "Components"

// The scenes of the channel's project, one of them current: its name is what file names take
// for the scene.
Item {
    id: page
    objectName: "SceneAssignmentView"

    property ChannelUIManager channel: null

    SceneListEditor {
        anchors.fill: parent
        listName: "scene"
        names: page.channel && page.channel.projectSettings ? page.channel.projectSettings.scenes() : null
        newNameQuestion: qsTr("name of the new scene")
        newNameProposal: qsTr("scene%1").arg(count + 1)
    }
}
