import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// The channel's timecode and recording automation: the timecode it records (chosen on the
// timecode selector), how the generator runs, the master clock's modes where the machine has
// the board, and the record trigger with the page of the chosen trigger's own settings.
Item {
    id: page
    objectName: "TC"

    property QtObject tab: null
    property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property AutomationSettings automation: project ? project.automation : null
    readonly property SharedAutomationInfo masterClock: ui.sharedAutomationInfo

    function offsetRange(setting) {
        return automation ? automation.offsetRange(setting) : { from: 0, to: 0 }
    }

    ProxyTimecodeSource {
        id: recordedSource
        extLTCChannelNumber: page.channel ? page.channel.number : -1
    }
    Binding {
        target: recordedSource
        property: "source"
        value: page.automation ? page.automation.tcSource : undefined
        when: page.automation !== null
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: recordedSource
        property: "capture"
        value: page.channel ? page.channel.captureManager : null
    }
    ProxyGenTimecodeType {
        id: genType
    }
    Binding {
        target: genType
        property: "type"
        value: page.automation ? page.automation.genTCType : undefined
        when: page.automation !== null
        restoreMode: Binding.RestoreNone
    }
    ProxyRecordTrigger {
        id: chosenTrigger
    }
    Binding {
        target: chosenTrigger
        property: "trigger"
        value: page.automation ? page.automation.trigger : undefined
        when: page.automation !== null
        restoreMode: Binding.RestoreNone
    }

    Component {
        id: genTypeCaption
        ProxyGenTimecodeType {}
    }
    Component {
        id: genSourceCaption
        ProxyGenTimecodeSource {}
    }
    Component {
        id: deviceModeCaption
        ProxyMasterClockDeviceMode {}
    }
    Component {
        id: genModeCaption
        ProxyMasterClockGenMode {}
    }
    Component {
        id: triggerCaption
        ProxyRecordTrigger {}
    }

    Flickable {
        anchors.fill: parent
        contentWidth: columns.implicitWidth
        contentHeight: columns.implicitHeight
        clip: true

        RowLayout {
            id: columns
            spacing: 24

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 620
                spacing: 8

                RowLayout {
                    spacing: 8

                    Label {
                        text: qsTr("timecode source")
                        color: Theme.text
                        font.pointSize: Theme.pointSize
                    }
                    PageButton {
                        objectName: "timecodeSelectorButton"
                        Layout.preferredWidth: Theme.buttonWidth + Theme.buttonWidth / 2
                        Layout.preferredHeight: Theme.buttonHeight
                        enabled: page.automation !== null
                        text: page.automation ? recordedSource.title.replace("\n", " ") + "\n" + recordedSource.value : ""
                        onClicked: ui.switchToTimecodeSelectorView()
                    }
                    PageButton {
                        objectName: "sourceTCOffsetsButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("offsets")
                        onClicked: ui.editSourceTCOffsetsView().open()
                    }
                    PageButton {
                        objectName: "segmentIncrementButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        enabled: page.project !== null
                        text: qsTr("segment\nincrement")
                        onClicked: ui.switchToSegmentIncrementKeyboardView()
                    }
                }

                SettingChoice {
                    objectName: "tcGenType"
                    inLine: true
                    rowHeight: Theme.buttonHeight
                    buttonWidth: Theme.buttonWidth
                    Layout.fillWidth: true
                    title: qsTr("generator")
                    model: page.automation ? page.automation.genTCTypes : []
                    currentValue: page.automation ? page.automation.genTCType : undefined
                    proxy: genTypeCaption
                    valueProperty: "type"
                    onChosen: page.automation.genTCType = value
                }
                StepperRow {
                    readonly property var range: page.offsetRange("telecineOffset")
                    objectName: "tcTelecineOffset"
                    visible: genType.telecine
                    label: qsTr("telecine offset")
                    labelWidth: 200
                    valueText: page.automation ? page.automation.telecineOffset : 0
                    downEnabled: page.automation !== null && page.automation.telecineOffset > range.from
                    upEnabled: page.automation !== null && page.automation.telecineOffset < range.to
                    onDown: page.automation.telecineOffset -= 1
                    onUp: page.automation.telecineOffset += 1
                }
                StepperRow {
                    readonly property var range: page.offsetRange("avidOffset")
                    objectName: "tcAvidOffset"
                    visible: genType.avid
                    label: qsTr("Avid offset")
                    labelWidth: 200
                    valueText: page.automation ? page.automation.avidOffset : 0
                    downEnabled: page.automation !== null && page.automation.avidOffset > range.from
                    upEnabled: page.automation !== null && page.automation.avidOffset < range.to
                    onDown: page.automation.avidOffset -= 1
                    onUp: page.automation.avidOffset += 1
                }
                SettingChoice {
                    objectName: "tcGenSource"
                    inLine: true
                    rowHeight: Theme.buttonHeight
                    buttonWidth: Theme.buttonWidth
                    Layout.fillWidth: true
                    title: qsTr("generator source")
                    model: page.automation ? page.automation.genTCSources : []
                    currentValue: page.automation ? page.automation.genTCSource : undefined
                    proxy: genSourceCaption
                    valueProperty: "source"
                    onChosen: page.automation.genTCSource = value
                }
                RowLayout {
                    spacing: 8

                    Label {
                        text: qsTr("start timecode")
                        color: Theme.text
                        font.pointSize: Theme.pointSize
                    }
                    TextField {
                        objectName: "tcPresetField"
                        Layout.preferredWidth: 220
                        Layout.preferredHeight: Theme.rowHeight
                        enabled: page.automation !== null
                        font.family: Theme.monospace
                        font.pixelSize: Theme.pixelSize
                        inputMethodHints: Qt.ImhPreferNumbers
                        text: page.automation ? page.automation.genTCPreset : ""
                        onEditingFinished: page.automation.genTCPreset = text
                    }
                    SettingSwitch {
                        objectName: "tcDropFrameSwitch"
                        text: qsTr("drop frame")
                        enabled: page.automation !== null
                        on: page.automation !== null && page.automation.genTCDropFlag === true
                        onSwitched: page.automation.genTCDropFlag = wanted
                    }
                }

                SettingChoice {
                    objectName: "tcMasterClockMode"
                    inLine: true
                    rowHeight: Theme.buttonHeight
                    buttonWidth: Theme.buttonWidth
                    Layout.fillWidth: true
                    visible: page.masterClock !== null && page.masterClock.masterClockDeviceModes.length > 0
                    title: qsTr("master clock")
                    model: page.masterClock ? page.masterClock.masterClockDeviceModes : []
                    currentValue: page.masterClock ? page.masterClock.masterClockDeviceMode : undefined
                    proxy: deviceModeCaption
                    valueProperty: "mode"
                    onChosen: page.masterClock.masterClockDeviceMode = value
                }
                SettingChoice {
                    objectName: "tcMasterClockGenMode"
                    inLine: true
                    rowHeight: Theme.buttonHeight
                    buttonWidth: Theme.buttonWidth
                    Layout.fillWidth: true
                    visible: page.masterClock !== null && page.masterClock.masterClockGenModes.length > 0
                    title: qsTr("master clock generator")
                    model: page.masterClock ? page.masterClock.masterClockGenModes : []
                    currentValue: page.masterClock ? page.masterClock.masterClockGenMode : undefined
                    proxy: genModeCaption
                    valueProperty: "mode"
                    onChosen: page.masterClock.masterClockGenMode = value
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    SettingSwitch {
                        objectName: "tcSaveRecRunSwitch"
                        text: qsTr("save rec-run TC")
                        enabled: page.automation !== null
                        on: page.automation !== null && page.automation.saveRecRunTC === true
                        onSwitched: page.automation.saveRecRunTC = wanted
                    }
                    SettingSwitch {
                        objectName: "tcProToolsSwitch"
                        text: qsTr("Pro Tools")
                        enabled: page.automation !== null
                        on: page.automation !== null && page.automation.proTools === true
                        onSwitched: page.automation.proTools = wanted
                    }
                    SettingSwitch {
                        objectName: "tcForceRP188Switch"
                        text: qsTr("force RP188")
                        enabled: page.automation !== null
                        on: page.automation !== null && page.automation.forceRP188 === true
                        onSwitched: page.automation.forceRP188 = wanted
                    }
                    SettingSwitch {
                        objectName: "tcShowIrigDateSwitch"
                        text: qsTr("show IRIG date")
                        enabled: page.automation !== null
                        on: page.automation !== null && page.automation.showIrigDateEnabled === true
                        onSwitched: page.automation.showIrigDateEnabled = wanted
                    }
                }
            }

            // What the timecode column leaves of the screen's width: the triggers wrap in it.
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 360
                spacing: 8

                SettingChoice {
                    objectName: "tcTrigger"
                    inLine: true
                    rowHeight: Theme.buttonHeight
                    buttonWidth: Theme.buttonWidth
                    Layout.fillWidth: true
                    title: qsTr("record trigger")
                    model: page.automation ? page.automation.triggers : []
                    currentValue: page.automation ? page.automation.trigger : undefined
                    proxy: triggerCaption
                    valueProperty: "trigger"
                    onChosen: page.automation.trigger = value
                }

                Loader {
                    objectName: "tcTriggerPage"
                    Layout.fillWidth: true
                    source: page.automation ? chosenTrigger.preferencesComponent : ""
                    onLoaded: {
                        item.automation = Qt.binding(function () { return page.automation })
                        item.channel = Qt.binding(function () { return page.channel })
                    }
                }
            }
        }
    }
}
