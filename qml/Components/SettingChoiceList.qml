import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// One setting's choice list under its title: a button per value the settings model offers
// (roles "name" and "current"), the current one checked, in a grid of `columns`. A tap hands the
// row to the model, whose owner's setter decides; each button is named `rowPrefix` followed by
// its text as shown.
Column {
    id: list

    property string title: ""
    property QtObject choices: null
    property string rowPrefix: ""
    property int columns: 1
    property int buttonWidth: Theme.buttonWidth

    spacing: 4

    Label {
        text: list.title
        color: Theme.text
        font.pointSize: Theme.headingPointSize
    }

    Grid {
        columns: list.columns
        spacing: 4

        Repeater {
            model: list.choices

            PageButton {
                objectName: list.rowPrefix + model.name
                width: list.buttonWidth
                height: Theme.rowHeight
                text: model.name
                // Not checkable: the checked state follows the model, not the tap.
                checked: model.current
                onClicked: list.choices.handleClickByIndex(index)
            }
        }
    }
}
