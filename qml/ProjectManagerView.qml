import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQml 2.15
import Tessaray 1.0
import "Components"

// The project manager page: the tab of the projects and their assignment to the channel, the
// tab of the path and file-name templates, and the tabs of the project's lists and of the
// global lists. The controller keeps which tab is shown.
Item {
    id: page
    objectName: "ProjectManagerView"

    property TabController controller: null
    property ChannelUIManager channel: null
    readonly property TabManager tabs: ui.projectManagerTabs()
    readonly property QtObject currentTab: tabs.tab(controller ? controller.currentIndex : 0)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            id: header
            Layout.fillWidth: true
            tabs: page.tabs
            currentIndex: page.controller ? page.controller.currentIndex : 0
            pages: ["../ProjectAssignmentView.qml", "Projects.qml", "../SceneAssignmentView.qml", "../SubSceneAssignmentView.qml",
                "../UserListView.qml", "../GlobalWildcardsView.qml", "../GlobalKeywordsView.qml"]
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Loader {
            id: tabPage
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The tabs name their pages from a folder of their own.
            source: page.currentTab && header.pages.indexOf(page.currentTab.source) >= 0
                    ? Qt.resolvedUrl("ProjectManager/" + page.currentTab.source) : ""
            // Tabs that share a page (the user lists) tell it which tab it shows.
            onLoaded: if ("tab" in item) item.tab = Qt.binding(function () { return page.currentTab })
        }
    }

    Binding {
        target: tabPage.item
        property: "channel"
        value: page.channel
        when: tabPage.status === Loader.Ready
        restoreMode: Binding.RestoreBindingOrValue
    }
}
