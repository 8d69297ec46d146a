import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../Playback/Timecode.js" as Timecode

// The length of each segment of an incrementally segmented take, typed as a timecode at the
// input's rate. It is set on the project's first encoder, which the others follow; the encoder
// takes no segment shorter than 30 seconds.
Item {
    id: page
    objectName: "SegmentIncrementKeyboardView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property EncodeSettings encoder: project ? project.encode(0) : null
    readonly property int timebase: project ? project.input.timebase : 0
    // The proxy's base is read too: a new base changes its text without its change signal.
    readonly property string length: encoder && lengthTimecode.timebase > 0 ? lengthTimecode.full : ""

    DurationTimecodeProxy {
        id: lengthTimecode
        timebase: page.timebase
        duration: page.encoder ? page.encoder.segmentDuration : 0
    }

    Component.onCompleted: keypad.show(length)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("segment increment")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            spacing: 8

            Label {
                text: qsTr("segment length")
                color: Theme.text
                font.pointSize: Theme.pointSize
            }
            Label {
                objectName: "segmentIncrementLength"
                text: page.length
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
        }

        RowLayout {
            spacing: 16

            TimecodeKeypad {
                id: keypad
                onTextChanged: refusal.text = ""
            }
            PageButton {
                objectName: "segmentIncrementSetButton"
                Layout.alignment: Qt.AlignBottom
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                enabled: page.encoder !== null && page.timebase > 0
                text: qsTr("set")
                onClicked: {
                    const frames = Timecode.framesOf(keypad.text, page.timebase, false)
                    if (frames < 0)
                        refusal.text = qsTr("%1 is no length at %2 frames a second").arg(keypad.text).arg(page.timebase)
                    else
                        page.encoder.segmentDuration = frames
                }
            }
        }
        Label {
            id: refusal
            objectName: "segmentIncrementRefusal"
            visible: text !== ""
            color: Theme.error
            font.pixelSize: Theme.smallPixelSize
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
