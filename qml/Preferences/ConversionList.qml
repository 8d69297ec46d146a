import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// One list of card modes of the conversion page: a button per row, two caption lines each, the
// current mode checked. A tap makes that row's mode current and announces it.
Column {
    id: list

    property string title: ""
    property QtObject conversions: null

    signal chosen()

    spacing: 4

    Label {
        text: list.title
        color: Theme.text
        font.pointSize: Theme.headingPointSize
    }

    Repeater {
        model: list.conversions

        PageButton {
            objectName: list.objectName + "Row" + index
            width: Theme.buttonWidth + 40
            height: Theme.touchRowHeight
            text: model.subname === "" ? model.name : model.name + "\n" + model.subname
            // The checked state follows the model (PageButton).
            checked: list.conversions !== null && list.conversions.currentElement === model.element
            onClicked: {
                list.conversions.currentElement = model.element
                list.chosen()
            }
        }
    }
}
