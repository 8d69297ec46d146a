import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// A new start timecode for the clip the current channel insert-edits: typed on the keypad, it
// becomes the insert's restripe timecode, and "restripe" stamps it into the clip's file. The
// clip is chosen on the channel's clips page ("choose clip") and becomes the insert's clip with
// "load clip".
Item {
    id: page
    objectName: "RestripeFileTCView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property InsertModeSettings insert: channel ? channel.insertModeSettings : null

    Component.onCompleted: keypad.show(insert ? insert.restripeTC : "")

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("restripe file TC")
            onBackClicked: ui.switchBack()
        }

        GridLayout {
            columns: 2
            columnSpacing: 12
            rowSpacing: 4

            Label {
                text: qsTr("clip start")
                color: Theme.text
                font.pointSize: Theme.pointSize
            }
            Label {
                objectName: "restripeClipStart"
                text: page.channel && page.channel.playback ? page.channel.playback.clipStartTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("restripe to")
                color: Theme.text
                font.pointSize: Theme.pointSize
            }
            Label {
                objectName: "restripeTimecode"
                text: page.insert ? page.insert.restripeTC : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
        }

        RowLayout {
            spacing: 16

            TimecodeKeypad {
                id: keypad
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignBottom
                spacing: 8

                SettingSwitch {
                    objectName: "restripeDropFrameSwitch"
                    text: qsTr("drop frame")
                    enabled: page.insert !== null
                    on: page.insert !== null && page.insert.dropFrame === true
                    onSwitched: page.insert.dropFrame = wanted
                }
                PageButton {
                    objectName: "restripeChooseClipButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    enabled: page.channel !== null && page.channel.clipManager !== null
                    text: qsTr("choose clip")
                    onClicked: ui.switchToClipManagerByChannel(page.channel.number)
                }
                PageButton {
                    objectName: "restripeLoadClipButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    enabled: page.channel !== null && page.channel.captureManager !== null
                    text: qsTr("load clip")
                    onClicked: page.channel.playSelected()
                }
                PageButton {
                    objectName: "restripeButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    enabled: page.insert !== null && page.channel.captureManager !== null
                    text: qsTr("restripe")
                    onClicked: {
                        page.insert.restripeTC = keypad.text
                        page.channel.captureManager.restripe()
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
