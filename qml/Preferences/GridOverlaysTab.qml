import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The grid over the current channel's preview, or the crosshair at its centre.
Item {
    id: page
    objectName: "GridOverlaysTab"

    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property OverlaySettings overlay: channel && channel.channelSettings ? channel.channelSettings.overlay : null
    readonly property GridOverlayData grid: overlay ? overlay.grid : null

    // Columns and rows of the user's grid step by 1, and the grid is shown.
    function step(columns, rows) {
        grid.userValue = Qt.size(grid.userValue.width + columns, grid.userValue.height + rows)
        grid.value = grid.userValue
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        OverlayPartEditor {
            Layout.fillWidth: true
            part: page.grid
            name: "grid"
            title: qsTr("grid")
            presets: [{text: "2 x 2", value: Qt.size(2, 2)}, {text: "3 x 3", value: Qt.size(3, 3)},
                      {text: "4 x 4", value: Qt.size(4, 4)}, {text: "16 x 9", value: Qt.size(16, 9)},
                      {text: "10 x 10", value: Qt.size(10, 10)}, {text: qsTr("crosshair"), value: Qt.size(1, 1)}]

            StepperRow {
                objectName: "gridUserColumns"
                label: qsTr("user columns")
                valueText: page.grid ? page.grid.userValue.width : ""
                downEnabled: page.grid !== null && page.grid.userValue.width > 2
                upEnabled: page.grid !== null && page.grid.userValue.width < 16
                onDown: page.step(-1, 0)
                onUp: page.step(1, 0)
            }
            StepperRow {
                objectName: "gridUserRows"
                label: qsTr("user rows")
                valueText: page.grid ? page.grid.userValue.height : ""
                downEnabled: page.grid !== null && page.grid.userValue.height > 2
                upEnabled: page.grid !== null && page.grid.userValue.height < 10
                onDown: page.step(0, -1)
                onUp: page.step(0, 1)
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
