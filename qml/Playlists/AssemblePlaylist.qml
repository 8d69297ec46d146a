import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The playlist editor's assemble tab: the playlist's format and timing, its assets in playlist
// order with their own and timeline timecodes, and the buttons that select, trim, move,
// duplicate and delete assets, save the playlist, open its settings and export its CSV list.
// Everything shown comes from the playlist editor; every button calls one of its slots.
Item {
    id: page
    objectName: "AssemblePlaylist"

    // The program's one playlist editor.
    property QtObject editor: null
    readonly property QtObject clips: editor ? editor.playlistClipModel : null
    readonly property int selectedCount: clips ? clips.numSelected : 0
    readonly property int firstSelected: selectedCount > 0 ? clips.selectedIndices[0] : -1

    // The file chooser is to pick the file the playlist is saved as, or its CSV export's.
    signal saveAsClicked()
    signal exportClicked()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Label {
                objectName: "playlistName"
                text: page.editor ? page.editor.playlistName : ""
                color: Theme.text
                font.pointSize: Theme.headingPointSize
            }
            Label {
                objectName: "playlistFormat"
                text: page.editor && page.editor.hasPlaylist
                      ? page.editor.resolution + " " + page.editor.resolutionDimensions + "  " + page.editor.frameRate
                        + "  " + page.editor.pixelFormatShort + "  " + page.editor.audioType
                      : ""
                color: Theme.secondaryText
                font.pointSize: Theme.pointSize
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "playlistTiming"
                text: page.editor && page.editor.hasPlaylist
                      ? page.editor.start + " - " + page.editor.end + "  (" + page.editor.duration + ")" : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pointSize: Theme.pointSize
            }
        }

        // The timeline: each asset as wide as its share of the playlist.
        Row {
            objectName: "playlistTimeline"
            Layout.fillWidth: true
            Layout.preferredHeight: 12
            Repeater {
                model: page.clips
                delegate: Rectangle {
                    width: parent ? parent.width * timelineSection : 0
                    height: 12
                    color: selected ? Theme.accent : Theme.buttonPressed
                    border.color: Theme.stripBorder
                }
            }
        }

        ListView {
            id: assets
            objectName: "playlistAssets"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            model: page.clips
            delegate: Rectangle {
                objectName: "playlistAsset" + index
                readonly property string assetName: name
                width: 200
                height: assets.height
                color: selected ? Theme.selectedBackground : Theme.listBackground
                border.color: Theme.stripBorder

                Column {
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4
                    Label {
                        width: parent.width
                        text: name
                        elide: Text.ElideMiddle
                        color: Theme.text
                        font.pointSize: Theme.listPointSize
                    }
                    Repeater {
                        model: page.editor && page.editor.isClipTimecodeDisplay
                               ? [qsTr("in ") + start, qsTr("out ") + end, qsTr("dur ") + duration]
                               : [qsTr("in ") + assetStart, qsTr("out ") + assetEnd, qsTr("dur ") + assetDuration]
                        delegate: Label {
                            text: modelData
                            color: Theme.secondaryText
                            font.family: Theme.monospace
                            font.pointSize: Theme.listPointSize
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.clips.handleClickByIndex(index)
                }
            }
        }

        // The first selected asset's own in and out frames, counted from its first frame.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: qsTr("in")
                color: Theme.text
            }
            SpinBox {
                id: inFrame
                objectName: "assetInFrame"
                from: 0
                to: 10000000
                editable: true
            }
            Label {
                text: qsTr("out")
                color: Theme.text
            }
            SpinBox {
                id: outFrame
                objectName: "assetOutFrame"
                from: 0
                to: 10000000
                editable: true
            }
            PageButton {
                objectName: "setAssetInOutButton"
                text: qsTr("set in/out")
                enabled: page.selectedCount === 1
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.setAssetInOut(page.firstSelected, inFrame.value, outFrame.value)
            }
            Item { Layout.fillWidth: true }
            CheckBox {
                objectName: "clipTimecodeDisplay"
                palette.windowText: Theme.text
                text: qsTr("clip timecode")
                checked: page.editor ? page.editor.isClipTimecodeDisplay : false
                onToggled: page.editor.isClipTimecodeDisplay = checked
            }
            CheckBox {
                objectName: "addBeforeSelected"
                palette.windowText: Theme.text
                text: qsTr("add before selected")
                checked: page.editor ? page.editor.addAssetBeforeSelected : false
                onToggled: page.editor.addAssetBeforeSelected = checked
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            // Clips are picked on the channel's clip page; an asset's in and out are marked on
            // the channel's picture.
            PageButton {
                objectName: "addAssetButton"
                text: qsTr("add asset")
                enabled: page.editor ? page.editor.hasPlaylist : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: ui.switchToAddAssetView()
            }
            PageButton {
                objectName: "editAssetButton"
                text: qsTr("edit asset")
                enabled: page.selectedCount === 1
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.editSelectedAsset()
            }
            PageButton {
                objectName: "moveLeftButton"
                text: qsTr("move left")
                enabled: page.selectedCount > 0 && page.clips.selectedIndices.indexOf(0) < 0
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.moveLeft()
            }
            PageButton {
                objectName: "moveRightButton"
                text: qsTr("move right")
                enabled: page.selectedCount > 0 && page.clips.selectedIndices.indexOf(page.clips.size - 1) < 0
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.moveRight()
            }
            PageButton {
                objectName: "duplicateButton"
                text: qsTr("duplicate")
                enabled: page.selectedCount === 1
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.duplicateSelected()
            }
            PageButton {
                objectName: "deleteSelectedButton"
                text: qsTr("delete")
                enabled: page.selectedCount > 0
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.deleteSelectedAssets()
            }
            PageButton {
                objectName: "deleteAllButton"
                text: qsTr("delete all")
                enabled: page.clips ? page.clips.size > 0 : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.deleteAllAssets()
            }
            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "saveButton"
                text: qsTr("save")
                enabled: page.editor ? page.editor.hasPlaylist : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.editor.save()
            }
        }

        // Save as and the CSV export pick their file in the file chooser.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PageButton {
                objectName: "playlistSettingsButton"
                text: qsTr("settings")
                enabled: page.editor ? page.editor.hasPlaylist : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: ui.switchToPlaylistSettingsView()
            }
            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "saveAsButton"
                text: qsTr("save as")
                enabled: page.editor ? page.editor.hasPlaylist : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.saveAsClicked()
            }
            PageButton {
                objectName: "exportCsvButton"
                text: qsTr("export CSV")
                enabled: page.editor ? page.editor.hasPlaylist : false
                Layout.preferredHeight: Theme.buttonHeight
                onClicked: page.exportClicked()
            }
        }
    }
}
