import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The clip manager page: a tab of the channel's clips and one of its playlists, which is not
// there yet and so cannot be chosen. The controller keeps which tab is shown.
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
            pages: ["ClipManager.qml"]
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl("ClipManager/" + page.currentTab.source) : ""
        }
    }

    Binding {
        target: tabPage.item
        property: "channel"
        value: page.channel
        when: tabPage.status === Loader.Ready
    }
}
