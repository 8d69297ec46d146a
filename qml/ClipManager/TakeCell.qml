import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"
import "TakeFacts.js" as TakeFacts

// A take in the grid: its thumbnail over its name, start timecode, duration and format (codec,
// resolution and rate). A tap adds it to the selection or takes it out.
ItemDelegate {
    id: cell
    objectName: "takeItem"

    readonly property string takeName: model.name
    readonly property string startText: model.start
    readonly property string durationText: model.duration

    width: Theme.takeCellWidth
    height: Theme.takeCellHeight
    padding: 8
    background: Rectangle {
        color: model.selected ? Theme.selectedBackground : Theme.stripBackground
        border.color: model.selected ? Theme.accent : Theme.stripBorder
    }

    contentItem: Column {
        spacing: 2

        TakeThumbnail {
            width: Theme.thumbnailWidth
            height: Theme.thumbnailHeight
            takeId: model.thumbnail
            hasThumbnail: model.hasThumbnail
            interrupted: model.recover
        }
        Label {
            width: parent.width
            text: model.name
            color: Theme.text
            font.pointSize: Theme.pointSize
            elide: Text.ElideMiddle
        }
        Repeater {
            model: [qsTr("in  ") + cell.startText, qsTr("dur ") + cell.durationText]
            Label {
                text: modelData
                color: Theme.text
                font.family: Theme.monospace
                font.pointSize: Theme.listPointSize
            }
        }
        Label {
            width: parent.width
            text: TakeFacts.format(model)
            color: Theme.secondaryText
            font.pointSize: Theme.listPointSize
            elide: Text.ElideRight
        }
    }
}
