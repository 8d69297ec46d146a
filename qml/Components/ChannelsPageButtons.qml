import QtQuick 2.15
import QtQuick.Layouts 1.15
import "."

// The buttons under the channels: the ways to the message log, the current channel's clips,
// the projects and the setup, the switch between all channels and the current one alone, and
// the way out of the program (the window system cannot close the window).
RowLayout {
    PageButton {
        text: qsTr("message log")
        onClicked: ui.messageLogView().open()
    }
    PageButton {
        objectName: "clipsButton"
        text: qsTr("clips")
        onClicked: ui.switchToClipManagerView()
    }
    PageButton {
        objectName: "projectsButton"
        text: qsTr("projects")
        onClicked: ui.projectManagerView().open(0)
    }
    PageButton {
        objectName: "setupButton"
        text: qsTr("setup")
        onClicked: ui.preferencesView().open()
    }
    PageButton {
        objectName: "singleMultiButton"
        text: qsTr("single / multi")
        enabled: ui.channelView().canSwitchToMultiView()
        onClicked: ui.channelView().toggleView()
    }
    Item {
        Layout.fillWidth: true
    }
    PageButton {
        objectName: "quitButton"
        text: qsTr("quit")
        onClicked: ui.quit()
    }
}
