import QtQuick 2.15
import QtQuick.Layouts 1.15
import "."

// A titled set of buttons to choose one value of a setting from, a button per row of `model`,
// the current one checked; a tap hands the row on as `chosen`. The model may be:
// - a settings list model (roles "name" and "current"): a tap makes the row current through the
//   model itself (handleClickByIndex) and its "current" role says which row is checked;
// - a model whose rows carry a value in `valueRole` ("value" for a ListModel of name/value
//   elements): the row whose value is `currentValue` is checked;
// - a plain list of values: the row whose value is `currentValue`, or else the row
//   `currentIndex`, is checked; a value's caption comes from a proxy of its type made per button
//   (`proxy`, with the value written to `valueProperty`, plus `proxyProperties`), or is the value.
// The checked button follows the setting, not the tap, so a value the setting refuses stays
// unchecked. The rows are named after the list: "<objectName>_<row>", or, with `nameRole`,
// "<objectName>_" followed by the row's name in that role.
// The buttons stand in one scrolling column `rowWidth` wide, `rows` of them in sight, or, with
// `inLine`, side by side, wrapped at `wrapWidth` when it is set or at the width given to the
// choice by its layout.
ColumnLayout {
    id: choice

    property string title: ""
    property var model: null
    property int currentIndex: -1
    // The role that names a row, where the model's is not "name".
    property string textRole: "name"
    // The role of a row's value, where the model's rows carry one.
    property string valueRole: ""
    property var currentValue: undefined
    property string nameRole: ""
    property Component proxy: null
    property string valueProperty: ""
    property var proxyProperties: ({})

    property bool inLine: false
    property int rows: 6
    property int rowWidth: Theme.buttonWidth * 2
    // The least width of a button in line; a button is wide enough for its caption.
    property int buttonWidth: Theme.choiceWidth
    property int wrapWidth: 0
    property int rowHeight: Theme.rowHeight

    signal chosen(int index, var value)

    spacing: 4

    SettingLabel {
        visible: choice.title !== ""
        text: choice.title
    }

    Flickable {
        id: view

        // The width of all buttons on one line.
        readonly property real lineWidth: {
            let width = 0
            for (let i = 0; i < buttons.count; ++i) {
                const button = buttons.itemAt(i)
                if (button)
                    width += button.width + flow.spacing
            }
            return Math.max(0, width - flow.spacing)
        }

        Layout.fillWidth: choice.inLine
        Layout.preferredWidth: !choice.inLine ? choice.rowWidth
                                              : choice.wrapWidth > 0 ? Math.min(choice.wrapWidth, lineWidth) : lineWidth
        Layout.preferredHeight: choice.inLine ? flow.height
                                              : Math.max(1, Math.min(buttons.count, choice.rows)) * choice.rowHeight
        contentHeight: flow.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Flow {
            id: flow
            width: view.width
            spacing: choice.inLine ? 4 : 0

            Repeater {
                id: buttons
                model: choice.model

                PageButton {
                    id: button

                    readonly property var row: model
                    readonly property var value: choice.valueRole !== "" ? row[choice.valueRole] : row.modelData
                    readonly property QtObject caption: {
                        if (!choice.proxy)
                            return null
                        const properties = Object.assign({}, choice.proxyProperties)
                        properties[choice.valueProperty] = button.value
                        return choice.proxy.createObject(button, properties)
                    }

                    function isCurrent() {
                        if (choice.currentValue !== undefined && button.value !== undefined)
                            return button.value == choice.currentValue
                        return row.current !== undefined ? row.current : index === choice.currentIndex
                    }

                    objectName: choice.objectName + "_" + (choice.nameRole !== "" ? row[choice.nameRole] : index)
                    width: choice.inLine ? Math.max(choice.buttonWidth, implicitContentWidth + leftPadding + rightPadding)
                                         : choice.rowWidth
                    height: choice.rowHeight
                    checked: isCurrent()
                    // A caption may break its line (a name above its code): one line here. A
                    // button takes "&" for the mark of a shortcut key; the captions mean the sign.
                    text: String(caption ? caption.title
                                         : row[choice.textRole] !== undefined ? row[choice.textRole] : button.value)
                          .replace(/\n/g, " ").replace(/&/g, "&&")
                    onClicked: {
                        if (choice.model && choice.model.handleClickByIndex)
                            choice.model.handleClickByIndex(index)
                        choice.chosen(index, button.value)
                    }
                }
            }
        }
    }
}
