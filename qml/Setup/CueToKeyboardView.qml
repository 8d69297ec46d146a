import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../Playback" as Playback

// Cues the current channel's playback to a timecode typed on the keypad (or in the field),
// in the playlist's own timecode; "cue" refuses a text that is no timecode of its base.
Item {
    id: page
    objectName: "CueToKeyboardView"

    readonly property ChannelUIManager channel: ui.currentChannel

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("cue to timecode")
            onBackClicked: ui.switchBack()
        }

        TimecodeKeypad {
            id: keypad
            Layout.alignment: Qt.AlignHCenter
            onTextChanged: entry.text = text
        }

        Playback.TimecodeEntry {
            id: entry
            Layout.alignment: Qt.AlignHCenter
            playback: page.channel ? page.channel.playback : null
            caption: qsTr("cue to")
            actionText: qsTr("cue")
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
