import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The trim of the current channel's clip to its in and out points: in the clip itself, or into
// a new file chosen here. When the trim is done the clip manager scans what it made.
Item {
    id: page
    objectName: "TrimView"

    readonly property var channel: ui.currentChannel
    readonly property var trim: channel ? channel.trim : null
    readonly property string source: channel && channel.playback ? channel.playback.filename : ""

    Connections {
        target: page.trim
        function onDoneChanged() {
            if (!page.trim.done || !page.channel.clipManager)
                return
            page.channel.clipManager.scanFile(page.trim.newFile ? page.trim.filePath : page.source)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Label {
            text: qsTr("trim")
            color: Theme.text
            font.pixelSize: Theme.largePixelSize
        }
        Label {
            objectName: "trimSource"
            Layout.fillWidth: true
            text: page.source
            color: Theme.secondaryText
            font.pixelSize: Theme.pixelSize
            elide: Text.ElideMiddle
        }
        Switch {
            objectName: "newFileSwitch"
            text: qsTr("save as new file")
            checked: page.trim !== null && page.trim.newFile
            onToggled: page.trim.newFile = checked
        }
        RowLayout {
            Layout.fillWidth: true
            enabled: page.trim !== null && page.trim.newFile

            Label {
                objectName: "trimTarget"
                Layout.fillWidth: true
                text: page.trim ? page.trim.filePath : ""
                color: enabled ? Theme.text : Theme.disabledText
                font.pixelSize: Theme.pixelSize
                elide: Text.ElideMiddle
            }
            PageButton {
                objectName: "chooseTrimFileButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("output file")
                onClicked: ui.switchToSelectTrimFile()
            }
        }
        ProgressBar {
            objectName: "trimProgress"
            Layout.fillWidth: true
            value: page.trim ? page.trim.progress : 0
        }
        Label {
            objectName: "trimError"
            Layout.fillWidth: true
            text: page.trim ? page.trim.error : ""
            color: Theme.error
            font.pixelSize: Theme.pixelSize
        }
        Item {
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.fillWidth: true

            PageButton {
                objectName: "runTrimButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("trim")
                enabled: page.channel !== null
                onClicked: page.channel.runTrim()
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "cancelTrimButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("cancel")
                onClicked: ui.switchBack()
            }
        }
    }
}
