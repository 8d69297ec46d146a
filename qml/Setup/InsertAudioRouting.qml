import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The audio of an insert edit of the current channel: for each audio channel of the file being
// edited, whether the insert overwrites it and from what, an input channel, the test tone or
// silence; the others keep the file's audio. "back" hands the mapping on.
Item {
    id: page
    objectName: "InsertAudioRouting"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property InesertAudioRoutingModel routing: channel ? channel.insertModeSettings.routing() : null
    readonly property int inputChannels: channel && channel.projectSettings
                                         ? channel.projectSettings.input.numAudioChannelsInt : 0
    readonly property int toneFrequency: 1000

    // A source as a step in the chooser's order: silence, the tone, then the input channels.
    function stepOf(item) {
        if (item.type === InesertAudioRoutingModel.Silent)
            return 0
        return item.type === InesertAudioRoutingModel.ToneGenerator ? 1 : 2 + item.channel
    }
    function setStep(item, step) {
        if (step === 0) {
            item.channel = 0
            item.type = InesertAudioRoutingModel.Silent
        } else if (step === 1) {
            item.channel = page.toneFrequency
            item.type = InesertAudioRoutingModel.ToneGenerator
        } else {
            item.channel = step - 2
            item.type = InesertAudioRoutingModel.Digital
        }
    }
    function sourceText(item) {
        const step = stepOf(item)
        return step === 0 ? qsTr("silent") : step === 1 ? qsTr("tone") : qsTr("in %1").arg(item.channel + 1)
    }

    Connections {
        target: ui
        function onSave() {
            if (page.routing)
                page.routing.apply()
        }
    }

    component FileChannel: RowLayout {
        id: cell
        property InsertAudioRoutingItem item: null
        visible: item !== null && item.enabled
        width: 400
        spacing: 8

        PageButton {
            objectName: "insertOverwrite" + (cell.item ? cell.item.index : "")
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: cell.item ? qsTr("A%1").arg(cell.item.index + 1) : ""
            highlighted: cell.item !== null && cell.item.selected
            onClicked: cell.item.selected = !cell.item.selected
        }
        StepperRow {
            objectName: "insertSource" + (cell.item ? cell.item.index : "")
            enabled: cell.item !== null && cell.item.selected
            valueText: cell.item ? page.sourceText(cell.item) : ""
            downEnabled: cell.item !== null && page.stepOf(cell.item) > 0
            upEnabled: cell.item !== null && page.stepOf(cell.item) < page.inputChannels + 1
            onDown: page.setStep(cell.item, page.stepOf(cell.item) - 1)
            onUp: page.setStep(cell.item, page.stepOf(cell.item) + 1)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("insert audio routing")
            onBackClicked: ui.switchBack()
        }

        Label {
            visible: !page.routing || page.routing.channelCount() === 0
            text: qsTr("no clip to insert into")
            color: Theme.secondaryText
            font.pointSize: Theme.pointSize
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: channels.implicitHeight
            clip: true

            Flow {
                id: channels
                width: parent.width
                spacing: 16

                Repeater {
                    model: page.routing

                    Row {
                        spacing: 16

                        FileChannel {
                            item: model.leftChannel
                        }
                        FileChannel {
                            item: model.rightChannel
                        }
                    }
                }
            }
        }
    }
}
