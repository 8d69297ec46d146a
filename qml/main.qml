import QtQuick 2.15
import QtQuick.Controls 2.15
import Tessaray 1.0

// The interface's root: shows the page of the controller on top of ui's view stack and
// handles the keys of the main page.
Rectangle {
    id: root
    width: 1280
    height: 720
    color: "#202020"
    focus: true

    function pageFor(controller) {
        if (controller === ui.channelView())
            return channelsPage
        if (controller === ui.noCardView())
            return noCardPage
        if (controller === ui.messageLogView())
            return messageLogPage
        return null
    }

    function selectNextChannel(step) {
        if (!ui.currentChannel || ui.count === 0)
            return
        ui.setCurrentChannelByIndex((ui.currentChannel.number + step + ui.count) % ui.count)
    }

    Loader {
        id: page
        anchors.fill: parent
        sourceComponent: root.pageFor(ui.top)
    }

    Component {
        id: channelsPage
        ChannelsView {}
    }

    Component {
        id: noCardPage
        NoCardView {}
    }

    Component {
        id: messageLogPage
        MessageLogView {}
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            ui.switchBack()
        } else if (event.key === Qt.Key_Escape) {
            ui.switchBackWithoutSaving()
        } else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_8 && event.modifiers === Qt.NoModifier) {
            ui.setCurrentChannelByIndex(event.key - Qt.Key_1)
        } else if (event.key === Qt.Key_Tab) {
            selectNextChannel(event.modifiers & Qt.ControlModifier ? -1 : 1)
            event.accepted = false
            return
        } else {
            event.accepted = false
            return
        }
        event.accepted = true
    }
}
