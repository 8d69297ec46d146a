import QtQuick 2.15
import Tessaray 1.0

// An overlay that fades out three seconds after the last touch on it while it may hide, and
// fades back in at the next touch; the touch that wakes it does not reach its controls.
MouseActivity {
    id: hideable
    property bool mayHide: false
    property bool hidden: false

    mouseFilter: mayHide
    opacity: mayHide && hidden ? 0.0 : 1.0

    Behavior on opacity {
        NumberAnimation { duration: 500 }
    }

    Timer {
        id: idle
        interval: 3000
        running: hideable.mayHide && hideable.opacity === 1.0
        onTriggered: hideable.hidden = true
    }

    onActivity: {
        hidden = false
        idle.restart()
    }
    onMayHideChanged: hidden = false
}
