import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The audio routing of one encoder of the current channel: for each of the 32 input channels,
// in stereo pairs, its level meter and its fader, and above them what the recorded channel of
// the same number is fed from (an input channel, silence or a test tone); a tap on that button
// chooses its source, the button after the last routed channel adds one. Only the chosen pair's
// faders move, unless the pair or all of them are linked; a double tap on a fader of the chosen
// pair takes that one back to unity. Below: the links, unity levels, the
// default and empty routings, and the sample format. The encoder's stored routing and levels
// are copied in when the page opens (or the channel changes) and back when it is left by
// "back"; the sample format is chosen on the stored settings directly.
Item {
    id: page
    objectName: "AudioRoutingView"

    property AudioRoutingController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property int encoderIndex: controller ? controller.encoderIndex : 0
    readonly property AudioRoutingSettings routingSettings:
        channel && channel.channelSettings ? channel.channelSettings.audioRouting(encoderIndex) : null
    readonly property EncodeSettings encoder:
        channel && channel.projectSettings ? channel.projectSettings.encode(encoderIndex) : null
    readonly property AudioFrequencyModel frequencies: routingSettings ? routingSettings.audioFrequencyModel : null

    function load() {
        if (!routingSettings)
            return
        routing.channels = routingSettings.audioRoutingData
        routing.levels = routingSettings.audioChannelLevels
    }

    function sourceCaption(type, value) {
        switch (type) {
        case AudioRoutingModel.Silent: return "S"
        case AudioRoutingModel.ToneGenerator: return "T"
        case AudioRoutingModel.Digital: return String(value + 1)
        case AudioRoutingModel.Analog: return "A" + (value + 1)
        default: return "-"
        }
    }

    onRoutingSettingsChanged: load()
    Component.onCompleted: {
        if (controller)
            controller.setModel(routing)
        load()
    }

    Connections {
        target: ui
        function onSave() {
            if (page.controller)
                page.controller.save(page.routingSettings)
        }
    }

    AudioRoutingModel {
        id: routing
        objectName: "audioRoutingModel"
        size: 32
        audioModel: page.channel && page.channel.captureManager ? page.channel.captureManager.audioModel : null
        encodeSettings: page.encoder
    }

    // One input channel: the source button of the recorded channel of its number, its meter and
    // its fader.
    component ChannelColumn: Column {
        id: column
        property QtObject source: null
        property int channelIndex: 0
        readonly property bool live: routing.linkedAll || Math.floor(channelIndex / 2) === routing.activePair

        spacing: 4

        PageButton {
            objectName: "routeButton" + column.channelIndex
            width: Theme.routingChannelWidth
            height: Theme.rowHeight
            padding: 0
            text: column.source ? page.sourceCaption(column.source.type, column.source.value) : ""
            highlighted: column.source !== null && column.source.enabled
            enabled: column.source !== null && column.channelIndex <= routing.outSize
            onClicked: {
                chooser.channelIndex = column.channelIndex
                chooser.open()
            }
        }
        Row {
            spacing: 2
            AudioMeter {
                objectName: "routingMeter" + column.channelIndex
                width: 8
                height: Theme.routingFaderHeight
                audioChannel: column.source
            }
            Slider {
                objectName: "fader" + column.channelIndex
                width: Theme.routingChannelWidth - 10
                height: Theme.routingFaderHeight
                padding: 0
                orientation: Qt.Vertical
                from: -0.5
                to: 0
                value: column.source ? column.source.gain : 0
                enabled: column.source !== null && column.live
                onMoved: column.source.gain = value

                TapHandler {
                    onDoubleTapped: routing.resetLevel(column.channelIndex)
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("audio routing") + "  " + (page.encoder ? page.encoder.name : "")
            onBackClicked: ui.switchBack()
        }

        Row {
            id: pairs
            objectName: "routingPairs"
            spacing: 4

            Repeater {
                model: routing

                Column {
                    id: pair
                    objectName: "routingPair" + index
                    // None until the routing model has the input's channels.
                    readonly property QtObject leftSource: model.leftChannel ? model.leftChannel : null
                    readonly property QtObject rightSource: model.rightChannel ? model.rightChannel : null
                    spacing: 4

                    PageButton {
                        objectName: "pairButton" + index
                        width: 2 * Theme.routingChannelWidth + 2
                        height: Theme.rowHeight
                        padding: 0
                        text: (2 * index + 1) + "-" + (2 * index + 2)
                        checked: routing.activePair === index
                        onClicked: routing.activePair = index
                    }
                    PageButton {
                        objectName: "linkButton" + index
                        width: 2 * Theme.routingChannelWidth + 2
                        height: Theme.rowHeight
                        padding: 0
                        text: qsTr("link")
                        checked: pair.leftSource !== null && pair.leftSource.linked
                        enabled: pair.leftSource !== null
                        onClicked: pair.leftSource.linked = !pair.leftSource.linked
                    }
                    Row {
                        spacing: 2
                        ChannelColumn {
                            source: pair.leftSource
                            channelIndex: 2 * index
                        }
                        ChannelColumn {
                            source: pair.rightSource
                            channelIndex: 2 * index + 1
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "linkAllButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("link all")
                checked: routing.linkedAll
                onClicked: routing.linkedAll = !routing.linkedAll
            }
            PageButton {
                objectName: "unityButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("unity")
                onClicked: routing.unityLevels()
            }
            PageButton {
                objectName: "defaultRoutingButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("default")
                enabled: page.channel !== null && page.channel.projectSettings !== null
                onClicked: routing.applyDefault(Math.max(routing.outSize, 2),
                                                page.channel.projectSettings.input.numAudioChannelsInt)
            }
            PageButton {
                objectName: "noRoutingButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("none")
                onClicked: routing.applyNone()
            }
            Label {
                objectName: "routedCount"
                text: routing.outSize + qsTr(" ch")
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
            Item {
                Layout.fillWidth: true
            }
            Repeater {
                model: page.frequencies

                PageButton {
                    objectName: "frequency" + index
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: model.bitDepth + qsTr("bit \n") + model.frequency
                    checked: page.frequencies !== null && index === page.frequencies.current
                    onClicked: page.frequencies.current = index
                }
            }
        }
    }

    // The sources a recorded channel may take: an input channel, silence, the test tone, or
    // none for the last one; over the page until one is chosen or the page is tapped beside it.
    Rectangle {
        id: chooser
        objectName: "sourceChooser"
        property int channelIndex: 0

        function open() { visible = true }
        function choose(type, value) {
            routing.setValueToChannel(channelIndex, type, value)
            visible = false
        }

        anchors.fill: parent
        visible: false
        color: Theme.overlayBackground

        MouseArea {
            anchors.fill: parent
            onClicked: chooser.visible = false
        }

        Rectangle {
            anchors.centerIn: parent
            width: sources.width + 24
            height: sources.height + 24
            color: Theme.boxPanel
            border.color: Theme.accent

            // Taps on the box stay in it.
            MouseArea {
                anchors.fill: parent
            }

            Grid {
                id: sources
                anchors.centerIn: parent
                columns: 8
                spacing: 4

                Repeater {
                    model: routing.size

                    PageButton {
                        objectName: "inputSource" + index
                        width: Theme.buttonWidth / 2
                        height: Theme.buttonHeight
                        text: index + 1
                        onClicked: chooser.choose(AudioRoutingModel.Digital, index)
                    }
                }
                PageButton {
                    objectName: "silentSource"
                    width: Theme.buttonWidth / 2
                    height: Theme.buttonHeight
                    padding: 0
                    text: qsTr("silent")
                    onClicked: chooser.choose(AudioRoutingModel.Silent, 0)
                }
                PageButton {
                    objectName: "toneSource"
                    width: Theme.buttonWidth / 2
                    height: Theme.buttonHeight
                    padding: 0
                    text: qsTr("tone")
                    onClicked: chooser.choose(AudioRoutingModel.ToneGenerator, 1000)
                }
                PageButton {
                    objectName: "offSource"
                    width: Theme.buttonWidth / 2
                    height: Theme.buttonHeight
                    padding: 0
                    text: qsTr("off")
                    enabled: chooser.channelIndex === routing.outSize - 1
                    onClicked: chooser.choose(AudioRoutingModel.Off, 0)
                }
            }
        }
    }
}
