import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../ClipManager"

// The clip manager's playlists tab: the drives and folders on the left, the current folder's
// playlists beside them, and below them the buttons that act on the selected playlists. "play"
// sends the selection to the channel's playback and goes back to the channels, as the clips
// tab does with takes; "edit" opens the selected playlist in the playlist editor's page. The
// clips tab's selected takes become a new playlist in a file picked in the file chooser, or go
// to the end of the one selected playlist.
Item {
    id: page
    objectName: "PlaylistManager"

    property ChannelUIManager channel: null

    readonly property QtObject manager: channel ? channel.playlistManager : null
    readonly property QtObject clipManager: channel ? channel.clipManager : null
    readonly property QtObject view: manager ? manager.playlistsView : null
    readonly property QtObject playlistModel: view ? view.playlistModel : null
    readonly property int selectedPlaylists: playlistModel ? playlistModel.numSelected : 0
    readonly property bool busy: manager !== null && manager.processMode !== 0

    Component.onCompleted: if (manager) manager.updateView()

    Connections {
        target: page.clipManager
        function onPlaylistTabRequested() { if (page.manager) page.manager.updateView() }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ClipNavigator {
            objectName: "playlistNavigator"
            Layout.fillWidth: false
            Layout.preferredWidth: Theme.navigatorWidth
            Layout.fillHeight: true
            view: page.view
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            SortChoice {
                objectName: "playlistSort"
                Layout.fillWidth: true
                model: page.playlistModel
                keys: ["name", "created", "duration", "resolution", "fps", "ppsf", "drop"]
            }

            PlaylistList {
                objectName: "playlistList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.playlistModel
                listView: page.view ? page.view.isListView : false
            }

            ProgressBar {
                objectName: "playlistProgress"
                Layout.fillWidth: true
                visible: page.busy
                value: page.manager ? page.manager.processProgress : 0
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 5
                rowSpacing: 8
                columnSpacing: 8

                PageButton {
                    objectName: "playPlaylistsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    visible: page.channel !== null && page.channel.playback !== null
                    text: qsTr("play")
                    enabled: page.selectedPlaylists > 0
                    onClicked: {
                        // This page goes with the switch back.
                        const playing = page.channel
                        if (!page.manager.sendModelSelection())
                            return
                        ui.switchBack()
                        playing.switchToPlaybackView()
                    }
                }
                PageButton {
                    objectName: "editPlaylistButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("edit")
                    enabled: page.selectedPlaylists === 1
                    onClicked: page.manager.editPlaylist()
                }
                PageButton {
                    objectName: "renamePlaylistButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("rename")
                    enabled: page.selectedPlaylists === 1
                    onClicked: names.ask(qsTr("new name of the playlist"), page.playlistModel.currentText(),
                                         function (name) { page.manager.renamePlaylist(name) })
                }
                PageButton {
                    objectName: "deletePlaylistsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("delete")
                    enabled: page.selectedPlaylists > 0 && !page.busy
                    onClicked: asker.showConfirmMessage(qsTr("Are you sure you want to delete selected playlists?"))
                }
                PageButton {
                    objectName: "scanPlaylistsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: page.manager && page.manager.processMode === 1 ? qsTr("cancel scan") : qsTr("scan")
                    enabled: page.manager !== null && (!page.busy || page.manager.processMode === 1)
                    onClicked: page.manager.processMode === 1 ? page.manager.cancelProcess()
                                                               : page.manager.scanForPlaylists()
                }
                PageButton {
                    objectName: "newPlaylistButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("new from\nselected takes")
                    enabled: page.clipManager !== null
                    onClicked: {
                        if (page.clipManager.prepareToAddSelectedToPlaylist())
                            ui.switchToAddNewPlaylistView(page.clipManager)
                    }
                }
                PageButton {
                    objectName: "addTakesButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("add selected\ntakes")
                    enabled: page.clipManager !== null && page.selectedPlaylists === 1
                    onClicked: {
                        if (page.clipManager.prepareToAddSelectedToPlaylist())
                            page.manager.addTakesToPlaylist()
                    }
                }
                PageButton {
                    objectName: "playlistListViewButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: page.view && page.view.isListView ? qsTr("grid") : qsTr("list")
                    enabled: page.view !== null
                    onClicked: page.view.isListView = !page.view.isListView
                }
                PageButton {
                    objectName: "selectAllPlaylistsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("select all")
                    enabled: page.view !== null
                    onClicked: page.view.selectAll()
                }
                PageButton {
                    objectName: "selectNoPlaylistsButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("select none")
                    enabled: page.selectedPlaylists > 0
                    onClicked: page.view.selectNone()
                }
            }
        }
    }

    QmlPopupNotifier {
        id: asker
        popupNotifier: page.channel ? page.channel.popupNotifier : null
        onAccepted: page.manager.deletePlaylists()
    }

    EnterTextDialog {
        id: names
        objectName: "playlistNameDialog"
    }
}
