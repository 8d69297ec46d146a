import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "Components"

// The current channel's message log.
Item {
    objectName: "MessageLogView"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        Label {
            text: qsTr("message log")
            color: Theme.text
            font.pixelSize: Theme.largePixelSize
        }
        MessageLogPanel {
            objectName: "messageLogPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            logModel: ui.currentChannel ? ui.currentChannel.loggerModel() : null
            settings: ui.currentChannel && ui.currentChannel.projectSettings ? ui.currentChannel.projectSettings.logger() : null
        }
        PageButton {
            text: qsTr("back")
            onClicked: ui.switchBack()
        }
    }
}
