import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// Recording started by the input's record-run timecode: how many frames the flag must stay set
// before a take starts.
ColumnLayout {
    id: page
    objectName: "InputRecRunTriggerPreferences"

    property AutomationSettings automation: null
    property ChannelUIManager channel: null

    ProxyInputRecRunTriggerParams {
        id: params
    }
    Binding {
        target: params
        property: "params"
        value: page.automation ? page.automation.recRunParams : undefined
        when: page.automation !== null
        restoreMode: Binding.RestoreNone
    }

    SettingChoice {
        objectName: "recRunTriggerFrames"
        inLine: true
        rowHeight: Theme.buttonHeight
        Layout.fillWidth: true
        title: qsTr("frames before recording")
        model: Array.from({ length: params.maxFrames - params.minFrames + 1 }, (_, i) => params.minFrames + i)
        currentValue: params.frames
        buttonWidth: Theme.buttonHeight
        enabled: page.automation !== null
        onChosen: {
            params.frames = value
            page.automation.recRunParams = params.params
        }
    }
}
