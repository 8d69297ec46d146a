import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The current channel's tape creation: the timecodes the tape runs from and to, its sound, the
// file it goes to, and the job's progress and last error; "create" starts the job, "cancel"
// stops it and deletes what it wrote.
Item {
    id: page
    objectName: "TapeCreationView"

    property ChannelUIManager channel: null
    readonly property TapeCreatorSettings tape: channel ? channel.tapeCreator : null
    readonly property bool ready: tape !== null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Label {
            text: qsTr("tape creation")
            color: Theme.text
            font.pixelSize: Theme.largePixelSize
        }

        GridLayout {
            columns: 2
            columnSpacing: 12
            rowSpacing: 8

            Label {
                text: qsTr("start")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            TextField {
                objectName: "startTimecodeField"
                Layout.preferredWidth: 220
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.ready
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
                text: page.ready ? page.tape.startTimecode : ""
                onEditingFinished: page.tape.startTimecode = text
            }
            Label {
                text: qsTr("end")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            TextField {
                objectName: "endTimecodeField"
                Layout.preferredWidth: 220
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.ready
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
                text: page.ready ? page.tape.endTimecode : ""
                onEditingFinished: page.tape.endTimecode = text
            }
            Label {
                text: qsTr("duration")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "durationLabel"
                text: page.ready ? page.tape.duration : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("audio")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            RowLayout {
                spacing: 8
                ComboBox {
                    objectName: "audioModeBox"
                    Layout.preferredWidth: 220
                    enabled: page.ready
                    model: [qsTr("stereo"), qsTr("mono"), qsTr("mixed"), qsTr("track layout")]
                    currentIndex: page.ready ? page.tape.audioMode : 0
                    onActivated: page.tape.audioMode = index
                }
                SpinBox {
                    objectName: "audioChannelsBox"
                    enabled: page.ready
                    from: page.ready ? page.tape.minNumAudioChannel : 0
                    to: page.ready ? page.tape.maxNumAudioChannel : 0
                    value: page.ready ? page.tape.audioChannelCount : 0
                    onValueModified: page.tape.audioChannelCount = value
                }
            }
        }

        CheckBox {
            objectName: "dropFrameCheck"
            palette.windowText: Theme.text
            text: qsTr("drop frame")
            enabled: page.ready
            checked: page.ready && page.tape.dropFrame
            onToggled: page.tape.dropFrame = checked
        }

        ProgressBar {
            objectName: "tapeProgress"
            Layout.fillWidth: true
            value: page.ready ? page.tape.progress : 0
        }
        Label {
            objectName: "tapeError"
            Layout.fillWidth: true
            text: page.ready ? page.tape.error : ""
            color: Theme.error
            font.pixelSize: Theme.pixelSize
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            spacing: 8
            PageButton {
                objectName: "selectTapeFileButton"
                text: qsTr("file")
                enabled: page.ready
                onClicked: ui.switchToSelectTapeFile()
            }
            PageButton {
                objectName: "createTapeButton"
                text: qsTr("create")
                enabled: page.ready
                onClicked: page.channel.runTapeCreator()
            }
            PageButton {
                objectName: "cancelTapeButton"
                text: qsTr("cancel")
                enabled: page.ready
                onClicked: page.channel.cancelTapeCreator()
            }
            PageButton {
                objectName: "backButton"
                text: qsTr("back")
                onClicked: ui.switchBack()
            }
        }
    }
}
