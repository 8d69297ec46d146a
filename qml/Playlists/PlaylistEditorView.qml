import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "../Components"

// The edit-playlist page: a tab that assembles the playlist the editor holds, titled with its
// name, and one that previews it on the current channel. The controller keeps which tab is shown
// and loads or unloads the preview as the tab changes.
Item {
    id: page
    objectName: "PlaylistEditorView"

    property TabController controller: null
    // The program's one playlist editor.
    property QtObject editor: null
    property ChannelUIManager channel: null
    readonly property QtObject currentTab: ui.playlistTabs.tab(controller ? controller.currentIndex : 0)

    signal backClicked()
    // The file chooser is to pick the file the playlist is saved as, or its CSV export's.
    signal saveAsClicked()
    signal exportClicked()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            id: header
            Layout.fillWidth: true
            tabs: ui.playlistTabs
            currentIndex: page.controller ? page.controller.currentIndex : 0
            pages: ["AssemblePlaylist.qml", "PlaylistPreview.qml"]
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: page.backClicked()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl(page.currentTab.source) : ""
        }
    }

    // Each tab's page takes what it shows; the assemble tab's file choices are the page's.
    Binding {
        target: tabPage.item && tabPage.item.objectName === "AssemblePlaylist" ? tabPage.item : null
        property: "editor"
        value: page.editor
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: tabPage.item && tabPage.item.objectName === "PlaylistPreview" ? tabPage.item : null
        property: "channel"
        value: page.channel
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: tabPage.item
        ignoreUnknownSignals: true
        function onSaveAsClicked() { page.saveAsClicked() }
        function onExportClicked() { page.exportClicked() }
    }
}
