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

            SettingStepper {
                readonly property var range: page.automation ? page.automation.offsetRange(modelData.setting)
                                                             : { from: 0, to: 0 }
                name: modelData.setting
                title: modelData.title
                target: page.automation
                key: modelData.setting
                from: range.from
                to: range.to
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
