import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The channels page: every channel's strip side by side (Multi), or the current channel's
// alone (Single), the ways to the message log, the current channel's clips and the projects,
// and the way out of the program (the window system cannot close the window).
Item {
    objectName: "ChannelsView"
    readonly property bool multi: ui.channelView().view === ChannelController.Multi

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Repeater {
            model: multi ? ui.count : (ui.currentChannel ? 1 : 0)

            ChannelStrip {
                Layout.fillWidth: true
                // Strips give up their pictures' height before the page's buttons leave the window.
                Layout.fillHeight: true
                Layout.maximumHeight: implicitHeight
                channel: multi ? ui.channel(index) : ui.currentChannel
                current: channel === ui.currentChannel
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ChannelsPageButtons {
            Layout.fillWidth: true
        }
    }
}
