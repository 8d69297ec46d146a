import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"
import "Playback"
import "Remote"

// The external deck the current channel drives as RS-422 master: whether it answers, its
// timecode, its in and out points, its status lamps, its transport, the cue to a typed timecode,
// the preroll and the audio points and channels of an insert. Each button calls the channel's
// remote controller, which queues the command for the deck.
Item {
    id: page
    objectName: "RemoteDeckView"

    property ChannelUIManager channel: null
    readonly property QtObject remote: channel ? channel.remote : null
    readonly property bool hasRemote: remote !== null

    // Back to the channel's own page, from the close button or Escape.
    function close() {
        page.channel.showRemoteRecorder = false
        if (page.channel.state !== ChannelUIManager.CaptureState && page.channel.state !== ChannelUIManager.PlaybackState)
            page.channel.switchBack()
    }
    Connections {
        target: ui
        function onCancel() {
            if (page.channel)
                page.close()
        }
    }

    ColumnLayout {
        // Named after the remote view the channel's state asks for, while it asks for one.
        objectName: !page.channel ? ""
                    : page.channel.state === ChannelUIManager.RemotePrerollSelectState ? "ChannelPrerollSelectView"
                    : page.channel.state === ChannelUIManager.RemoteGoToTimecodeState ? "ChannelGoToTimecodeView"
                    : page.channel.state === ChannelUIManager.RemoteInOutTimecodeState ? "ChannelRemoteInOutTimecodeView"
                    : ""
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Label {
                objectName: "remoteChannel"
                text: page.channel ? qsTr("V%1 remote deck").arg(page.channel.number + 1) : ""
                color: Theme.text
                font.bold: true
                font.pixelSize: Theme.largePixelSize
            }
            Label {
                objectName: "remoteConnected"
                text: page.hasRemote && page.remote.connected ? qsTr("connected") : qsTr("not connected")
                color: page.hasRemote && page.remote.connected ? Theme.accent : Theme.noticeText
                font.pixelSize: Theme.pixelSize
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                objectName: "remoteTimecode"
                text: page.hasRemote ? page.remote.currentTimecode : "--:--:--:--"
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.largePixelSize
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 4
            columnSpacing: 16

            Label {
                text: qsTr("in")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "remoteIn"
                text: page.hasRemote ? page.remote.inTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("out")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "remoteOut"
                text: page.hasRemote ? page.remote.outTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("duration")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "remoteDuration"
                text: page.hasRemote ? page.remote.durationTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Label {
                text: qsTr("preroll")
                color: Theme.secondaryText
                font.pixelSize: Theme.pixelSize
            }
            Label {
                objectName: "remotePrerollSeconds"
                text: page.hasRemote ? qsTr("%1 s").arg(page.remote.prerollSeconds) : ""
                color: Theme.text
                font.pixelSize: Theme.pixelSize
            }
        }

        // The deck cued to a typed timecode, its preroll, and the audio points of an insert.
        RowLayout {
            objectName: "remoteCue"
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: goToField
                objectName: "remoteGoToField"
                Layout.preferredWidth: 180
                Layout.preferredHeight: Theme.touchRowHeight
                enabled: page.hasRemote
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
                placeholderText: "00:00:00:00"
                inputMethodHints: Qt.ImhPreferNumbers
                onAccepted: page.remote.goToTC(text)
            }
            TransportButton {
                objectName: "remoteGoToButton"
                Layout.fillWidth: false
                text: qsTr("go to")
                enabled: page.hasRemote && goToField.text !== ""
                onClicked: page.remote.goToTC(goToField.text)
            }
            StepperRow {
                objectName: "remotePrerollChoice"
                label: qsTr("preroll")
                labelWidth: 70
                valueText: page.hasRemote ? qsTr("%1 s").arg(page.remote.prerollSeconds) : ""
                downEnabled: page.hasRemote && page.remote.prerollSeconds > 0
                upEnabled: page.hasRemote
                onDown: page.remote.prerollSeconds = page.remote.prerollSeconds - 1
                onUp: page.remote.prerollSeconds = page.remote.prerollSeconds + 1
            }
            PageButton {
                objectName: "remoteAskPreroll"
                Layout.preferredHeight: Theme.touchRowHeight
                enabled: page.hasRemote
                text: qsTr("ask deck")
                onClicked: page.remote.openPrerollSelectionEntry()
            }
        }

        RowLayout {
            objectName: "remoteAudioPoints"
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "remoteAudioIn"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("audio in")
                onClicked: page.remote.setAudioIn()
            }
            PageButton {
                objectName: "remoteClearAudioIn"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("clear")
                onClicked: page.remote.clearAudioIn()
            }
            Label {
                objectName: "remoteAudioInTimecode"
                text: page.hasRemote ? page.remote.audioInTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            PageButton {
                objectName: "remoteAudioOut"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("audio out")
                onClicked: page.remote.setAudioOut()
            }
            PageButton {
                objectName: "remoteClearAudioOut"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("clear")
                onClicked: page.remote.clearAudioOut()
            }
            Label {
                objectName: "remoteAudioOutTimecode"
                text: page.hasRemote ? page.remote.audioOutTimecode : ""
                color: Theme.text
                font.family: Theme.monospace
                font.pixelSize: Theme.pixelSize
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "remoteStopInOutRecord"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("stop list record")
                onClicked: page.remote.stopInOutRecord()
            }
        }

        // The deck's audio channels an insert overwrites, sent to the deck at each tap, and the
        // routing of the insert's audio.
        RowLayout {
            objectName: "remoteInsertAudio"
            Layout.fillWidth: true
            spacing: 4

            Label {
                text: qsTr("insert audio")
                color: Theme.secondaryText
                font.pixelSize: Theme.smallPixelSize
            }
            // The deck's channels and its choice, read as the page opens and as the deck
            // reports another.
            Component.onCompleted: {
                if (page.hasRemote)
                    page.remote.audioChannelsModel.updateModel()
            }
            Connections {
                target: page.remote
                function onDeviceTypeChanged() { target.audioChannelsModel.updateModel() }
                function onEditPresetStatusChanged() { target.audioChannelsModel.updateModel() }
            }
            Repeater {
                model: page.hasRemote ? page.remote.audioChannelsModel : null

                PageButton {
                    objectName: "remoteInsertAudio" + (index + 1)
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: Theme.rowHeight
                    text: "A" + (index + 1)
                    enabled: model.isEnabled
                    checked: model.isActive
                    // The model makes its rows anew on the click, this button among them.
                    onClicked: {
                        const remote = page.remote
                        remote.audioChannelsModel.handleClickByIndex(index)
                        remote.setInsertAudioStatus()
                    }
                }
            }
            PageButton {
                objectName: "remoteInsertAudioAll"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("all")
                onClicked: {
                    page.remote.audioChannelsModel.allOn()
                    page.remote.setInsertAudioStatus()
                }
            }
            PageButton {
                objectName: "remoteInsertAudioNone"
                Layout.preferredHeight: Theme.rowHeight
                enabled: page.hasRemote
                text: qsTr("none")
                onClicked: {
                    page.remote.audioChannelsModel.allOff()
                    page.remote.setInsertAudioStatus()
                }
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "remoteInsertAudioRouting"
                Layout.preferredHeight: Theme.rowHeight
                text: qsTr("audio routing")
                onClicked: ui.switchToInsertAudioRoutingView()
            }
        }

        DeckStatuses {
            objectName: "deckStatuses"
            Layout.fillWidth: true
            model: page.hasRemote ? page.remote.statusModel : null
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            objectName: "remoteTransport"
            Layout.fillWidth: true
            enabled: page.hasRemote

            TransportButton {
                objectName: "remoteRewind"
                text: qsTr("rew")
                checked: page.hasRemote && page.remote.rewinding
                onClicked: page.remote.rewind()
            }
            TransportButton {
                objectName: "remoteStepBack"
                text: qsTr("step -")
                onClicked: page.remote.stepBack()
            }
            TransportButton {
                objectName: "remoteStop"
                text: qsTr("stop")
                checked: page.hasRemote && page.remote.stopped
                onClicked: page.remote.stop()
            }
            TransportButton {
                objectName: "remotePlay"
                text: qsTr("play")
                checked: page.hasRemote && page.remote.playing
                onClicked: page.remote.play()
            }
            TransportButton {
                objectName: "remoteStepForward"
                text: qsTr("step +")
                onClicked: page.remote.stepForward()
            }
            TransportButton {
                objectName: "remoteFastForward"
                text: qsTr("ffwd")
                checked: page.hasRemote && page.remote.fastForwarding
                onClicked: page.remote.fastForward()
            }
            TransportButton {
                objectName: "remoteRecord"
                text: qsTr("rec")
                checked: page.hasRemote && page.remote.recording
                onClicked: page.remote.record()
            }
        }

        RowLayout {
            objectName: "remoteEdit"
            Layout.fillWidth: true
            enabled: page.hasRemote

            TransportButton {
                objectName: "remoteMarkIn"
                text: qsTr("mark in")
                onClicked: page.remote.setInTC()
            }
            TransportButton {
                objectName: "remoteMarkOut"
                text: qsTr("mark out")
                onClicked: page.remote.setOutTC()
            }
            TransportButton {
                objectName: "remotePreroll"
                text: qsTr("preroll")
                checked: page.hasRemote && page.remote.prerolling
                onClicked: page.remote.preroll()
            }
            TransportButton {
                objectName: "remotePreview"
                text: qsTr("preview")
                checked: page.hasRemote && page.remote.previewing
                onClicked: page.remote.preview()
            }
            // The deck plays back the edit it has just made.
            TransportButton {
                objectName: "remoteReview"
                text: qsTr("review")
                onClicked: page.remote.review()
            }
            TransportButton {
                objectName: "remoteEject"
                text: qsTr("eject")
                onClicked: page.remote.eject()
            }
            PageButton {
                objectName: "remoteCloseButton"
                Layout.preferredHeight: Theme.touchRowHeight
                text: qsTr("close")
                onClicked: page.close()
            }
        }
    }
}
