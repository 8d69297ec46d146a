import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The aspect frame of the current channel's preview and the shading outside it.
Item {
    id: page
    objectName: "AspectOverlaysTab"

    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property OverlaySettings overlay: channel && channel.channelSettings ? channel.channelSettings.overlay : null
    readonly property AspectOverlayData aspect: overlay ? overlay.aspect : null
    readonly property LetterboxOverlayData letterbox: overlay ? overlay.letterbox : null

    // The user's ratio steps by 0.01 from its value rounded to two decimals, and is shown.
    function stepAspect(step) {
        aspect.userValue = Math.round(aspect.userValue * 100) / 100 + step
        aspect.value = aspect.userValue
    }
    function stepLetterbox(step) {
        letterbox.userValue += step
        letterbox.value = letterbox.userValue
    }

    RowLayout {
        anchors.fill: parent
        spacing: 32

        OverlayPartEditor {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: parent.width / 2
            part: page.aspect
            name: "aspect"
            title: qsTr("aspect frame")
            presets: [{text: "2.39:1", value: 2.39}, {text: "2.35:1", value: 2.35}, {text: "1.85:1", value: 1.85},
                      {text: "16:9", value: 16 / 9}, {text: "4:3", value: 4 / 3}, {text: "3:2", value: 3 / 2},
                      {text: "5:4", value: 5 / 4}]

            StepperRow {
                objectName: "aspectUser"
                label: qsTr("user ratio")
                valueText: page.aspect ? page.aspect.userValue.toFixed(2) + ":1" : ""
                downEnabled: page.aspect !== null && page.aspect.userValue > 0.015
                upEnabled: page.aspect !== null
                onDown: page.stepAspect(-0.01)
                onUp: page.stepAspect(0.01)
            }
        }

        OverlayPartEditor {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            part: page.letterbox
            name: "letterbox"
            title: qsTr("letterbox")
            hasOpacity: false
            presets: [{text: "50%", value: 50}, {text: "80%", value: 80}, {text: "100%", value: 100}]

            StepperRow {
                objectName: "letterboxUser"
                label: qsTr("user opacity")
                valueText: page.letterbox ? page.letterbox.userValue + "%" : ""
                downEnabled: page.letterbox !== null && page.letterbox.userValue > 0
                upEnabled: page.letterbox !== null && page.letterbox.userValue < 100
                onDown: page.stepLetterbox(-1)
                onUp: page.stepLetterbox(1)
            }
        }
    }
}
