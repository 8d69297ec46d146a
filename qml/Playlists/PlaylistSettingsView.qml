import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../Playback"

// The settings of the playlist the editor holds: its frame rate among the rates its raster may
// switch to, drop frame where the rate has it, PsF, the start timecode, the sound track, the
// transitions and whether the clips' own timecode plays; its raster, pixel format and audio are
// shown. The settings as they were when the page opened come back on cancel (and on back or
// Escape); "save" writes the playlist and closes the page.
Item {
    id: page
    objectName: "PlaylistSettingsView"

    property QtObject editor: null
    readonly property bool ready: editor !== null && editor.hasPlaylist

    // The start timecode entry hands its frame count to the editor as the playlist's start.
    QtObject {
        id: startTarget
        readonly property bool isLoaded: page.ready
        readonly property int timebase: page.ready ? page.editor.timebase : 0
        readonly property bool playlistIsDropTimecode: page.ready && page.editor.drop
        function goToTimecode(frames) { page.editor.startFrames = frames }
    }

    Component.onCompleted: if (editor) editor.backupPlaylistSettings()

    Connections {
        target: ui
        function onCancel() { if (page.editor) page.editor.restorePlaylistSettings() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("playlist settings") + (page.ready ? "  " + page.editor.playlistName : "")
            onBackClicked: ui.switchBackWithoutSaving()
        }

        Label {
            objectName: "playlistSettingsFormat"
            text: page.ready
                  ? page.editor.resolution + "  " + page.editor.resolutionDimensions + "  " + page.editor.pixelFormat
                    + "  " + page.editor.audioType
                  : ""
            color: Theme.secondaryText
            font.pixelSize: Theme.pixelSize
        }

        RowLayout {
            spacing: 8
            Label {
                text: qsTr("frame rate")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
                Layout.preferredWidth: 200
            }
            Repeater {
                model: page.editor ? page.editor.playlistFrameRateModel : null
                delegate: PageButton {
                    objectName: "frameRate" + index
                    text: name
                    checked: isSelected
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    onClicked: page.editor.playlistFrameRateModel.handleClickByIndex(index)
                }
            }
        }

        GridLayout {
            columns: 3
            columnSpacing: 24
            rowSpacing: 4
            CheckBox {
                objectName: "dropCheck"
                palette.windowText: Theme.text
                text: qsTr("drop frame")
                enabled: page.ready && page.editor.canDrop
                checked: page.ready && page.editor.drop
                onToggled: page.editor.drop = checked
            }
            CheckBox {
                objectName: "usePsfCheck"
                palette.windowText: Theme.text
                text: qsTr("use PsF")
                enabled: page.ready
                checked: page.ready && page.editor.usePsf
                onToggled: page.editor.usePsf = checked
            }
            CheckBox {
                objectName: "soundtrackCheck"
                palette.windowText: Theme.text
                text: qsTr("sound track")
                enabled: page.ready
                checked: page.ready && page.editor.soundtrackOn
                onToggled: page.editor.soundtrackOn = checked
            }
            CheckBox {
                objectName: "transitionsCheck"
                palette.windowText: Theme.text
                text: qsTr("transitions")
                enabled: page.ready
                checked: page.ready && page.editor.transitionsOn
                onToggled: page.editor.transitionsOn = checked
            }
            CheckBox {
                objectName: "useClipsTimecodeCheck"
                palette.windowText: Theme.text
                text: qsTr("use clips' timecode")
                enabled: page.ready
                checked: page.ready && page.editor.useClipsTimecode
                onToggled: page.editor.useClipsTimecode = checked
            }
        }

        RowLayout {
            spacing: 16
            Label {
                text: qsTr("start")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "playlistStart"
                text: page.ready ? page.editor.start : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.largePixelSize
                Layout.preferredWidth: 200
            }
            TimecodeEntry {
                objectName: "startEntry"
                playback: startTarget
                caption: qsTr("new start")
                actionText: qsTr("set")
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "cancelSettingsButton"
                text: qsTr("cancel")
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: ui.switchBackWithoutSaving()
            }
            PageButton {
                objectName: "saveSettingsButton"
                text: qsTr("save")
                enabled: page.ready
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                // A playlist that could not be written stays on the page, its settings unsaved
                // but kept; the editor has told the operator why.
                onClicked: if (page.editor.save()) ui.switchBack()
            }
        }
    }
}
