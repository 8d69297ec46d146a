import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// How the current channel answers an edit controller: the deck model it reports (the models
// that suit the input's standard and rate), the role of its RS-422 and its TCP/IP control port
// (one port at a time: choosing a role for one switches the other off) and its COM port.
Item {
    id: page
    objectName: "DeckEmulationView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property DeckEmulationSettings decks: project ? project.deckEmulationModeSettings : null
    readonly property RemoteCtrlSettings remote: channel && channel.channelSettings ? channel.channelSettings.remoteCtrl
                                                                                     : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("deck emulation")
            onBackClicked: ui.switchBack()
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: settingsGrid.implicitWidth
            contentHeight: settingsGrid.implicitHeight
            clip: true

            GridLayout {
                id: settingsGrid
                width: scroller.width
                columns: 2
                columnSpacing: Theme.settingSpacing
                rowSpacing: 8
                enabled: page.remote !== null

                SettingLabel { text: qsTr("RS-422") }
                SettingChoice {
                    objectName: "deckEmulationRs422ModeList"
                    inLine: true
                    valueRole: "value"
                    model: remoteModes
                    currentValue: page.remote ? page.remote.rs422Mode : -1
                    onChosen: page.remote.rs422Mode = value
                }
                SettingLabel { text: qsTr("TCP/IP") }
                SettingChoice {
                    objectName: "deckEmulationTcpIpModeList"
                    inLine: true
                    valueRole: "value"
                    model: remoteModes
                    currentValue: page.remote ? page.remote.tcpIpMode : -1
                    onChosen: page.remote.tcpIpMode = value
                }
                SettingLabel { text: qsTr("COM port") }
                SpinBox {
                    objectName: "deckEmulationComPortBox"
                    from: 0
                    to: 99
                    value: page.channel ? page.channel.comPort : 0
                    onValueModified: {
                        page.channel.comPort = value
                        // A port another channel uses is refused: show the one kept.
                        value = Qt.binding(function() { return page.channel ? page.channel.comPort : 0 })
                    }
                }
                SettingLabel {
                    id: deviceLabel
                    Layout.alignment: Qt.AlignTop
                    text: qsTr("device type")
                }
                SettingChoice {
                    objectName: "deckEmulationDeviceList"
                    inLine: true
                    valueRole: "value"
                    buttonWidth: Theme.buttonWidth + 40
                    wrapWidth: settingsGrid.width - deviceLabel.width - settingsGrid.columnSpacing
                    enabled: page.decks !== null
                    model: page.decks
                    currentValue: page.decks ? page.decks.current : -1
                    onChosen: page.decks.current = value
                }
            }
        }
    }

    ListModel {
        id: remoteModes
        ListElement { name: qsTr("off"); value: RemoteCtrlSettings.Off }
        ListElement { name: qsTr("master"); value: RemoteCtrlSettings.Master }
        ListElement { name: qsTr("slave"); value: RemoteCtrlSettings.Slave }
        ListElement { name: qsTr("slave VDCP"); value: RemoteCtrlSettings.SlaveVdcp }
    }
}
