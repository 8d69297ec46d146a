import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "TakeFacts.js" as TakeFacts

// A take in the list: a small thumbnail, then its name, start timecode, duration, format, sound
// channels and the time its file was last changed on one line. A tap adds it to the selection or
// takes it out.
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
        }
        Label {
            Layout.fillWidth: true
            text: model.name
            color: Theme.text
            font.pointSize: Theme.pointSize
            elide: Text.ElideMiddle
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
            Layout.preferredWidth: 200
            text: TakeFacts.format(model)
            color: Theme.secondaryText
            font.pointSize: Theme.listPointSize
            elide: Text.ElideRight
        }
        Label {
            Layout.preferredWidth: 100
            text: model.audioChannels
            color: Theme.secondaryText
            font.pointSize: Theme.listPointSize
        }
        Label {
            Layout.preferredWidth: 160
            text: model.dateModifiedString
            color: Theme.secondaryText
            font.pointSize: Theme.listPointSize
        }
    }
}
