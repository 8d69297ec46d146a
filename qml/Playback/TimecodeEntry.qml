import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "Timecode.js" as Timecode

// Jumps to a typed timecode of the playlist: the field takes "hh:mm:ss:ff", and "go" hands its
// frame count at the playlist's base to the playback manager. A text that is no timecode is
// refused on the line below, and nothing moves. Any object with the playback manager's
// isLoaded, timebase, playlistIsDropTimecode and goToTimecode(frames) can take the count, under
// its own caption and button text; one that does not jump (`jumps` false) hands the count and
// the text to its owner through `entered` instead.
ColumnLayout {
    id: entry

    property QtObject playback: null
    // The texts before the field and on its button.
    property string caption: qsTr("go to")
    property string actionText: qsTr("go")
    // The typed text, for a keypad that types it.
    property alias text: field.text
    property int fieldWidth: 220
    // The names of the field, the button and the refusal line, for a page with several entries.
    property string fieldName: "timecodeField"
    property string buttonName: "goToTimecodeButton"
    property string refusalName: "timecodeRefusal"
    property bool jumps: true
    // The typed text reads as a timecode (nothing typed reads as none).
    readonly property bool valid: loaded && field.text !== ""
                                  && Timecode.framesOf(field.text, playback.timebase, playback.playlistIsDropTimecode) >= 0
    signal entered(int frames, string text)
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
            objectName: entry.fieldName
            Layout.preferredWidth: entry.fieldWidth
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
            objectName: entry.buttonName
            Layout.fillWidth: false
            text: entry.actionText
            enabled: entry.loaded && field.text !== ""
            onClicked: entry.go()
        }
    }
    Label {
        id: refusal
        objectName: entry.refusalName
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
        if (entry.jumps)
            entry.playback.goToTimecode(frames)
        else
            entry.entered(frames, field.text)
    }
}
