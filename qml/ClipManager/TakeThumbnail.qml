import QtQuick 2.15
import "../Components"

// A take's thumbnail from the clip database, on black; a take without one shows the black
// alone, and its picture is never asked for. A take whose recording was interrupted (its journal
// lies beside it) says so across the foot of the picture, until a recovery made it whole.
Rectangle {
    property var takeId: 0
    property bool hasThumbnail: false
    property bool interrupted: false

    color: Theme.thumbnailBackground

    Image {
        objectName: "thumbnailPicture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        // Read afresh each time: a thumbnail can change, and a picture the page no longer shows
        // is not kept.
        cache: false
        visible: parent.hasThumbnail
        source: parent.hasThumbnail ? "image://thumbnails/" + parent.takeId : ""
    }
    Rectangle {
        objectName: "interruptedMark"
        visible: parent.interrupted
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: interruptedText.implicitHeight + 2
        color: Theme.error
        Text {
            id: interruptedText
            anchors.centerIn: parent
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: qsTr("interrupted")
            color: "white"
            font.pointSize: Theme.listPointSize
        }
    }
}
