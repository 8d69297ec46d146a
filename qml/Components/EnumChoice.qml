import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "."

// A setting chosen from the plain list of values (enumerations, numbers) its face offers: a
// title over a button per value, the current value's button checked. A value's caption comes
// from a proxy of its type made per button (`proxy` with the value written to `valueProperty`,
// plus `proxyProperties`), or is the value itself. The buttons are named "<name>_<row>"; a tap
// emits `chosen`, and the page writes it.
ColumnLayout {
    id: choice

    property string title: ""
    property string name: ""
    property var model: []
    property var current
    property Component proxy: null
    property string valueProperty: ""
    property var proxyProperties: ({})
    // The least width of a button.
    property int buttonWidth: Theme.buttonWidth

    signal chosen(var value)

    spacing: 4

    Label {
        visible: choice.title !== ""
        text: choice.title
        color: Theme.text
        font.pointSize: Theme.pointSize
    }

    Flow {
        Layout.fillWidth: true
        spacing: 4

        Repeater {
            model: choice.model

            PageButton {
                id: button

                readonly property var value: modelData
                readonly property QtObject caption: {
                    if (!choice.proxy)
                        return null
                    const properties = Object.assign({}, choice.proxyProperties)
                    properties[choice.valueProperty] = button.value
                    return choice.proxy.createObject(button, properties)
                }

                objectName: choice.name + "_" + index
                // Long captions widen their button rather than being cut.
                width: Math.max(choice.buttonWidth, implicitContentWidth + leftPadding + rightPadding)
                height: Theme.buttonHeight
                text: caption ? caption.title : String(value)
                checkable: true
                checked: value == choice.current
                onClicked: {
                    choice.chosen(value)
                    checked = Qt.binding(function () { return button.value == choice.current })
                }
            }
        }
    }
}
