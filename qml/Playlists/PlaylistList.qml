import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// The playlists of the current folder as a list or as a grid of cells, as the operator chose.
Rectangle {
    id: playlists

    // The playlist model (the playlists view's sorted playlists).
    property QtObject model: null
    property bool listView: false

    color: Theme.listBackground

    Component {
        id: grid
        GridView {
            id: cells
            objectName: "playlistGrid"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            cellWidth: Theme.takeCellWidth + 8
            cellHeight: Theme.touchRowHeight + 16
            model: playlists.model
            ScrollBar.vertical: ScrollBar {}
            delegate: PlaylistRow {
                width: cells.cellWidth - 8
                onClicked: playlists.model.handleClickByIndex(index)
            }
        }
    }

    Component {
        id: list
        ListView {
            id: rows
            objectName: "playlistRows"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: playlists.model
            ScrollBar.vertical: ScrollBar {}
            delegate: PlaylistRow {
                width: rows.width
                onClicked: playlists.model.handleClickByIndex(index)
            }
        }
    }

    Loader {
        id: shown
        anchors.fill: parent
        anchors.margins: 4
        sourceComponent: playlists.listView ? list : grid
    }

    Label {
        objectName: "noPlaylists"
        anchors.centerIn: parent
        visible: !shown.item || shown.item.count === 0
        text: qsTr("no playlists in this folder")
        color: Theme.secondaryText
        font.pointSize: Theme.pointSize
    }
}
