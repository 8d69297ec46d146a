import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// Recording started by a camera's record flag on the SDI input: which family of cameras.
ColumnLayout {
    id: page
    objectName: "DeviceTriggerPreferences"

    property AutomationSettings automation: null
    property ChannelUIManager channel: null

    ProxyDeviceTriggerParams {
        id: params
    }
    Binding {
        target: params
        property: "params"
        value: page.automation ? page.automation.deviceParams : undefined
        when: page.automation !== null
        restoreMode: Binding.RestoreNone
    }

    SettingChoice {
        objectName: "deviceTriggerSource"
        inLine: true
        rowHeight: Theme.buttonHeight
        buttonWidth: Theme.buttonWidth
        Layout.fillWidth: true
        title: qsTr("camera")
        model: page.automation ? page.automation.deviceSources : []
        currentValue: params.source
        proxy: Component {
            ProxyDeviceSource {}
        }
        valueProperty: "source"
        onChosen: {
            params.source = value
            page.automation.deviceParams = params.params
        }
    }
}
