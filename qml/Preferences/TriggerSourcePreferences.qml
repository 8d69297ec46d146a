import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// A trigger's page that chooses the timecode its times refer to, from the sources the
// automation offers triggers, and, with `hasFile`, shows the file it records from with a
// button to choose another. `params` is the proxy of the trigger's record, bound to the
// automation's `setting`; a choice goes back there as a whole record.
ColumnLayout {
    id: page

    property AutomationSettings automation: null
    property ChannelUIManager channel: null
    property string name: ""
    property string setting: ""
    property QtObject params: null
    property bool hasFile: false

    signal chooseFileClicked()

    spacing: 8

    Binding {
        target: page.params
        property: "params"
        value: page.automation ? page.automation[page.setting] : undefined
        when: page.automation !== null && page.params !== null
        restoreMode: Binding.RestoreNone
    }

    RowLayout {
        visible: page.hasFile
        spacing: 8

        Label {
            text: qsTr("file")
            color: Theme.text
            font.pointSize: Theme.pointSize
        }
        Label {
            objectName: page.name + "File"
            Layout.preferredWidth: 300
            elide: Text.ElideMiddle
            text: page.hasFile && page.params ? page.params.filename : ""
            color: Theme.text
            font.pointSize: Theme.pointSize
        }
        PageButton {
            objectName: page.name + "ChooseFile"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            enabled: page.channel !== null
            text: qsTr("choose")
            onClicked: page.chooseFileClicked()
        }
    }

    SettingChoice {
        objectName: page.name + "Source"
        inLine: true
        rowHeight: Theme.buttonHeight
        buttonWidth: Theme.buttonWidth
        Layout.fillWidth: true
        title: qsTr("timecode source")
        model: page.automation ? page.automation.triggerTCSources : []
        currentValue: page.params ? page.params.source : undefined
        proxy: Component {
            ProxyTimecodeSource {}
        }
        valueProperty: "source"
        proxyProperties: ({ extLTCChannelNumber: page.channel ? page.channel.number : -1 })
        onChosen: {
            page.params.source = value
            page.automation[page.setting] = page.params.params
        }
    }
}
