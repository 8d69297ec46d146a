import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// How the current channel, as an emulated deck, answers jog commands: standard or time-based
// jog, and how sensitive it is.
Item {
    id: page
    objectName: "JogModeSetupView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property RemoteCtrlSettings remote: channel && channel.channelSettings ? channel.channelSettings.remoteCtrl
                                                                                     : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("jog mode")
            onBackClicked: ui.switchBack()
        }

        GridLayout {
            columns: 2
            columnSpacing: Theme.settingSpacing
            rowSpacing: 8
            enabled: page.remote !== null

            SettingLabel { text: qsTr("jog") }
            SettingChoice {
                objectName: "jogModeList"
                inLine: true
                valueRole: "value"
                model: ListModel {
                    ListElement { name: qsTr("standard"); value: true }
                    ListElement { name: qsTr("time based"); value: false }
                }
                currentValue: page.remote ? page.remote.jogModeStandard : undefined
                onChosen: page.remote.jogModeStandard = value
            }
            SettingLabel { text: qsTr("sensitivity") }
            SettingChoice {
                objectName: "jogSensitivityList"
                inLine: true
                valueRole: "value"
                buttonWidth: Theme.buttonHeight
                model: ListModel {
                    ListElement { name: "1"; value: 1 }
                    ListElement { name: "2"; value: 2 }
                    ListElement { name: "3"; value: 3 }
                    ListElement { name: "4"; value: 4 }
                    ListElement { name: "5"; value: 5 }
                }
                currentValue: page.remote ? page.remote.jogSensitive : -1
                onChosen: page.remote.jogSensitive = value
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
