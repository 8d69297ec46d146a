import QtQuick 2.15
import QtQml 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The preview guides of the current channel, a tab per guide; the controller keeps the tab.
// The edits go to the channel's guides as they are made: "back" keeps them, leaving without
// saving puts back what the page opened with. The guides can be saved to, and loaded from, a
// file of their own.
Item {
    id: page
    objectName: "OverlaysSetupView"

    property TabController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property OverlaySettings overlay: channel && channel.channelSettings ? channel.channelSettings.overlay : null
    readonly property int currentIndex: controller ? controller.currentIndex : 0
    readonly property QtObject currentTab: ui.overlaySetupTabs.tab(currentIndex)

    OverlaySettings {
        id: opened
    }

    Component.onCompleted: opened.copyFrom(page.overlay)

    Connections {
        target: ui
        function onCancel() {
            if (page.overlay)
                page.overlay.copyFrom(opened)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            id: header
            Layout.fillWidth: true
            tabs: ui.overlaySetupTabs
            currentIndex: page.currentIndex
            pages: ["Preferences/AspectOverlaysTab.qml", "Preferences/SafeOverlaysTab.qml",
                    "Preferences/GridOverlaysTab.qml"]
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl("../" + page.currentTab.source) : ""
        }

        RowLayout {
            spacing: 8

            PageButton {
                objectName: "overlaySaveButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("save to file")
                enabled: page.overlay !== null
                onClicked: ui.switchToSaveOverlaySettingsView(page.overlay)
            }
            PageButton {
                objectName: "overlayLoadButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("load from file")
                enabled: page.overlay !== null
                onClicked: ui.switchToLoadOveralySettingsView(page.overlay)
            }
        }
    }

    Binding {
        target: tabPage.item
        property: "tab"
        value: page.currentTab
        when: tabPage.status === Loader.Ready
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: tabPage.item
        property: "channel"
        value: page.channel
        when: tabPage.status === Loader.Ready
        restoreMode: Binding.RestoreNone
    }
}
