import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../ClipManager" as Clips

// The playlist editor's add-asset page: the channel's clips, and the buttons that hand the
// selected takes, every take of the folder or the folder's numbered stills as one sequence to
// the playlist editor. The editor comes back once the clip manager has sent them.
Item {
    id: page
    objectName: "AddAssetView"

    property TabController controller: null
    property ChannelUIManager channel: null
    readonly property QtObject clipManager: channel ? channel.clipManager : null

    // `send` is one of the clip manager's add actions; false leaves the operator here, with
    // the clip manager's message where it has one.
    function addAndReturn(send) {
        if (send())
            ui.switchBack()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            tabs: ui.assetTabs
            currentIndex: page.controller ? page.controller.currentIndex : 0
            // The one tab is this page.
            pages: ["AddAsset.qml"]
            onTabChosen: page.controller.currentIndex = index
            onBackClicked: ui.switchBack()
        }

        Clips.ClipsBrowser {
            id: browser
            Layout.fillWidth: true
            Layout.fillHeight: true
            clipManager: page.clipManager
            clipsView: page.clipManager ? page.clipManager.clipsView : null
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "addSelectedAssetsButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add selected")
                enabled: browser.selectedTakes > 0
                onClicked: page.addAndReturn(function () { return page.clipManager.addSelectedAssets() })
            }
            PageButton {
                objectName: "addAllAssetsButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add all")
                enabled: browser.inFolder
                onClicked: page.addAndReturn(function () { return page.clipManager.addAllAssetsInFolder() })
            }
            PageButton {
                objectName: "addStillSequenceButton"
                // As wide as its text needs.
                Layout.preferredWidth: Math.max(Theme.buttonWidth, implicitWidth)
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add still sequence")
                enabled: browser.inFolder
                onClicked: page.addAndReturn(function () { return page.clipManager.addStillSequence() })
            }
        }
    }
}
