import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Components"

// One drive choice of an encoder under its title: a button per drive the list offers (its
// volume label and free space), the chosen one checked, one that may not be chosen disabled.
// Each button is named `rowPrefix` followed by the drive's bay name ("local_disk_c"), as the
// drive manager lists the bays; a tap hands the row to the list, whose settings decide.
Column {
    id: list

    property string title: ""
    property QtObject drives: null
    property string rowPrefix: ""

    spacing: 4

    Label {
        text: list.title
        color: Theme.text
        font.pointSize: Theme.headingPointSize
    }

    Repeater {
        model: list.drives

        PageButton {
            objectName: list.rowPrefix + model.bay
            width: Theme.buttonWidth + 40
            height: Theme.touchRowHeight
            text: model.label === "" ? model.diskPath : model.diskPath + " " + model.label + "\n" + model.space
            enabled: !model.disabled
            checked: model.current
            onClicked: list.drives.handleClickByIndex(index)
        }
    }
}
