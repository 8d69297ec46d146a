import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "Timecode.js" as Timecode

// Jumps to a typed timecode of the playlist: the field takes "hh:mm:ss:ff", and "go" hands its
// frame count at the playlist's base to the playback manager. A text that is no timecode is
// refused on the line below, and nothing moves. Any object with the playback manager's
// isLoaded, timebase, playlistIsDropTimecode and goToTimecode(frames) can take the count, under
// its own caption and button text.
ColumnLayout {
    id: entry

    property QtObject playback: null
    // The texts before the field and on its button.
    property string caption: qsTr("go to")
    property string actionText: qsTr("go")
    // The typed text, for a keypad that types it.
    property alias text: field.text
    readonly property bool loaded: playback !== null && playback.isLoaded

    spacing: 4

    RowLayout {
        spacing: 8

        Label {
            text: entry.caption
            color: Theme.text
            font.pixelSize: Theme.pixelSize
        }
        TextField {
            id: field
            objectName: "timecodeField"
            Layout.preferredWidth: 220
            Layout.preferredHeight: Theme.touchRowHeight
            enabled: entry.loaded
            font.family: Theme.monospace
            font.pixelSize: Theme.largePixelSize
            placeholderText: "00:00:00:00"
            inputMethodHints: Qt.ImhPreferNumbers
            onTextEdited: refusal.text = ""
            onAccepted: entry.go()
        }
        TransportButton {
            objectName: "goToTimecodeButton"
            Layout.fillWidth: false
            text: entry.actionText
            enabled: entry.loaded && field.text !== ""
            onClicked: entry.go()
        }
    }
    Label {
        id: refusal
        objectName: "timecodeRefusal"
        visible: text !== ""
        color: Theme.error
        font.pixelSize: Theme.smallPixelSize
    }

    function go() {
        const frames = Timecode.framesOf(field.text, entry.playback.timebase, entry.playback.playlistIsDropTimecode)
        if (frames < 0) {
            refusal.text = qsTr("%1 is no timecode at %2 frames a second").arg(field.text).arg(entry.playback.timebase)
            return
        }
        entry.playback.goToTimecode(frames)
    }
}
