import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "PlayState.js" as PlayState

// What one channel plays: the clip's name and place in the playlist, the state the engine
// reports, the clip's timecode and the time left to the end of the playlist.
RowLayout {
    id: status

    property QtObject channel: null
    readonly property QtObject playback: channel ? channel.playback : null
    readonly property bool loaded: playback !== null && playback.isLoaded

    spacing: 16

    Label {
        text: status.channel ? "V" + (status.channel.number + 1) : ""
        color: Theme.text
        font.bold: true
        font.pixelSize: Theme.largePixelSize
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            objectName: "clipName"
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            text: status.loaded ? status.playback.file : qsTr("nothing loaded")
            color: Theme.text
            font.pixelSize: Theme.pixelSize
        }
        Label {
            objectName: "clipPlace"
            // The counts come as texts of their unsigned type.
            text: status.loaded ? qsTr("clip %1 of %2").arg(Number(status.playback.currentClipIndex) + 1)
                                                        .arg(status.playback.numClips) : ""
            color: Theme.secondaryText
            font.pixelSize: Theme.smallPixelSize
        }
    }
    Label {
        objectName: "playState"
        Layout.preferredWidth: 220
        horizontalAlignment: Text.AlignHCenter
        text: PlayState.describe(status.playback)
        color: status.loaded && status.playback.isPlaying ? Theme.accent : Theme.text
        font.bold: true
        font.pixelSize: Theme.largePixelSize
    }
    ColumnLayout {
        spacing: 2

        Label {
            objectName: "clipTimecode"
            Layout.alignment: Qt.AlignRight
            text: status.loaded ? status.playback.clipCurrentTimecode : "--:--:--:--"
            color: Theme.text
            font.family: Theme.monospace
            font.pixelSize: Theme.largePixelSize
        }
        Label {
            objectName: "remainTimecode"
            Layout.alignment: Qt.AlignRight
            text: qsTr("remaining %1").arg(status.loaded ? status.playback.playlistRemainTimecode : "--:--:--:--")
            color: Theme.secondaryText
            font.family: Theme.monospace
            font.pixelSize: Theme.pixelSize
        }
    }
}
