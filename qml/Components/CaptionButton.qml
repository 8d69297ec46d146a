import QtQuick 2.15

// A flat button with a caption, used by the message box and the log pages.
Rectangle {
    id: button

    property alias caption: label.text
    property real pointSize: 20
    property color textColor: "white"
    // A switch that is on shows lit.
    property bool checked: false

    signal clicked()

    color: area.pressed ? "#3a3a3a" : (checked ? "#0b3a57" : "#202020")
    border.color: "#009ad8"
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
