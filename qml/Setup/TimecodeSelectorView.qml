import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// The timecode the current channel records, chosen from the sources its project offers: each
// button names its source (the master clock with the board's mode below) and, while it is the
// chosen one, shows that source's timecode as the channel receives it.
Item {
    id: page
    objectName: "TimecodeSelectorView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property AutomationSettings automation: channel && channel.projectSettings
                                                     ? channel.projectSettings.automation : null

    ProxyMasterClockDeviceMode {
        id: masterClockMode
    }
    Binding {
        target: masterClockMode
        property: "mode"
        value: ui.sharedAutomationInfo ? ui.sharedAutomationInfo.masterClockDeviceMode : undefined
        when: ui.sharedAutomationInfo !== null
        restoreMode: Binding.RestoreNone
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("timecode source")
            onBackClicked: ui.switchBack()
        }

        Flow {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            Repeater {
                model: page.automation ? page.automation.tcSources : []

                PageButton {
                    id: button

                    readonly property var value: modelData
                    readonly property bool chosen: page.automation !== null && value == page.automation.tcSource
                    property ProxyTimecodeSource caption: ProxyTimecodeSource {
                        source: button.value
                        extLTCChannelNumber: page.channel ? page.channel.number : -1
                        capture: button.chosen && page.channel ? page.channel.captureManager : null
                    }

                    objectName: "timecodeSource_" + index
                    width: 2 * Theme.buttonWidth
                    height: 2 * Theme.buttonHeight
                    checked: chosen
                    text: caption.title.replace("\n", " ")
                          + (caption.source == caption.masterClock ? "\n" + masterClockMode.shortTitle : "")
                          + (caption.value !== "" ? "\n" + caption.value : "")
                    onClicked: {
                        page.automation.tcSource = value
                        checked = Qt.binding(function () { return button.chosen })
                    }
                }
            }
        }
    }
}
