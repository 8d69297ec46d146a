import QtQuick 2.15
import "."

// A flat button with a caption, used by the message box and the log pages.
Rectangle {
    id: button

    property alias caption: label.text
    property real pointSize: Theme.largePointSize
    property color textColor: Theme.buttonText
    // A switch that is on shows lit.
    property bool checked: false

    signal clicked()

    color: area.pressed ? Theme.buttonPressed : (checked ? Theme.buttonChecked : Theme.buttonFace)
    border.color: Theme.accent
    border.width: 1

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 2
        color: button.textColor
        font.pointSize: button.pointSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
