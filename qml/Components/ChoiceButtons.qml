import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// One setting offered as a row of buttons, under its name when it has a `title`: a button per
// row of `choices` (a model with the roles "name" and "value"), the one whose value is `current`
// checked. A tap hands its value to `chosen`; the checked button follows `current`, not the
// tap, so a value the setting refuses stays unchecked. The buttons are named after the row,
// "<objectName>_<index>".
ColumnLayout {
    id: choice

    property string title: ""
    property var choices: null
    property var current
    property int buttonWidth: Theme.choiceWidth
    property int wrapWidth: 0

    signal chosen(var value)

    spacing: 4

    Label {
        visible: choice.title !== ""
        text: choice.title
        color: Theme.text
        font.pointSize: Theme.pointSize
    }

    Flow {
        // One line of buttons, or lines of `wrapWidth` at most when it is set.
        readonly property real lineWidth: {
            let width = 0
            for (let i = 0; i < buttons.count; ++i) {
                const button = buttons.itemAt(i)
                if (button)
                    width += button.width + spacing
            }
            return Math.max(0, width - spacing)
        }
        Layout.preferredWidth: choice.wrapWidth > 0 ? Math.min(choice.wrapWidth, lineWidth) : lineWidth
        spacing: 4

        Repeater {
            id: buttons
            model: choice.choices

            PageButton {
                objectName: choice.objectName + "_" + index
                // At least `buttonWidth`, and wide enough for its name.
                width: Math.max(choice.buttonWidth, implicitWidth)
                height: Theme.rowHeight
                text: model.name
                checked: model.value === choice.current
                onClicked: choice.chosen(model.value)
            }
        }
    }
}
