import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// Where the current channel's project checks finished recordings in to the asset service: the
// service address, the workspace folder and the login. The password is typed into a masked
// field and never shown; the field starts empty, and an empty field keeps the stored one.
// Check-in itself is offered only where the system has it.
Item {
    id: page
    objectName: "InterplaySetupView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property InterplaySettings service: channel && channel.projectSettings
                                                 ? channel.projectSettings.interplaySettings : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("asset service")
            onBackClicked: ui.switchBack()
        }

        GridLayout {
            columns: 2
            columnSpacing: Theme.settingSpacing
            rowSpacing: 8
            enabled: page.service !== null

            SettingLabel { text: qsTr("check in") }
            SettingSwitch {
                objectName: "interplayEnabledSwitch"
                enabled: page.service !== null && page.service.available
                on: page.service !== null && page.service.enabled
                onSwitched: page.service.enabled = wanted
            }
            SettingLabel { text: qsTr("multi-resolution proxy") }
            SettingSwitch {
                objectName: "interplayMultiResProxySwitch"
                on: page.service !== null && page.service.multiResProxy
                onSwitched: page.service.multiResProxy = wanted
            }
            SettingLabel { text: qsTr("server") }
            TextField {
                objectName: "interplayUrlField"
                Layout.preferredWidth: Theme.wideFieldWidth
                text: page.service ? page.service.url : ""
                onEditingFinished: page.service.url = text
            }
            SettingLabel { text: qsTr("workspace") }
            TextField {
                objectName: "interplayUriField"
                Layout.preferredWidth: Theme.wideFieldWidth
                text: page.service ? page.service.uri : ""
                onEditingFinished: page.service.uri = text
            }
            SettingLabel { text: qsTr("user") }
            TextField {
                objectName: "interplayUsernameField"
                Layout.preferredWidth: Theme.fieldWidth
                text: page.service ? page.service.username : ""
                onEditingFinished: page.service.username = text
            }
            SettingLabel { text: qsTr("password") }
            TextField {
                objectName: "interplayPasswordField"
                Layout.preferredWidth: Theme.fieldWidth
                echoMode: TextInput.Password
                passwordMaskDelay: 0
                placeholderText: qsTr("unchanged")
                onEditingFinished: {
                    if (text !== "")
                        page.service.password = text
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
