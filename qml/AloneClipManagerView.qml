import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"
import "ClipManager" as Clips

// The clip manager on a page of its own, without the playlists: the channel's clips.
Item {
    id: page
    objectName: "AloneClipManagerView"

    property ChannelUIManager channel: null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("clip manager")
            onBackClicked: ui.switchBack()
        }

        Clips.ClipManager {
            Layout.fillWidth: true
            Layout.fillHeight: true
            channel: page.channel
        }
    }
}
