import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The tone of the current channel's signal generator: per sound channel its pitch in steps of
// 200 Hz (none at 0), whether it pauses and whether it is muted; and, for the channels that
// pause, how long the tone sounds and how long the pause lasts.
Item {
    id: page
    objectName: "AudioToneSetup"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property InputSettings input: channel && channel.projectSettings ? channel.projectSettings.input : null
    // The generator's tone covers this many channels.
    readonly property int toneChannels: 16
    readonly property int hertzPerStep: 200

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("audio tone")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            spacing: Theme.settingSpacing
            enabled: page.input !== null

            SettingSwitch {
                objectName: "audioToneEnabledSwitch"
                text: qsTr("tone")
                on: page.input !== null && page.input.enabledTone
                onSwitched: page.input.enabledTone = wanted
            }
            SettingLabel { text: qsTr("tone (s)") }
            TextField {
                objectName: "audioToneLengthField"
                Layout.preferredWidth: Theme.shortFieldWidth
                validator: DoubleValidator { bottom: 0 }
                text: page.input ? page.input.frequency : ""
                onEditingFinished: page.input.frequency = Number(text)
            }
            SettingLabel { text: qsTr("pause (s)") }
            TextField {
                objectName: "audioTonePauseField"
                Layout.preferredWidth: Theme.shortFieldWidth
                validator: DoubleValidator { bottom: 0 }
                text: page.input ? page.input.duration : ""
                onEditingFinished: page.input.duration = Number(text)
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: rows.implicitWidth
            contentHeight: rows.implicitHeight
            clip: true

            Grid {
                id: rows
                flow: Grid.TopToBottom
                rows: page.toneChannels / 2
                columnSpacing: Theme.settingColumnSpacing
                rowSpacing: 4
                enabled: page.input !== null

                Repeater {
                    model: page.input ? page.toneChannels : 0

                    RowLayout {
                        spacing: 8

                        // In a font of even widths, so that "ch 9" and "ch 10" take the same room.
                        SettingLabel {
                            font.family: Theme.monospace
                            text: qsTr("ch %1").arg(String(index + 1).padStart(2))
                        }
                        SpinBox {
                            objectName: "audioTone_" + index
                            Layout.preferredWidth: Theme.fieldWidth
                            from: 0
                            to: 100
                            value: page.input.toneSettings(index)
                            textFromValue: function(steps) {
                                return steps === 0 ? qsTr("none") : qsTr("%1 Hz").arg(steps * page.hertzPerStep)
                            }
                            valueFromText: function(text) { return Math.round(parseInt(text) / page.hertzPerStep) || 0 }
                            onValueModified: page.input.setToneSettings(index, value)
                        }
                        CheckBox {
                            objectName: "audioToneBreak_" + index
                            focusPolicy: Qt.NoFocus
                            palette.windowText: Theme.text
                            text: qsTr("pause")
                            checked: page.input.breakSettings(index)
                            onToggled: page.input.setBreakSettings(index, checked)
                        }
                        CheckBox {
                            objectName: "audioToneMute_" + index
                            focusPolicy: Qt.NoFocus
                            palette.windowText: Theme.text
                            text: qsTr("mute")
                            checked: page.input.muteSettings(index)
                            onToggled: page.input.setMuteSettings(index, checked)
                        }
                    }
                }
            }
        }
    }
}
