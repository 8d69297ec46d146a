import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "Components"

// The clip manager page: a tab of the channel's clips and one of its playlists. The controller
// keeps which tab is shown; a playlist made or grown from the selected takes shows the
// playlists.
Item {
    id: page
    objectName: "ClipManagerView"

    property TabController controller: null
    property ChannelUIManager channel: null
    readonly property QtObject currentTab: ui.clipManagerTabs.tab(controller ? controller.currentIndex : 0)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            id: header
            Layout.fillWidth: true
            tabs: ui.clipManagerTabs
            currentIndex: page.controller ? page.controller.currentIndex : 0
            // The folder of each tab's page.
            readonly property var folders: ({"ClipManager.qml": "ClipManager/", "PlaylistManager.qml": "Playlists/"})
            pages: Object.keys(folders)
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl(header.folders[page.currentTab.source] + page.currentTab.source) : ""
        }

        // Asks before every channel deletes the takes it recorded last.
        PageButton {
            objectName: "deleteLastTakesButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("delete last\ntakes")
            onClicked: ui.deleteLastTakes()
        }
    }

    Connections {
        target: page.channel ? page.channel.clipManager : null
        function onPlaylistTabRequested() { if (page.controller) page.controller.currentIndex = 1 }
    }

    Binding {
        target: tabPage.item
        property: "channel"
        value: page.channel
        when: tabPage.status === Loader.Ready
        // The page it was given to goes with the next tab's.
        restoreMode: Binding.RestoreNone
    }
}
