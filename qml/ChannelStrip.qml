import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// One channel in a line: its name, its input format, its record state with the first encoder's
// file name and the elapsed time of the take, the running timecode, the record and stop
// buttons of a channel that has an input, the way to the playback page of a channel that has an
// output, the gang and log buttons; below them, the newest unread error (or warning) of the
// channel's log while its logger settings ask for it, so that a refused or stopped take says
// why; the channel's live picture; and, on the current channel's strip, a level meter for each
// audio channel of the live input, or of the played clip while the channel plays (a meter on
// every strip would make four strips taller than the window), with the first encoder's left and
// right mutes beside them on the record page. A tap makes it the current channel.
Frame {
    id: strip
    property ChannelUIManager channel
    property bool current: false
    // The picture's most lines: small enough for four strips in the window.
    property int pictureHeight: 108
    readonly property CaptureManager capture: channel ? channel.captureManager : null
    readonly property CaptureUnit firstUnit: capture ? capture.unit(0) : null
    readonly property EncoderAudioModel firstAudio: firstUnit ? firstUnit.audioModel : null
    readonly property bool recording: capture ? capture.isRecording : false
    // An insert edit against the remote deck, from its preroll to the deck's out point.
    readonly property InsertRecordController insert: channel ? channel.insertRecordController() : null
    readonly property bool inserting: insert !== null && insert.started

    // Over the strips below while the log or gang button's menu hangs over them.
    z: logButton.menuOpen || gangButton.menuOpen ? 1 : 0

    background: Rectangle {
        color: strip.current ? Theme.currentStripBackground : Theme.stripBackground
        border.color: strip.recording ? Theme.recordingBorder : Theme.stripBorder
    }

    TapHandler {
        onTapped: if (strip.channel) strip.channel.activate()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            // The log button's menu opens over the error line below.
            z: 1
            spacing: Theme.stripSpacing

            Label {
                text: strip.channel ? "V" + (strip.channel.number + 1) : ""
                color: Theme.text
                font.bold: true
                font.pixelSize: Theme.largePixelSize
            }
            Label {
                text: strip.channel && strip.channel.inputFormat !== "" ? strip.channel.inputFormat : qsTr("no input")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "recordState"
                visible: strip.capture !== null
                text: !strip.capture ? ""
                      : strip.capture.isStoppingRecording ? qsTr("stopping")
                      : strip.capture.isRecPaused ? qsTr("paused")
                      : strip.capture.isRecording ? qsTr("recording")
                      : qsTr("stopped")
                color: strip.recording ? Theme.recordingText : Theme.text
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "fileName"
                Layout.fillWidth: true
                Layout.preferredWidth: 200
                elide: Text.ElideMiddle
                text: strip.firstUnit ? strip.firstUnit.recordName : ""
                color: Theme.secondaryText
                font.pixelSize: Theme.smallPixelSize
            }
            Label {
                objectName: "elapsed"
                visible: strip.capture !== null
                text: strip.capture ? strip.capture.elapsedTimecode : ""
                color: Theme.secondaryText
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "timecode"
                horizontalAlignment: Text.AlignRight
                text: strip.channel ? strip.channel.timecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.largePixelSize
            }
            Label {
                objectName: "insertState"
                visible: strip.inserting
                text: qsTr("insert")
                color: Theme.recordingText
                font.pixelSize: Theme.pixelSize
            }
            PageButton {
                objectName: "recordButton"
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.stripButtonMinimumWidth
                Layout.preferredWidth: Theme.stripButtonWidth
                Layout.maximumWidth: Theme.stripButtonWidth
                visible: strip.capture !== null
                enabled: strip.capture !== null && !strip.recording && !strip.inserting
                text: qsTr("REC")
                onClicked: strip.capture.startRecord()
            }
            PageButton {
                objectName: "stopButton"
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.stripButtonMinimumWidth
                Layout.preferredWidth: Theme.stripButtonWidth
                Layout.maximumWidth: Theme.stripButtonWidth
                visible: strip.capture !== null
                enabled: strip.recording || strip.inserting
                text: qsTr("STOP")
                // An insert stops with the deck, which parks at the out point.
                onClicked: {
                    if (strip.inserting)
                        strip.insert.finish()
                    if (strip.recording)
                        strip.capture.stopRecord()
                }
            }
            PageButton {
                objectName: "playPageButton"
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.stripButtonMinimumWidth
                Layout.preferredWidth: Theme.stripButtonWidth
                Layout.maximumWidth: Theme.stripButtonWidth
                visible: strip.channel !== null && strip.channel.playback !== null
                // No view switching while an insert runs.
                enabled: !strip.recording && !strip.inserting
                text: qsTr("PLAY")
                onClicked: {
                    strip.channel.activate()
                    strip.channel.switchToPlaybackView()
                }
            }
            PageButton {
                objectName: "remoteDeckButton"
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.stripButtonMinimumWidth
                Layout.preferredWidth: Theme.stripButtonWidth
                Layout.maximumWidth: Theme.stripButtonWidth
                // Only a channel that drives an external deck (RS-422 master) has one to show.
                visible: strip.channel !== null && strip.channel.remote !== null
                         && strip.channel.channelSettings.remoteCtrl.rs422ModeInt === 1
                enabled: !strip.inserting
                text: qsTr("DECK")
                onClicked: {
                    strip.channel.activate()
                    strip.channel.showRemoteRecorder = true
                }
            }
            GangButton {
                id: gangButton
                objectName: "gangButton"
                channel: strip.channel
            }
            ChannelLogButton {
                id: logButton
                objectName: "logButton"
                Layout.preferredWidth: Theme.stripLogButtonWidth
                logModel: strip.channel ? strip.channel.loggerModel() : null
                onOpenLogRequested: {
                    strip.channel.activate()
                    ui.messageLogView().open()
                }
                onDismissAllInputsRequested: {
                    for (let i = 0; i < ui.count; ++i)
                        logButton.dismissAllIn(ui.channel(i).loggerModel())
                }
            }
        }
        // The picture, as tall as the page leaves the strip room for, up to its most lines and no
        // wider than the meters leave it room for, and beside it the meters.
        RowLayout {
            id: pictureRow
            // The width the meters and the mutes leave the picture.
            readonly property real pictureRoom: strip.availableWidth - meters.width - spacing
                                                - (mutes.visible ? mutes.width + spacing : 0)
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            spacing: 8

            VideoPreview {
                objectName: "stripPreview"
                Layout.fillHeight: true
                Layout.minimumHeight: 0
                Layout.maximumHeight: Math.min(strip.pictureHeight, Math.floor(pictureRow.pictureRoom * 9 / 16))
                Layout.preferredHeight: strip.pictureHeight
                Layout.preferredWidth: Math.round(height * 16 / 9)
                videoItem.videoOutput: strip.capture ? strip.capture.videoOutput : null
                videoItem.analysisManager: strip.channel ? strip.channel.analysis : null
                videoItem.previewManager: strip.channel ? strip.channel.preview : null
                videoItem.stereoPreviewManager: strip.channel ? strip.channel.stereoPreview : null
                videoItem.overlaySettings: strip.channel && strip.channel.channelSettings ? strip.channel.channelSettings.overlay : null
                videoItem.burnIn: strip.channel && strip.channel.channelSettings ? strip.channel.channelSettings.burnIn(0) : null
            }
            AudioMeters {
                id: meters
                objectName: "audioMeters"
                audioModel: strip.current && strip.channel ? strip.channel.audioModel : null
                // One line a segment where the strip has room for it, shorter where it has not.
                Layout.fillHeight: true
                Layout.minimumHeight: 0
                Layout.preferredHeight: 119
                Layout.maximumHeight: 119
                meterHeight: height
            }
            // The first encoder's left or right channels muted on the meters and the monitor, side
            // by side, so that each has the meters' height for the two lines of its caption.
            RowLayout {
                id: mutes
                visible: meters.visible && strip.firstAudio !== null
                Layout.fillHeight: true
                Layout.maximumHeight: 119
                spacing: 4

                Repeater {
                    model: [{name: "muteLeftButton", text: qsTr("mute\nL"), side: "muteLeft"},
                            {name: "muteRightButton", text: qsTr("mute\nR"), side: "muteRight"}]

                    PageButton {
                        objectName: modelData.name
                        Layout.preferredWidth: Theme.stripButtonWidth
                        Layout.fillHeight: true
                        text: modelData.text
                        checked: strip.firstAudio !== null && strip.firstAudio[modelData.side]
                        onClicked: strip.firstAudio[modelData.side] = !strip.firstAudio[modelData.side]
                    }
                }
            }
        }
        LogStrip {
            objectName: "logStrip"
            Layout.fillWidth: true
            logModel: logButton.logModel
            settings: strip.channel && strip.channel.projectSettings ? strip.channel.projectSettings.logger() : null
        }
    }
}
