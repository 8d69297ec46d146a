import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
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
    property int currentIndex: 0
    readonly property QtObject currentTab: tabs ? tabs.tab(currentIndex) : null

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
            pages: ["Conv.qml"]
            onTabChosen: page.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl("Preferences/" + page.currentTab.source) : ""
        }

        Flow {
            id: setupPages
            objectName: "setupPages"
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
        }
    }

    Preferences.CopySettingsMenu {
        id: copyMenu
        channel: page.channel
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
    }
}
