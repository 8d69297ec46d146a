import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The channel's signal generator, which stands in for the input when it is on: its picture
// (black, colour bars, a still picture or a picture sequence, the files chosen in the file
// chooser), its sound (a sound file, or the tone set up on the audio tone page) and the
// drop-frame timecode it counts in.
Item {
    id: page
    objectName: "SignalGenerator"

    // Both set by the setup page; all the page shows is the channel's.
    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property InputSettings input: channel && channel.projectSettings ? channel.projectSettings.input : null

    Flickable {
        anchors.fill: parent
        contentWidth: grid.implicitWidth
        contentHeight: grid.implicitHeight
        clip: true

        GridLayout {
            id: grid
            columns: 2
            columnSpacing: Theme.settingSpacing
            rowSpacing: 8
            enabled: page.input !== null

            SettingLabel { text: qsTr("generator") }
            SettingSwitch {
                objectName: "signalGeneratorEnabledSwitch"
                on: page.input !== null && page.input.enabledSignalGenerator
                onSwitched: page.input.enabledSignalGenerator = wanted
            }

            SettingLabel { text: qsTr("picture") }
            SettingChoice {
                objectName: "signalGeneratorPictureList"
                inLine: true
                valueRole: "value"
                model: ListModel {
                    ListElement { name: qsTr("black"); value: 0 }
                    ListElement { name: qsTr("colour bars"); value: 1 }
                    ListElement { name: qsTr("still picture"); value: 2 }
                    ListElement { name: qsTr("sequence"); value: 3 }
                }
                currentValue: page.input ? page.input.picture : -1
                onChosen: page.input.picture = value
            }

            SettingLabel { text: qsTr("still picture") }
            RowLayout {
                PageButton {
                    objectName: "signalGeneratorStillImageButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.rowHeight
                    text: qsTr("choose")
                    onClicked: ui.switchToSignalGeneratorFindStillImageView()
                }
                SettingLabel {
                    objectName: "signalGeneratorStillImagePath"
                    text: page.input ? page.input.pictureFilePath : ""
                }
            }

            SettingLabel { text: qsTr("picture sequence") }
            RowLayout {
                PageButton {
                    objectName: "signalGeneratorSequenceButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.rowHeight
                    text: qsTr("choose")
                    onClicked: ui.switchToSignalGeneratorFindSequence()
                }
                SettingLabel {
                    objectName: "signalGeneratorSequencePath"
                    text: page.input ? page.input.sequenceFilesPath : ""
                }
            }

            SettingLabel { text: qsTr("sound file") }
            RowLayout {
                PageButton {
                    objectName: "signalGeneratorAudioFileButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.rowHeight
                    text: qsTr("choose")
                    onClicked: ui.switchToSignalGeneratorFindAudioView()
                }
                SettingLabel {
                    objectName: "signalGeneratorAudioFilePath"
                    text: page.input ? page.input.audioFilePath : ""
                }
            }

            SettingLabel { text: qsTr("tone") }
            RowLayout {
                SettingSwitch {
                    objectName: "signalGeneratorToneSwitch"
                    on: page.input !== null && page.input.enabledTone
                    onSwitched: page.input.enabledTone = wanted
                }
                PageButton {
                    objectName: "signalGeneratorToneSetupButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.rowHeight
                    text: qsTr("tone setup")
                    onClicked: ui.switchToAudioToneView()
                }
            }

            SettingLabel { text: qsTr("timecode") }
            SettingSwitch {
                objectName: "signalGeneratorDropFrameSwitch"
                text: qsTr("drop frame")
                on: page.input !== null && page.input.dropFrame
                onSwitched: page.input.dropFrame = wanted
            }
        }
    }
}
