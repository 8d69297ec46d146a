import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// The takes of the current folder as a grid of thumbnails or as a list, as the operator chose;
// a tap on a take adds it to the selection or takes it out.
Rectangle {
    id: takes

    // The take model (the clips view's sorted takes).
    property QtObject model: null
    property bool listView: false

    color: Theme.listBackground

    Component {
        id: grid
        GridView {
            objectName: "takeGrid"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            cellWidth: Theme.takeCellWidth + 8
            cellHeight: Theme.takeCellHeight + 8
            model: takes.model
            ScrollBar.vertical: ScrollBar {}
            delegate: TakeCell {
                onClicked: takes.model.handleClickByIndex(index)
            }
        }
    }

    Component {
        id: list
        ListView {
            id: rows
            objectName: "takeRows"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: takes.model
            ScrollBar.vertical: ScrollBar {}
            delegate: TakeRow {
                width: rows.width
                onClicked: takes.model.handleClickByIndex(index)
            }
        }
    }

    Loader {
        id: shown
        anchors.fill: parent
        anchors.margins: 4
        sourceComponent: takes.listView ? list : grid
    }

    Label {
        objectName: "noTakes"
        anchors.centerIn: parent
        visible: !shown.item || shown.item.count === 0
        text: qsTr("no takes in this folder")
        color: Theme.secondaryText
        font.pointSize: Theme.pointSize
    }
}
