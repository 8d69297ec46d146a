import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// One guide of the preview as its tab edits it: its switch, its presets and the "user" preset
// (a preset shows as chosen while the guide's value equals it exactly), the steppers of the
// user's own value the tab puts in, the opacity and the colour. The controls are named after
// `name`: "<name>Enabled", "<name>Preset<i>", "<name>UserPreset", "<name>Opacity",
// "<name>ColorButton".
ColumnLayout {
    id: editor

    property QtObject part: null
    property string name: ""
    property string title: ""
    // Each {text, value}.
    property var presets: []
    property bool hasOpacity: true
    // The user's own value's steppers.
    default property alias userControls: userRow.data

    function same(a, b) {
        return typeof a === "number" ? a === b : a.width === b.width && a.height === b.height
    }

    spacing: 8

    SettingSwitch {
        objectName: editor.name + "Enabled"
        text: editor.title
        enabled: editor.part !== null
        on: editor.part !== null && editor.part.enabled
        onSwitched: editor.part.enabled = wanted
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: editor.presets

            PageButton {
                objectName: editor.name + "Preset" + index
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                text: modelData.text
                enabled: editor.part !== null
                highlighted: editor.part !== null && editor.same(editor.part.value, modelData.value)
                onClicked: editor.part.value = modelData.value
            }
        }
        PageButton {
            objectName: editor.name + "UserPreset"
            width: Theme.buttonWidth
            height: Theme.buttonHeight
            text: qsTr("user")
            enabled: editor.part !== null
            highlighted: editor.part !== null && editor.same(editor.part.value, editor.part.userValue)
            onClicked: editor.part.value = editor.part.userValue
        }
    }

    RowLayout {
        id: userRow
        spacing: 16
    }

    StepperRow {
        objectName: editor.name + "Opacity"
        visible: editor.hasOpacity
        label: qsTr("opacity")
        valueText: editor.part ? editor.part.opacity + "%" : ""
        downEnabled: editor.part !== null && editor.part.opacity > 0
        upEnabled: editor.part !== null && editor.part.opacity < 100
        onDown: editor.part.opacity -= 1
        onUp: editor.part.opacity += 1
    }

    RowLayout {
        spacing: 8

        PageButton {
            objectName: editor.name + "ColorButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("colour")
            enabled: editor.part !== null
            onClicked: {
                const chosen = ui.chooseColor()
                if (chosen.valid)
                    editor.part.basicColor = chosen
            }
        }
        Rectangle {
            objectName: editor.name + "ColorSample"
            width: Theme.buttonHeight
            height: Theme.buttonHeight
            color: editor.part ? editor.part.basicColor : Theme.none
            border.color: Theme.stripBorder
        }
    }
}
