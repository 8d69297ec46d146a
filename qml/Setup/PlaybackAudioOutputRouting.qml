import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// Which audio channel of the clip the current channel plays goes to each of the 16 audio
// channels of its video output, or none ("-"). "back" keeps the routing, leaving without
// saving puts back the one the page opened with; "one to one" routes each channel to itself.
Item {
    id: page
    objectName: "PlaybackAudioOutputRouting"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property PlaybackAudioRoutingModel routing: channel && channel.channelSettings
                                                         ? channel.channelSettings.playbackAudioRouting() : null
    readonly property int lastSource: 15

    Component.onCompleted: {
        if (routing)
            routing.makeBackUp()
    }

    Connections {
        target: ui
        function onSave() {
            if (page.routing)
                page.routing.apply()
        }
        function onCancel() {
            if (page.routing)
                page.routing.restore()
        }
    }

    component OutputChannel: StepperRow {
        id: output
        property QtObject item: null
        property int number: 0
        objectName: "outputSource" + number
        width: 360
        label: qsTr("output %1").arg(number + 1)
        valueText: item === null || item.value < 0 ? "-" : item.value + 1
        downEnabled: item !== null && item.value >= 0
        upEnabled: item !== null && item.value < page.lastSource
        onDown: item.value -= 1
        onUp: item.value += 1
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("playback audio output routing")
            onBackClicked: ui.switchBack()
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: outputs.implicitHeight
            clip: true

            Flow {
                id: outputs
                width: parent.width
                spacing: 16

                Repeater {
                    model: page.routing

                    Row {
                        spacing: 16

                        OutputChannel {
                            item: model.leftChannel
                            number: 2 * index
                        }
                        OutputChannel {
                            item: model.rightChannel
                            number: 2 * index + 1
                        }
                    }
                }
            }
        }

        PageButton {
            objectName: "oneToOneButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("one to one")
            enabled: page.routing !== null
            onClicked: page.routing.reset()
        }
    }
}
