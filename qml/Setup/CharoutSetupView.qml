import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The character output of the channel whose output page was opened last: the block chosen on
// the left, its place on the picture, font size, opacity and colours, and what it shows. The
// edits take effect at once; the settings are backed up when the page opens and "back" keeps
// the edits, while leaving without saving puts the backup back.
Item {
    id: page
    objectName: "CharoutSetupView"

    property CharOutController controller: null
    readonly property ChannelUIManager channel: ui.currentCharout
    readonly property CharacterOutputSettings charOut:
        channel && channel.channelSettings ? channel.channelSettings.charOut() : null
    property int blockIndex: 0
    // Each block with the switches it has: [caption, property].
    readonly property var blocks: charOut ? [
        [qsTr("timecode"), charOut.timecode(), [[qsTr("status"), "statusEnabled"], [qsTr("timecode"), "timecodeEnabled"],
                                                [qsTr("captions"), "captionsEnabled"], [qsTr("encoder name"), "encNameEnabled"]]],
        [qsTr("remaining timecode"), charOut.remTimecode(), [[qsTr("show"), "remTimecodeEnabled"]]],
        [qsTr("file name"), charOut.fileName(), [[qsTr("show"), "fileNameEnabled"]]],
        [qsTr("gps"), charOut.gps(), [[qsTr("show"), "gpsEnabled"]]],
        [qsTr("user text"), charOut.userText(), [[qsTr("show"), "textEnabled"]]],
        [qsTr("master audio levels"), charOut.audioLevelsMaster(), [[qsTr("show"), "audioLevelsEnabled"]]],
        [qsTr("proxy audio levels"), charOut.audioLevelsProxy(), [[qsTr("show"), "audioLevelsEnabled"]]],
        [qsTr("playback audio levels"), charOut.audioLevelsPlayback(), [[qsTr("show"), "audioLevelsEnabled"]]]
    ] : []
    readonly property var block: blocks.length > blockIndex ? blocks[blockIndex][1] : null

    onControllerChanged: {
        if (controller && charOut)
            controller.backupSettings(charOut)
    }

    Connections {
        target: ui
        function onCancel() {
            if (page.controller && page.charOut)
                page.charOut.copyFrom(page.controller.settings())
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("character output")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            SettingChoice {
                objectName: "charoutBlockList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("block")
                rows: 8
                model: page.blocks.map(function(row) { return row[0] })
                currentIndex: page.blockIndex
                onChosen: page.blockIndex = index
            }

            GridLayout {
                Layout.alignment: Qt.AlignTop
                visible: page.block !== null
                columns: 2
                columnSpacing: 24
                rowSpacing: 12

                SettingNumber {
                    objectName: "charoutX"
                    title: qsTr("left (%)")
                    value: page.block ? Math.round(page.block.x * 100) : 0
                    onChosen: page.block.x = value / 100
                }
                SettingNumber {
                    objectName: "charoutY"
                    title: qsTr("top (%)")
                    value: page.block ? Math.round(page.block.y * 100) : 0
                    onChosen: page.block.y = value / 100
                }
                SettingNumber {
                    objectName: "charoutFontSize"
                    title: qsTr("font size")
                    from: 8
                    to: 72
                    value: page.block ? page.block.fontSize : 8
                    onChosen: page.block.fontSize = value
                }
                SettingNumber {
                    objectName: "charoutOpacity"
                    title: qsTr("opacity (%)")
                    step: 5
                    value: page.block ? page.block.opacity : 0
                    onChosen: page.block.opacity = value
                }
                PageButton {
                    objectName: "charoutTextColorButton"
                    Layout.preferredWidth: Theme.buttonWidth * 2
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("text colour")
                    onClicked: page.block.chooseTextColor()
                    Rectangle {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.rightMargin: 8
                        width: 24
                        height: 24
                        color: page.block ? page.block.textColor : "transparent"
                        border.color: Theme.stripBorder
                    }
                }
                PageButton {
                    objectName: "charoutBackColorButton"
                    Layout.preferredWidth: Theme.buttonWidth * 2
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("back colour")
                    onClicked: page.block.chooseBackColor()
                    Rectangle {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.rightMargin: 8
                        width: 24
                        height: 24
                        color: page.block ? page.block.backColor : "transparent"
                        border.color: Theme.stripBorder
                    }
                }

                Flow {
                    Layout.columnSpan: 2
                    Layout.preferredWidth: Theme.buttonWidth * 5
                    spacing: 12

                    Repeater {
                        model: page.blocks.length > page.blockIndex ? page.blocks[page.blockIndex][2] : []

                        SettingSwitch {
                            objectName: "charout_" + modelData[1]
                            text: modelData[0]
                            on: page.block !== null && page.block[modelData[1]] === true
                            onSwitched: page.block[modelData[1]] = wanted
                        }
                    }
                }

                SettingField {
                    Layout.columnSpan: 2
                    visible: page.blockIndex === 4
                    name: "charoutUserText"
                    title: qsTr("text")
                    text: page.block && page.blockIndex === 4 ? page.block.text : ""
                    onEdited: page.block.text = text
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
