import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The delay of each audio channel of the current channel's input, in milliseconds. The page
// follows the channel chosen while it is open; the project of a channel is saved when the
// page leaves it and on "back".
Item {
    id: page
    objectName: "InputAudioDelaysView"

    property InputAudioDelaysController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property InputSettings input: project ? project.input : null
    readonly property int channelCount: input ? input.numAudioChannelsInt : 0
    // The delays announce no change: every write moves this on, and the shown values with it.
    property int revision: 0

    function delayOf(index) {
        return page.revision >= 0 && page.input ? page.input.audioDelay(index) : 0
    }
    function step(index, milliseconds) {
        page.input.setAudioDelay(index, Math.max(0, delayOf(index) + milliseconds))
        ++page.revision
    }
    function save() {
        if (page.project)
            page.project.emitSettingsChanged()
    }

    Connections {
        target: ui
        function onSave() { page.save() }
        function onCurrentChannelAboutToBeChanged() { page.save() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("input audio delays")
            onBackClicked: ui.switchBack()
        }

        Label {
            visible: page.channelCount === 0
            text: qsTr("the input has no audio channels")
            color: Theme.secondaryText
            font.pointSize: Theme.pointSize
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: delays.implicitHeight
            clip: true

            Flow {
                id: delays
                width: parent.width
                spacing: 16

                Repeater {
                    model: page.channelCount

                    StepperRow {
                        objectName: "audioDelay" + index
                        width: 360
                        label: qsTr("channel %1").arg(index + 1)
                        valueText: page.delayOf(index) + " ms"
                        downEnabled: page.delayOf(index) > 0
                        onDown: page.step(index, -1)
                        onUp: page.step(index, 1)
                    }
                }
            }
        }
    }
}
