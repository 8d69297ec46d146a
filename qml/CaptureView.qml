import QtQuick 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The record page of the current channel alone: its strip with the picture as large as the
// window leaves it room for, and under it the buttons of the channels page.
Item {
    id: page
    objectName: "CaptureView"

    property ChannelUIManager channel: null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ChannelStrip {
            objectName: "captureStrip"
            Layout.fillWidth: true
            Layout.fillHeight: true
            channel: page.channel
            current: true
            // A 16:9 picture as wide as the window.
            pictureHeight: 720
        }

        ChannelsPageButtons {
            Layout.fillWidth: true
        }
    }
}
