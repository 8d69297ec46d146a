import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The transport of one channel's playback: go to start and stop, step back, play, pause, step
// forward, the loop, the in and out points (set, and go to), and a shuttle that plays at the
// speed and in the direction it is pushed to and pauses back at its centre. Every button is
// touch-sized and calls the playback manager's command of the same meaning.
ColumnLayout {
    id: bar

    property QtObject playback: null
    readonly property bool loaded: playback !== null && playback.isLoaded

    spacing: 8

    // The shuttle's stops: the speeds either way, 0 in the middle.
    readonly property var shuttleSpeeds: [0, 0.25, 0.5, 1, 2, 4, 8]

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        TransportButton {
            objectName: "stopButton"
            text: qsTr("stop")
            enabled: bar.loaded
            onClicked: bar.playback.goToStartAndWait()
        }
        TransportButton {
            objectName: "stepReverseButton"
            text: qsTr("step <")
            enabled: bar.loaded
            onClicked: bar.playback.stepReverse()
        }
        TransportButton {
            objectName: "playButton"
            text: qsTr("play")
            enabled: bar.loaded
            checked: bar.loaded && bar.playback.isPlayingForward && bar.playback.playbackSpeed === 1
            // In the in/out loop, play keeps between the points.
            onClicked: bar.playback.playButtonClicked(bar.playback.isInOutLoopMode)
        }
        TransportButton {
            objectName: "pauseButton"
            text: qsTr("pause")
            enabled: bar.loaded
            checked: bar.loaded && bar.playback.isPaused
            onClicked: bar.playback.pauseButtonClicked()
        }
        TransportButton {
            objectName: "stepForwardButton"
            text: qsTr("step >")
            enabled: bar.loaded
            onClicked: bar.playback.stepForward()
        }
        TransportButton {
            objectName: "loopButton"
            text: qsTr("loop")
            enabled: bar.loaded
            checked: bar.loaded && bar.playback.isLoopMode
            onClicked: bar.playback.switchLoopMode()
        }
        TransportButton {
            objectName: "inOutLoopButton"
            text: qsTr("loop in/out")
            enabled: bar.loaded
            checked: bar.loaded && bar.playback.isInOutLoopMode
            onClicked: bar.playback.switchInOutLoopMode()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        TransportButton {
            objectName: "setInButton"
            text: qsTr("set in")
            enabled: bar.loaded
            onClicked: bar.playback.setPlaylistInPoint()
        }
        TransportButton {
            objectName: "goToInButton"
            text: qsTr("go to in")
            enabled: bar.loaded
            onClicked: bar.playback.goToInPoint()
        }
        TransportButton {
            objectName: "goToOutButton"
            text: qsTr("go to out")
            enabled: bar.loaded
            onClicked: bar.playback.goToOutPoint()
        }
        TransportButton {
            objectName: "setOutButton"
            text: qsTr("set out")
            enabled: bar.loaded
            onClicked: bar.playback.setPlaylistOutPoint()
        }
        Label {
            text: qsTr("shuttle")
            color: Theme.text
            font.pixelSize: Theme.pixelSize
        }
        Slider {
            id: shuttle
            objectName: "shuttleSlider"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.buttonHeight
            enabled: bar.loaded
            from: -(bar.shuttleSpeeds.length - 1)
            to: bar.shuttleSpeeds.length - 1
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: 0
            onMoved: {
                const speed = bar.shuttleSpeeds[Math.abs(value)]
                if (speed === 0)
                    bar.playback.pauseButtonClicked()
                else
                    bar.playback.jogShuttle(speed, value < 0)
            }
        }
        Label {
            objectName: "shuttleSpeed"
            Layout.preferredWidth: Theme.buttonWidth
            text: shuttle.value === 0 ? qsTr("centre")
                  : (shuttle.value < 0 ? "-" : "+") + bar.shuttleSpeeds[Math.abs(shuttle.value)] + "x"
            color: Theme.text
            font.family: Theme.monospace
            font.pixelSize: Theme.pixelSize
        }
    }

    // Back at the centre once the engine has paused, whatever paused it.
    Connections {
        target: bar.playback
        function onPlayStateChanged() {
            if (bar.playback.isPaused)
                shuttle.value = 0
        }
    }
}
