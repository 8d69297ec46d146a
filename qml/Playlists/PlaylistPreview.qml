import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../Playback"

// The playlist editor's preview tab: the edited playlist as the current channel plays it, its
// picture and the channel's transport. The editor's controller loads the playlist when the tab
// is entered and unloads it when the tab is left.
Item {
    id: page
    objectName: "PlaylistPreview"

    property ChannelUIManager channel: null
    readonly property PlaybackManager playback: channel ? channel.playback : null

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        VideoPreview {
            objectName: "playlistPreviewPicture"
            Layout.fillWidth: true
            Layout.fillHeight: true
            videoItem.videoOutput: page.playback ? page.playback.videoOutput : null
            videoItem.analysisManager: page.channel ? page.channel.analysis : null
            videoItem.previewManager: page.channel ? page.channel.preview : null
            videoItem.stereoPreviewManager: page.channel ? page.channel.stereoPreview : null
            videoItem.overlaySettings: page.channel && page.channel.channelSettings ? page.channel.channelSettings.overlay : null
        }

        Label {
            objectName: "playlistPreviewTimecode"
            Layout.alignment: Qt.AlignHCenter
            text: page.playback && page.playback.isLoaded ? page.playback.playlistCurrentTimecode : ""
            color: Theme.text
            font.family: Theme.monospace
            font.pixelSize: Theme.largePixelSize
        }

        TransportBar {
            objectName: "transportBar"
            Layout.fillWidth: true
            playback: page.playback
        }
    }
}
