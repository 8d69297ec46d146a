import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A timecode typed by touch: each digit enters at the frames' end and pushes the others left,
// as on a deck's keypad, so "1", "0", "0", "0" reads 00:00:10:00. `text` is always a full
// "hh:mm:ss:ff"; `show` puts a timecode up to be typed over. The display is "keypadDisplay",
// the keys "keypad0".."keypad9", "keypadBack" and "keypadClear".
ColumnLayout {
    id: keypad

    property string digits: "00000000"
    readonly property string text: digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2)
                                   + ":" + digits.substr(6, 2)

    function show(timecode) {
        const typed = String(timecode).replace(/[^0-9]/g, "")
        digits = ("00000000" + typed).slice(-8)
    }
    function enter(digit) {
        digits = digits.substr(1) + digit
    }

    spacing: 4

    Label {
        objectName: "keypadDisplay"
        Layout.alignment: Qt.AlignHCenter
        text: keypad.text
        color: Theme.text
        font.family: Theme.monospace
        font.pixelSize: Theme.largePixelSize
    }

    GridLayout {
        columns: 3
        rowSpacing: 4
        columnSpacing: 4

        Repeater {
            model: ["7", "8", "9", "4", "5", "6", "1", "2", "3"]

            PageButton {
                objectName: "keypad" + modelData
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: modelData
                onClicked: keypad.enter(modelData)
            }
        }
        PageButton {
            objectName: "keypadClear"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("clear")
            onClicked: keypad.digits = "00000000"
        }
        PageButton {
            objectName: "keypad0"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: "0"
            onClicked: keypad.enter("0")
        }
        PageButton {
            objectName: "keypadBack"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: "\u2190"
            onClicked: keypad.digits = "0" + keypad.digits.substr(0, 7)
        }
    }
}
