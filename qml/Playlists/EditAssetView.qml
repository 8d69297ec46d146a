import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../Playback"

// The edit-asset page: the channel plays the edited playlist cued at one asset, and the operator
// finds the asset's first and last frames with the transport and marks them, or types both as
// the clip's own timecodes. The in and out shown are the playlist editor's, so they are what the
// editor shows once back.
Item {
    id: page
    objectName: "EditAssetView"

    property ChannelUIManager channel: null
    // The program's one playlist editor.
    property QtObject editor: null
    readonly property PlaybackManager playback: channel ? channel.playback : null
    readonly property bool loaded: playback !== null && playback.isLoaded

    signal backClicked()

    // A point typed as the clip's own timecode.
    component ClipTimecodeField: TextField {
        Layout.preferredWidth: 150
        Layout.preferredHeight: Theme.buttonHeight
        font.family: Theme.monospace
        font.pixelSize: Theme.pixelSize
        placeholderText: "00:00:00:00"
        inputMethodHints: Qt.ImhPreferNumbers
    }

    // The mark changed the editor's playlist behind its models.
    function marked() {
        if (page.editor)
            page.editor.refreshAssets()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("edit asset")
            onBackClicked: page.backClicked()
        }

        VideoPreview {
            objectName: "editAssetPreview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            videoItem.videoOutput: page.playback ? page.playback.videoOutput : null
            videoItem.analysisManager: page.channel ? page.channel.analysis : null
            videoItem.previewManager: page.channel ? page.channel.preview : null
            videoItem.stereoPreviewManager: page.channel ? page.channel.stereoPreview : null
            videoItem.overlaySettings: page.channel && page.channel.channelSettings ? page.channel.channelSettings.overlay : null
        }

        // The asset being edited, as the editor's clip model has it.
        Repeater {
            model: page.editor ? page.editor.playlistClipModel : null
            delegate: RowLayout {
                visible: page.loaded && index === Number(page.playback.currentClipIndex)
                Layout.fillWidth: true
                spacing: 16
                Label {
                    objectName: "editedAssetName"
                    text: name
                    color: Theme.text
                    font.pointSize: Theme.pointSize
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "editedAssetIn"
                    readonly property string timecode: start
                    text: qsTr("in ") + start
                    color: Theme.text
                    font.family: Theme.monospace
                    font.pointSize: Theme.pointSize
                }
                Label {
                    objectName: "editedAssetOut"
                    readonly property string timecode: end
                    text: qsTr("out ") + end
                    color: Theme.text
                    font.family: Theme.monospace
                    font.pointSize: Theme.pointSize
                }
                Label {
                    text: qsTr("dur ") + duration
                    color: Theme.secondaryText
                    font.family: Theme.monospace
                    font.pointSize: Theme.pointSize
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TransportButton {
                objectName: "goToStartButton"
                text: qsTr("start")
                enabled: page.loaded
                onClicked: page.playback.goToStartButtonClicked()
            }
            TransportButton {
                objectName: "stepReverseButton"
                text: qsTr("step <")
                enabled: page.loaded
                onClicked: page.playback.stepReverse()
            }
            TransportButton {
                objectName: "playPauseButton"
                text: page.loaded && page.playback.isPlaying ? qsTr("pause") : qsTr("play")
                enabled: page.loaded
                onClicked: page.playback.playPauseButtonClicked()
            }
            TransportButton {
                objectName: "stepForwardButton"
                text: qsTr("step >")
                enabled: page.loaded
                onClicked: page.playback.stepForward()
            }
            TransportButton {
                objectName: "goToEndButton"
                text: qsTr("end")
                enabled: page.loaded
                onClicked: page.playback.goToEndButtonClicked()
            }
            Label {
                objectName: "editAssetPosition"
                Layout.preferredWidth: Theme.buttonWidth
                text: page.playback ? page.playback.clipCurrentTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pointSize: Theme.pointSize
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                text: qsTr("in")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            ClipTimecodeField {
                id: clipInField
                objectName: "clipInField"
                enabled: page.loaded
                onTextEdited: clipPointsRefusal.text = ""
            }
            Label {
                text: qsTr("out")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            ClipTimecodeField {
                id: clipOutField
                objectName: "clipOutField"
                enabled: page.loaded
                onTextEdited: clipPointsRefusal.text = ""
            }
            // The clip refuses points outside it, or an out before the in.
            PageButton {
                objectName: "setClipInOutButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("set in, out")
                enabled: page.loaded
                onClicked: {
                    if (page.playback.setInOutTimecodesFromString(clipInField.text, clipOutField.text))
                        page.marked()
                    else
                        clipPointsRefusal.text = qsTr("The clip does not hold %1 to %2").arg(clipInField.text)
                                                                                      .arg(clipOutField.text)
                }
            }
            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "markInButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("mark in")
                enabled: page.loaded
                onClicked: {
                    page.playback.setClipInPoint()
                    page.marked()
                }
            }
            PageButton {
                objectName: "markOutButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("mark out")
                enabled: page.loaded
                onClicked: {
                    page.playback.setClipOutPoint()
                    page.marked()
                }
            }
        }
        Label {
            id: clipPointsRefusal
            objectName: "clipPointsRefusal"
            visible: text !== ""
            color: Theme.error
            font.pixelSize: Theme.smallPixelSize
        }
    }
}
