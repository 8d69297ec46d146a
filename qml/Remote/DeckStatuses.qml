import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// The status lamps of a remote deck: one per row of the deck status model, lit while the deck
// reports its bit, and a last "Error" lamp that stays dark.
Flow {
    id: lamps

    property QtObject model: null

    spacing: 6

    component Lamp: Rectangle {
        property alias title: caption.text
        property bool lit: false

        width: 86
        height: 28
        radius: 4
        color: lit ? Theme.accent : Theme.buttonFace
        border.color: Theme.stripBorder
        Label {
            id: caption
            anchors.centerIn: parent
            color: parent.lit ? Theme.buttonText : Theme.disabledText
            font.pixelSize: Theme.smallPixelSize
        }
    }

    Repeater {
        model: lamps.model
        Lamp {
            objectName: "lamp" + model.name.replace(/ /g, "")
            title: model.name
            lit: model.statusOn
        }
    }
    Lamp {
        objectName: "lampError"
        title: qsTr("Error")
    }
}
