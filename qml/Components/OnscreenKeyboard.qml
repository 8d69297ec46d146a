import QtQuick 2.15
import QtQuick.Window 2.15
import "."

// Keys on the screen for the text field that has the focus, while the operator wants them ("use
// onscreen keyboard" of the preferences). A tap types into the field as the key of a real
// keyboard would: the key goes to the focused window through `keyboard`, so the field's own
// editing, checks and handlers see it, and an editable spin box steps on the arrow keys. The
// keys never take the focus. The keyboard lies along the window's bottom, or along its top when
// the field lies in the lower half, so that it never hides the field; "hide" gives the keys back
// to `keysOwner`. Each key is "onscreenKey_" followed by its character (letters in lower case),
// or "onscreenKey" followed by its name.
Rectangle {
    id: board

    property Item keysOwner: null

    readonly property Item field: takesText(Window.activeFocusItem) ? Window.activeFocusItem : null
    property bool shifted: false
    property bool atTop: false

    readonly property int margin: 6
    readonly property int spacing: 4
    readonly property int keyHeight: 38
    readonly property int rowUnits: 12
    readonly property int unit: Math.min(84, Math.floor((parent.width - 2 * margin) / rowUnits))

    // The rows of keys: a character types itself; a named key does what its name says. Each key
    // takes `units` of a row's twelve.
    readonly property var rows: [
        chars("1234567890").concat([named("Backspace", "\u232b", 2, Qt.Key_Backspace)]),
        chars("qwertyuiop").concat([named("Clear", qsTr("clear"), 2)]),
        chars("asdfghjkl:").concat([named("Return", "\u21b5", 2, Qt.Key_Return)]),
        [named("Shift", "\u21e7", 2)].concat(chars("zxcvbnm,.-")),
        chars("_/\\%").concat([{ name: "Space", caption: "", text: " ", units: 3 },
                               named("Left", "\u25c0", 1, Qt.Key_Left), named("Right", "\u25b6", 1, Qt.Key_Right),
                               named("Up", "\u25b2", 1, Qt.Key_Up), named("Down", "\u25bc", 1, Qt.Key_Down),
                               named("Hide", qsTr("hide"), 1)])
    ]
    // Every key with its place: row and first unit.
    readonly property var keys: {
        const placed = []
        rows.forEach(function (row, rowIndex) {
            let at = 0
            row.forEach(function (key) {
                placed.push(Object.assign({ row: rowIndex, at: at }, key))
                at += key.units
            })
        })
        return placed
    }

    function chars(list) {
        return list.split("").map(function (c) { return { name: c, caption: c, text: c, units: 1 } })
    }
    function named(name, caption, units, key) {
        return { name: name, caption: caption, units: units, key: key }
    }
    // Whether the item edits a text; a spin box's field counts once it is editable.
    function takesText(item) {
        return item !== null && item.cursorPosition !== undefined && item.readOnly === false
    }
    function letterCase(text) {
        return shifted ? text.toUpperCase() : text
    }

    function tapped(key) {
        if (key.text !== undefined) {
            const text = letterCase(key.text)
            // Qt's key codes of the printable ASCII characters are their upper-case codes.
            keyboard.click(text.toUpperCase().charCodeAt(0), text)
            shifted = false
        } else if (key.key !== undefined) {
            keyboard.click(key.key)
        } else if (key.name === "Clear") {
            keyboard.click(Qt.Key_A, Qt.ControlModifier)
            // Named: the application's modifiers are still the Ctrl of the select-all's release.
            keyboard.click(Qt.Key_Backspace, Qt.NoModifier)
        } else if (key.name === "Shift") {
            shifted = !shifted
        } else if (key.name === "Hide" && keysOwner) {
            keysOwner.forceActiveFocus()
        }
    }

    onFieldChanged: {
        if (field)
            atTop = field.mapToItem(null, 0, field.height / 2).y > parent.height / 2
    }

    // ui.preferences comes after the interface has loaded and announces nothing: it is read
    // again each time the focus moves.
    visible: field !== null && ui.preferences !== null && ui.preferences.useOnscreenKeyboard
    width: rowUnits * unit + 2 * margin - spacing
    height: rows.length * (keyHeight + spacing) + 2 * margin - spacing
    anchors.horizontalCenter: parent.horizontalCenter
    y: atTop ? 0 : parent.height - height
    color: Theme.boxPanel
    border.color: Theme.accent
    border.width: 1

    // Taps between the keys stay on the keyboard.
    MouseArea {
        anchors.fill: parent
    }

    Repeater {
        model: board.keys

        PageButton {
            objectName: "onscreenKey" + (modelData.text !== undefined && modelData.name !== "Space" ? "_" : "") + modelData.name
            x: board.margin + modelData.at * board.unit
            y: board.margin + modelData.row * (board.keyHeight + board.spacing)
            width: modelData.units * board.unit - board.spacing
            height: board.keyHeight
            text: modelData.text !== undefined ? board.letterCase(modelData.caption) : modelData.caption
            checked: modelData.name === "Shift" && board.shifted
            autoRepeat: modelData.key !== undefined && modelData.key !== Qt.Key_Return
            font.pointSize: Theme.pointSize
            onClicked: board.tapped(modelData)
        }
    }
}
