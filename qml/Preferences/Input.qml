import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The input of the channel's project: the video input, its standard, raster and frame rate, the
// reference, the audio input and how many of its channels each encoder records. Each list offers
// what the card takes; a choice the card refuses is left unchecked.
Item {
    id: page
    objectName: "Input"

    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property InputSettings input: channel && channel.projectSettings ? channel.projectSettings.input : null
    readonly property ChannelSpecificSettings settings: channel ? channel.channelSettings : null
    readonly property AudioRoutingSettings masterRouting: settings ? settings.audioRouting(0) : null
    // The counts of recorded channels the input can feed, in pairs.
    readonly property var audioChannelCounts: {
        const counts = []
        for (let n = 2; input && n <= input.numAudioChannelsInt; n += 2)
            counts.push(n)
        return counts
    }
    // The master encoder's count; read again whenever its routing changes.
    readonly property int recordedChannels: masterRouting && masterRouting.numAudioChannelsToWrite !== ""
                                            ? masterRouting.numAudioChannelsToWriteInt() : 0

    // Every encoder that can record the count takes it; the others keep their own.
    function chooseAudioChannels(count) {
        for (let k = 0; page.settings.audioRouting(k) !== null; ++k)
            page.settings.audioRouting(k).setNumAudioChannelsToWrite(count)
    }

    Flickable {
        anchors.fill: parent
        contentWidth: lists.implicitWidth
        contentHeight: lists.implicitHeight
        clip: true

        RowLayout {
            id: lists
            spacing: 16

            SettingChoiceList {
                objectName: "inputVideoInputList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("video input")
                choices: page.input ? page.input.videoInputs : null
                rowPrefix: "inputVideoInput_"
            }

            SettingChoiceList {
                objectName: "inputResolutionList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("standard")
                choices: page.input ? page.input.resolutions : null
                rowPrefix: "inputResolution_"
            }

            SettingChoiceList {
                objectName: "inputPixelFormatList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("raster")
                choices: page.input ? page.input.pixelFormats : null
                rowPrefix: "inputPixelFormat_"
            }

            SettingChoiceList {
                objectName: "inputFrameRateList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("frame rate")
                choices: page.input ? page.input.frameRates : null
                rowPrefix: "inputFrameRate_"
            }

            SettingChoiceList {
                objectName: "inputSyncList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("reference")
                choices: page.input ? page.input.syncs : null
                rowPrefix: "inputSync_"
            }

            SettingChoiceList {
                objectName: "inputAudioInputList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("audio input")
                choices: page.input ? page.input.audioInputs : null
                rowPrefix: "inputAudioInput_"
            }

            Column {
                objectName: "inputAudioChannelsList"
                Layout.alignment: Qt.AlignTop
                spacing: 4

                Label {
                    text: qsTr("sound channels")
                    color: Theme.text
                    font.pointSize: Theme.headingPointSize
                }

                Repeater {
                    model: page.audioChannelCounts

                    PageButton {
                        objectName: "inputAudioChannels_" + modelData
                        width: Theme.buttonWidth
                        height: Theme.rowHeight
                        text: modelData + qsTr(" ch")
                        // The checked state follows the master encoder's routing (PageButton).
                        checked: modelData === page.recordedChannels
                        onClicked: page.chooseAudioChannels(modelData)
                    }
                }
            }
        }
    }
}
