import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// One element an encoder burns in: its switch, its place and safe area, then what the kind
// shows: a text element its size, colours, opacity and (the user text) its text; an image
// element its file, whose chooser the owner opens on chooseFileClicked().
ColumnLayout {
    id: editor

    property QtObject element: null
    // The element again as its kind; null when it is of the other kind.
    property TextBurnSettings textElement: null
    property ImageBurnSettings imageElement: null
    property bool editsText: false

    signal chooseFileClicked()

    spacing: 8

    SettingSwitch {
        objectName: "burnElementEnabled"
        text: editor.element ? editor.element.name : ""
        enabled: editor.element !== null
        on: editor.element !== null && editor.element.enabled
        onSwitched: editor.element.enabled = wanted
    }

    BurnPositionGrid {
        element: editor.element
    }

    StepperRow {
        objectName: "burnSafe"
        label: qsTr("safe area")
        valueText: editor.element ? editor.element.safe + "%" : ""
        downEnabled: editor.element !== null && editor.element.safe > 80
        upEnabled: editor.element !== null && editor.element.safe < 99
        onDown: editor.element.safe -= 1
        onUp: editor.element.safe += 1
    }

    StepperRow {
        objectName: "burnSize"
        visible: editor.textElement !== null
        label: qsTr("size")
        valueText: editor.textElement ? editor.textElement.size : ""
        downEnabled: editor.textElement !== null && editor.textElement.size > 12
        upEnabled: editor.textElement !== null && editor.textElement.size < 72
        onDown: editor.textElement.size -= 1
        onUp: editor.textElement.size += 1
    }

    StepperRow {
        objectName: "burnOpacity"
        visible: editor.textElement !== null
        label: qsTr("block opacity")
        valueText: editor.textElement ? editor.textElement.opacity + "%" : ""
        downEnabled: editor.textElement !== null && editor.textElement.opacity > 0
        upEnabled: editor.textElement !== null && editor.textElement.opacity < 100
        onDown: editor.textElement.opacity -= 1
        onUp: editor.textElement.opacity += 1
    }

    RowLayout {
        visible: editor.textElement !== null
        spacing: 8

        PageButton {
            objectName: "burnTextColorButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("text colour")
            onClicked: editor.textElement.chooseTextColor()
        }
        Rectangle {
            width: Theme.buttonHeight
            height: Theme.buttonHeight
            color: editor.textElement ? editor.textElement.textColor : Theme.none
            border.color: Theme.stripBorder
        }
        PageButton {
            objectName: "burnBlockColorButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("block colour")
            onClicked: editor.textElement.chooseBackgrountColor()
        }
        Rectangle {
            width: Theme.buttonHeight
            height: Theme.buttonHeight
            color: editor.textElement ? editor.textElement.blockColor : Theme.none
            border.color: Theme.stripBorder
        }
    }

    TextField {
        objectName: "burnText"
        Layout.preferredWidth: Theme.buttonWidth * 4
        visible: editor.editsText
        text: editor.textElement ? editor.textElement.text : ""
        onEditingFinished: editor.textElement.text = text
    }

    RowLayout {
        visible: editor.imageElement !== null
        spacing: 8

        PageButton {
            objectName: "burnFileButton"
            Layout.preferredWidth: Theme.buttonWidth
            Layout.preferredHeight: Theme.buttonHeight
            text: qsTr("choose file")
            onClicked: editor.chooseFileClicked()
        }
        Label {
            objectName: "burnFilePath"
            Layout.fillWidth: true
            text: editor.imageElement ? editor.imageElement.filePath : ""
            color: Theme.text
            elide: Text.ElideMiddle
        }
    }
}
