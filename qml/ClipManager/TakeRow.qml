import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "TakeFacts.js" as TakeFacts

// A take in the list: a small thumbnail, its name over its format and sound channels, then its
// start timecode, duration and the time its file was last changed. A tap adds it to the
// selection or takes it out.
ItemDelegate {
    objectName: "takeItem"

    readonly property string takeName: model.name
    readonly property string startText: model.start
    readonly property string durationText: model.duration

    height: Theme.touchRowHeight + 8
    background: Rectangle {
        color: model.selected ? Theme.selectedBackground : Theme.none
    }

    contentItem: RowLayout {
        spacing: 12

        TakeThumbnail {
            Layout.preferredWidth: Theme.thumbnailWidth / 2
            Layout.preferredHeight: Theme.thumbnailHeight / 2
            takeId: model.thumbnail
            hasThumbnail: model.hasThumbnail
            interrupted: model.recover
        }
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
                text: TakeFacts.format(model) + "  " + model.audioChannels
                color: Theme.secondaryText
                font.pointSize: Theme.listPointSize
                elide: Text.ElideRight
            }
        }
        Repeater {
            model: [startText, durationText]
            Label {
                text: modelData
                color: Theme.text
                font.family: Theme.monospace
                font.pointSize: Theme.pointSize
            }
        }
        Label {
            // A take whose file is missing has no time, and leaves the room to its name.
            visible: text !== ""
            Layout.preferredWidth: 130
            text: model.dateModifiedString
            color: Theme.secondaryText
            font.pointSize: Theme.listPointSize
            elide: Text.ElideRight
        }
    }
}
