import QtQuick 2.15
import "../Components"

// A take's thumbnail from the clip database, on black; a take without one shows the black
// alone, and its picture is never asked for.
Rectangle {
    property var takeId: 0
    property bool hasThumbnail: false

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
}
