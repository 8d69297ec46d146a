import QtQuick 2.15
import QtQuick.Controls 2.15

// Shown when the machine has no channel: the only way on is out.
Item {
    Column {
        anchors.centerIn: parent
        spacing: 16

        Label {
            text: qsTr("no card found")
            font.pixelSize: 28
        }
        Button {
            text: qsTr("tap to exit")
            onClicked: ui.quit()
        }
    }
}
