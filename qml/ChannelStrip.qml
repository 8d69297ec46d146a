import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0

// One channel in a line: its name, its input format and its running timecode. A tap makes
// it the current channel.
Frame {
    id: strip
    property ChannelUIManager channel
    property bool current: false

    background: Rectangle {
        color: strip.current ? "#304060" : "#303030"
        border.color: "#606060"
    }

    RowLayout {
        anchors.fill: parent
        spacing: 24

        Label {
            text: strip.channel ? "V" + (strip.channel.number + 1) : ""
            color: "#e8e8e8"
            font.bold: true
            font.pixelSize: 24
        }
        Label {
            text: strip.channel && strip.channel.inputFormat !== "" ? strip.channel.inputFormat : qsTr("no input")
            color: "#e8e8e8"
            font.pixelSize: 20
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: strip.channel ? strip.channel.timecode : ""
            color: "#e8e8e8"
            font.family: "monospace"
            font.pixelSize: 28
        }
    }

    TapHandler {
        onTapped: if (strip.channel) strip.channel.activate()
    }
}
