import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The offsets the current channel's project adds to each timecode source it can record, in
// frames (the IRIG offset in milliseconds), each within the range the automation takes.
Item {
    id: page
    objectName: "EditSourceTCOffsetsView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property AutomationSettings automation: channel && channel.projectSettings
                                                     ? channel.projectSettings.automation : null

    readonly property var offsets: [
        { setting: "sdiOffset", title: qsTr("SDI (frames)") },
        { setting: "rs422Offset", title: qsTr("RS-422 (frames)") },
        { setting: "extLtc1Offset", title: qsTr("external LTC 1 (frames)") },
        { setting: "extLtc2Offset", title: qsTr("external LTC 2 (frames)") },
        { setting: "masterLtcOffset", title: qsTr("master clock (frames)") },
        { setting: "irigOffset", title: qsTr("IRIG (ms)") }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("source TC offsets")
            onBackClicked: ui.switchBack()
        }

        Repeater {
            model: page.offsets

            StepperRow {
                readonly property var range: page.automation ? page.automation.offsetRange(modelData.setting)
                                                             : { from: 0, to: 0 }
                readonly property int value: page.automation ? page.automation[modelData.setting] : 0
                objectName: modelData.setting
                label: modelData.title
                labelWidth: 200
                valueText: value
                downEnabled: page.automation !== null && value > range.from
                upEnabled: page.automation !== null && value < range.to
                onDown: page.automation[modelData.setting] = value - 1
                onUp: page.automation[modelData.setting] = value + 1
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
