import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// One setting's choice list under its title: a button per value the settings model offers
// (roles "name" and "current"), the current one checked, in a grid of `columns` that scrolls
// once it is taller than `maximumHeight`. A tap hands the row to the model, whose owner's
// setter decides; each button is named `rowPrefix` followed by its text as shown.
Column {
    id: list

    property string title: ""
    property QtObject choices: null
    property string rowPrefix: ""
    property int columns: 1
    property int buttonWidth: Theme.buttonWidth
    // A button grows for a text of more lines ("IPOD\n320x180\n350kbps").
    property int rowHeight: Theme.rowHeight
    property real maximumHeight: Number.POSITIVE_INFINITY

    spacing: 4

    Label {
        text: list.title
        color: Theme.text
        font.pointSize: Theme.headingPointSize
    }

    Flickable {
        width: grid.width
        height: Math.min(grid.height, list.maximumHeight)
        contentHeight: grid.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Grid {
            id: grid
            columns: list.columns
            spacing: 4

            Repeater {
                model: list.choices

                PageButton {
                    objectName: list.rowPrefix + model.name
                    width: list.buttonWidth
                    height: Math.max(list.rowHeight, implicitHeight)
                    text: model.name
                    // The checked state follows the model (PageButton).
                    checked: model.current
                    onClicked: list.choices.handleClickByIndex(index)
                }
            }
        }
    }
}
