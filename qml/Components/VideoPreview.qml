import QtQuick 2.15
import Tessaray 1.0

// A channel's picture on a black ground: the video item at the largest size of its aspect
// ratio that fits, centred. Hidden while the item is switched off; the item leaves its channel's
// preview when the component goes.
Rectangle {
    id: preview
    property alias videoItem: item
    readonly property real shownAspect: isFinite(item.aspectRatio) && item.aspectRatio > 0 ? item.aspectRatio : 0

    color: "black"
    visible: item.skipFactor !== 0

    VideoItem {
        id: item
        objectName: "videoItem"
        anchors.centerIn: parent
        width: preview.shownAspect === 0 ? 0
               : Math.floor(Math.min(preview.width, preview.height * preview.shownAspect))
        height: preview.shownAspect === 0 ? 0
                : Math.floor(Math.min(preview.height, preview.width / preview.shownAspect))
    }

    Component.onDestruction: item.videoOutput = null
}
