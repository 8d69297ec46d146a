import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The operator's message log.
Item {
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        Label {
            text: qsTr("message log")
            font.pixelSize: 24
        }
        Item {
            Layout.fillHeight: true
        }
        Button {
            text: qsTr("back")
            onClicked: ui.switchBack()
        }
    }
}
