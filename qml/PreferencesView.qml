import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "Components"
import "Preferences" as Preferences

// The setup page of the current channel: its preference tabs, each a page of the Preferences
// folder, and below them the buttons to the setup pages of their own.
Item {
    id: page
    objectName: "PreferencesView"

    property ChannelUIManager channel: null
    readonly property TabManager tabs: channel ? channel.preferencesTabs : null
    // The UI manager's slots open the page on a tab of their choice.
    readonly property int currentIndex: ui.preferencesView().currentIndex
    // Read again when the encode tabs follow a new project's encoders.
    property int tabsRevision: 0
    readonly property QtObject currentTab: tabs && tabsRevision >= 0 ? tabs.tab(currentIndex) : null

    // The character output is set up for this channel's first output, the KML for its master
    // encoder; the other pages open on what they showed last.
    function openSetupPage(getter) {
        if (getter === "charoutSetupView")
            ui.switchToCharoutConfig(page.channel.number, 0)
        else if (getter === "writeKMLSetupView")
            ui.writeKMLSetupView().open(0)
        else
            ui[getter]().open()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            id: header
            Layout.fillWidth: true
            tabs: page.tabs && page.tabs.count() > 0 ? page.tabs : null
            title: qsTr("setup")
            currentIndex: page.currentIndex
            pages: ["Overview.qml", "Input.qml", "Encode.qml", "TC.qml", "Conv.qml", "Prefs.qml", "SignalGenerator.qml"]
            onTabChosen: ui.preferencesView().currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl("Preferences/" + page.currentTab.source) : ""
            // The conversion page shows the machine's values and takes no channel.
            onLoaded: {
                if ("channel" in item)
                    item.channel = Qt.binding(function () { return page.channel })
            }
        }

        // Under the first tab only: the other tabs take the height of the screen.
        Flow {
            id: setupPages
            objectName: "setupPages"
            visible: page.currentIndex === 0
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "edlEditorButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("edit EDL")
                onClicked: ui.switchToEDLEditorView()
            }
            PageButton {
                objectName: "tapeCreationButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("tape creation")
                onClicked: ui.switchToTapeCreationView()
            }
            PageButton {
                objectName: "videoRoutingButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("video routing")
                onClicked: ui.switchToVideoRoutingView()
            }
            PageButton {
                objectName: "copySettingsButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("copy to other\nchannels")
                enabled: page.channel !== null
                onClicked: copyMenu.open()
            }
            PageButton {
                objectName: "copyFromChannelButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("copy from\nchannel")
                enabled: page.channel !== null && ui.inputCount > 1
                onClicked: copyFromMenu.open()
            }
            PageButton {
                objectName: "hardwareModeButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("hardware\nmode")
                onClicked: modeMenu.open()
            }
            PageButton {
                objectName: "purgeDatabaseButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("purge database")
                onClicked: purgeQuestion.ask(qsTr("Are you sure you want to purge all clips from database?"), function () {
                    purgeQuestion.ask(qsTr("WARNING!!! The program will be restarted, do you wish to continue?"), function () {
                        if (ui.purgeDatabase())
                            ui.restart()
                    })
                })
            }
            PageButton {
                objectName: "audioRoutingButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: qsTr("audio\nrouting")
                onClicked: ui.audioRoutingView().open(0)
            }

            // The setup pages that no tab page opens, by the getter of each page's controller.
            Repeater {
                model: [
                    ["charoutSetupView", qsTr("character\noutput")],
                    ["dppMetadataView", qsTr("DPP\nmetadata")],
                    ["deckEmulationView", qsTr("deck\nemulation")],
                    ["defineAudioLabelsView", qsTr("audio\nlabels")],
                    ["defineWildcardsView", qsTr("wildcards")],
                    ["editSourceTCOffsetsView", qsTr("source TC\noffsets")],
                    ["imageCaptureSetupView", qsTr("image\ncapture")],
                    ["inputAudioDelaysView", qsTr("input audio\ndelays")],
                    ["interplaySetupView", qsTr("asset\nservice")],
                    ["jogModeSetupView", qsTr("jog mode")],
                    ["overlaysSetupView", qsTr("overlays")],
                    ["textBurnView", qsTr("text burn")],
                    ["writeKMLSetupView", qsTr("KML")],
                    ["analysisSetupView", qsTr("preview,\nanalysis")],
                    ["audioToneView", qsTr("audio tone")],
                    ["restripeFileTCView", qsTr("restripe\nfile TC")],
                    ["projectManagerView", qsTr("project\nmanager")]
                ]

                PageButton {
                    objectName: modelData[0] + "Button"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: modelData[1]
                    enabled: modelData[0] !== "charoutSetupView" || page.channel !== null
                    onClicked: page.openSetupPage(modelData[0])
                }
            }
        }
    }

    Preferences.CopySettingsMenu {
        id: copyMenu
        channel: page.channel
    }

    // Every group of another input channel's settings but the LUT burn-in comes to this channel.
    Preferences.ChoiceMenu {
        id: copyFromMenu
        objectName: "copyFromChannelMenu"
        title: qsTr("copy settings from")
        choices: {
            const list = []
            for (let i = 0; i < ui.inputCount; ++i)
                if (!page.channel || i !== page.channel.number)
                    list.push({name: "copyFromChannel" + i + "Button", text: qsTr("channel %1").arg(i + 1), channel: i})
            return list
        }
        onChosen: ui.copyChannelSettings(ui.channel(choices[index].channel), page.channel)
    }

    // The hardware mode decides the channels at the next start: the program restarts on it, with
    // every channel on the default project.
    UIModeModel {
        id: modes
    }
    Preferences.ChoiceMenu {
        id: modeMenu
        objectName: "hardwareModeMenu"
        title: qsTr("hardware mode")
        choices: {
            const list = []
            // The roles "name" (257) and "current" (281) of each row.
            for (let i = 0; i < modes.rowCount(); ++i) {
                const row = modes.index(i, 0)
                list.push({name: "hardwareMode" + i + "Button", text: modes.data(row, 257), checked: modes.data(row, 281)})
            }
            return list
        }
        onChosen: {
            const row = index
            purgeQuestion.ask(qsTr("WARNING!!! The program will be restarted, do you wish to continue?"), function () {
                ui.assignDefaultProject()
                modes.handleClickByIndex(row)
                ui.restart()
            })
        }
    }

    ConfirmDialog {
        id: purgeQuestion
        objectName: "purgeQuestion"
    }

    Binding {
        target: tabPage.item
        property: "tab"
        value: page.currentTab
        when: tabPage.status === Loader.Ready
        restoreMode: Binding.RestoreNone
    }


    Connections {
        target: page.tabs
        function onRowsInserted() { ++page.tabsRevision }
        function onRowsRemoved() { ++page.tabsRevision }
    }
}
