import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The channel at a glance: its project, its input, each encoder with its codec, wrapper and
// drive (a tap opens that encoder's tab) and where the master encoder records.
Item {
    id: page
    objectName: "Overview"

    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property InputSettings input: project ? project.input : null
    readonly property CaptureManager capture: channel ? channel.captureManager : null
    readonly property CaptureUnit firstUnit: capture ? capture.unit(0) : null

    function driveText(index) {
        const assignments = page.channel && page.channel.channelSettings
                ? page.channel.channelSettings.driveAssignments(index) : null
        const drive = assignments ? assignments.primaryDrive : null
        return drive && !drive.isNone ? drive.volume : qsTr("no drive")
    }

    Flickable {
        anchors.fill: parent
        contentWidth: summary.implicitWidth
        contentHeight: summary.implicitHeight
        clip: true

        ColumnLayout {
            id: summary
            spacing: 8

            Label {
                objectName: "overviewProject"
                text: qsTr("project: ") + (page.project ? page.project.name : "")
                color: Theme.text
                font.pointSize: Theme.headingPointSize
            }

            Label {
                objectName: "overviewInput"
                text: page.input
                      ? qsTr("input: ") + page.input.videoInput + "  " + page.input.resolution + " "
                        + page.input.frameRate + "  " + qsTr("audio: ") + page.input.audioInputSource + " "
                        + page.input.numAudioChannelsInt + qsTr(" ch")
                      : qsTr("input: none")
                color: Theme.text
                font.pointSize: Theme.pointSize
            }

            Repeater {
                model: page.project ? page.project.numEncoders() : 0

                PageButton {
                    readonly property EncodeSettings encoder: page.project.encode(index)

                    objectName: "overviewEncoder_" + index
                    Layout.preferredWidth: Theme.buttonWidth * 5
                    Layout.preferredHeight: Theme.buttonHeight
                    text: encoder ? encoder.name + "    " + encoder.codec + "    " + encoder.wrapper + "    "
                                    + page.driveText(index) : ""
                    onClicked: ui.switchToEncoderTab(page.channel.number, index)
                }
            }

            Label {
                objectName: "overviewRecordingPath"
                text: qsTr("recording to: ") + (page.firstUnit ? page.firstUnit.recordPath : "")
                color: Theme.text
                font.pointSize: Theme.pointSize
            }
        }
    }
}
