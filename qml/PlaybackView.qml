import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"
import "ClipManager"
import "Playback"

// The playback page of the current channel: what it plays (its picture) and the state its engine
// reports, the levels of the played clip's audio channels, the clips of the channel's current
// folder (a selection of them is loaded in place of what plays at a tap), the transport, the jump
// to a timecode, the in and out points typed, played between, kept and restored, and the ways
// to the settings of the playlist it plays, the cue keypad, the routing of the played audio
// to the output, the channel's clips and back to capture (also Escape).
Item {
    id: page
    objectName: "PlaybackView"

    property ChannelUIManager channel: null
    readonly property PlaybackManager playback: channel ? channel.playback : null
    readonly property QtObject clipsView: channel && channel.clipManager ? channel.clipManager.clipsView : null

    // Escape leaves the page for the channel's record side, as its "capture" button does.
    Connections {
        target: ui
        function onCancel() {
            if (page.channel && page.channel.captureManager)
                page.channel.switchToCaptureView()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        PlaybackStatus {
            objectName: "playbackStatus"
            Layout.fillWidth: true
            channel: page.channel
        }

        // The picture, its levels and the folder's clips share the height the rows below leave,
        // so that the page fits the window it opens in.
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            VideoPreview {
                objectName: "playbackPreview"
                Layout.fillHeight: true
                Layout.preferredWidth: height * 16 / 9
                Layout.maximumWidth: 384
                Layout.maximumHeight: 216
                Layout.alignment: Qt.AlignTop
                videoItem.videoOutput: page.playback ? page.playback.videoOutput : null
                videoItem.analysisManager: page.channel ? page.channel.analysis : null
                videoItem.previewManager: page.channel ? page.channel.preview : null
                videoItem.stereoPreviewManager: page.channel ? page.channel.stereoPreview : null
                videoItem.overlaySettings: page.channel && page.channel.channelSettings ? page.channel.channelSettings.overlay : null
            }

            AudioMeters {
                objectName: "audioMeters"
                Layout.alignment: Qt.AlignTop
                audioModel: page.playback ? page.playback.audioModel : null
                meterHeight: Math.min(119, parent.height)
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 4

                SortChoice {
                    objectName: "channelClipsSort"
                    Layout.fillWidth: true
                    model: page.clipsView ? page.clipsView.takeModel : null
                }
                TakeList {
                    objectName: "channelClips"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: page.clipsView ? page.clipsView.takeModel : null
                    listView: true
                }
            }
        }

        TransportBar {
            objectName: "transportBar"
            Layout.fillWidth: true
            playback: page.playback
        }

        // The jump, and the in and out points typed: each set alone, or both and played from
        // the one to the other; the points can be kept and brought back.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TimecodeEntry {
                objectName: "timecodeEntry"
                playback: page.playback
                fieldWidth: 180
            }
            TimecodeEntry {
                id: typedIn
                objectName: "inPointEntry"
                playback: page.playback
                fieldWidth: 180
                caption: qsTr("in")
                actionText: qsTr("set in")
                jumps: false
                fieldName: "inPointField"
                buttonName: "setInPointButton"
                refusalName: "inPointRefusal"
                onEntered: page.playback.setPlaylistInPointTimecode(text)
            }
            Label {
                objectName: "inOutPoints"
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: page.playback && page.playback.isLoaded
                      ? qsTr("in %1   out %2").arg(page.playback.playlistInTimecode).arg(page.playback.playlistOutTimecode)
                      : ""
                color: Theme.secondaryText
                font.family: Theme.monospace
                font.pixelSize: Theme.smallPixelSize
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            TimecodeEntry {
                id: typedOut
                objectName: "outPointEntry"
                playback: page.playback
                fieldWidth: 180
                caption: qsTr("out")
                actionText: qsTr("set out")
                jumps: false
                fieldName: "outPointField"
                buttonName: "setOutPointButton"
                refusalName: "outPointRefusal"
                onEntered: page.playback.setPlaylistOutPointTimecode(text)
            }
            TransportButton {
                objectName: "playInOutButton"
                Layout.alignment: Qt.AlignTop
                text: qsTr("play in to out")
                enabled: typedIn.valid && typedOut.valid
                onClicked: page.playback.playInOutButtonClicked(page.playback.startOffset(typedIn.text, false),
                                                                page.playback.startOffset(typedOut.text, false))
            }
            TransportButton {
                objectName: "backupInOutButton"
                Layout.alignment: Qt.AlignTop
                text: qsTr("keep points")
                enabled: page.playback !== null && page.playback.isLoaded
                onClicked: page.playback.backupInOut()
            }
            TransportButton {
                objectName: "restoreInOutButton"
                Layout.alignment: Qt.AlignTop
                text: qsTr("restore points")
                enabled: page.playback !== null && page.playback.isLoaded
                onClicked: page.playback.restoreInOut()
            }
        }

        RowLayout {
            Layout.fillWidth: true

            PageButton {
                objectName: "playSelectedButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("play selected")
                enabled: page.playback !== null && page.playback.isLoaded && page.clipsView !== null
                         && page.clipsView.takeModel.numSelected > 0
                onClicked: {
                    if (page.channel.clipManager.playSelectedTakes())
                        page.playback.reloadClip()
                }
            }
            PageButton {
                objectName: "playlistSettingsButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("playlist settings")
                enabled: page.playback !== null && page.playback.isLoaded
                onClicked: page.playback.showPlaylistSettings()
            }
            PageButton {
                objectName: "trimButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("trim")
                enabled: page.playback !== null && page.playback.isLoaded
                onClicked: ui.switchToTrimView()
            }
            PageButton {
                objectName: "cueKeypadButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("cue keypad")
                enabled: page.playback !== null && page.playback.isLoaded
                onClicked: ui.switchToCueToTimecodeView()
            }
            PageButton {
                objectName: "audioOutputRoutingButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("audio out")
                onClicked: ui.switchToPlaybackAudioOutputRouting()
            }
            PageButton {
                objectName: "clipsButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("clips")
                onClicked: ui.switchToClipManagerView()
            }
            PageButton {
                objectName: "remoteDeckButton"
                Layout.preferredHeight: Theme.touchRowHeight
                visible: page.channel !== null && page.channel.remote !== null
                         && page.channel.channelSettings.remoteCtrl.rs422ModeInt === 1
                text: qsTr("remote deck")
                onClicked: page.channel.showRemoteRecorder = true
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "captureButton"
                Layout.preferredHeight: Theme.touchRowHeight
                visible: page.channel !== null && page.channel.captureManager !== null
                text: qsTr("capture")
                onClicked: page.channel.switchToCaptureView()
            }
        }
    }
}
