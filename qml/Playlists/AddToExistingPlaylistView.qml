import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "../ClipManager"

// The playlist the clip manager's selected takes go to, one of the current channel's
// playlists: the drives and folders on the left, the current folder's playlists beside them,
// one of which a tap selects. "add" hands it to the clip manager, which appends the takes to
// its file, and goes back to the page that asked.
Item {
    id: page
    objectName: "AddToExistingPlaylistView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property QtObject manager: channel ? channel.playlistManager : null
    readonly property QtObject view: manager ? manager.playlistsView : null
    readonly property QtObject playlistModel: view ? view.playlistModel : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("add to existing playlist")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            ClipNavigator {
                objectName: "addToPlaylistNavigator"
                Layout.fillWidth: false
                Layout.preferredWidth: Theme.navigatorWidth
                Layout.fillHeight: true
                view: page.view
            }

            PlaylistList {
                objectName: "addToPlaylistList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: page.playlistModel
                listView: page.view ? page.view.isListView : false
            }

            PageButton {
                objectName: "addToPlaylistButton"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("add")
                enabled: page.playlistModel !== null && page.playlistModel.numSelected === 1
                onClicked: {
                    page.manager.addTakesToPlaylist()
                    ui.switchBack()
                }
            }
        }
    }
}
