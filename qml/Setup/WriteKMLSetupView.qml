import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// Whether the encoder the page was opened for writes a KML file of the GPS track beside its
// takes, and how often a position is written.
Item {
    id: page
    objectName: "WriteKMLSetupView"

    property EncoderSpecificController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property EncodeSettings encoder: channel && channel.projectSettings && controller
                                              ? channel.projectSettings.encode(controller.encoderIndex) : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 16

        TabPageHeader {
            Layout.fillWidth: true
            title: page.controller ? qsTr("KML of encoder %1").arg(page.controller.encoderIndex + 1) : qsTr("KML")
            onBackClicked: ui.switchBack()
        }

        SettingSwitch {
            objectName: "writeKMLSwitch"
            enabled: page.encoder !== null
            text: qsTr("write KML")
            on: page.encoder !== null && page.encoder.writeKMLModeBool
            onSwitched: page.encoder.writeKMLModeBool = wanted
        }

        SettingNumber {
            objectName: "kmlInterval"
            enabled: page.encoder !== null && page.encoder.writeKMLModeBool
            title: qsTr("interval (frames)")
            from: 100
            to: 100000
            step: 100
            value: page.encoder ? page.encoder.KMLInterval : 0
            onChosen: page.encoder.KMLInterval = value
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
