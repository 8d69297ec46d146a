import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// A playlist in the list or the grid: its name over its raster, rate and drop frame, then its
// duration. A tap adds it to the selection or takes it out.
ItemDelegate {
    objectName: "playlistItem"

    readonly property string playlistName: model.name
    readonly property string durationText: model.duration
    readonly property bool isSelected: model.selected

    height: Theme.touchRowHeight + 8
    background: Rectangle {
        color: model.selected ? Theme.selectedBackground : Theme.none
        border.color: Theme.stripBorder
        border.width: 1
    }

    contentItem: RowLayout {
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: model.name
                color: Theme.text
                font.pointSize: Theme.pointSize
                elide: Text.ElideMiddle
            }
            Label {
                Layout.fillWidth: true
                text: model.resolution + " " + model.fps + "  " + model.drop + "  " + model.audio
                color: Theme.secondaryText
                font.pointSize: Theme.listPointSize
                elide: Text.ElideRight
            }
        }
        Label {
            text: model.duration
            color: Theme.text
            font.family: Theme.monospace
            font.pointSize: Theme.pointSize
        }
    }
}
