import QtQuick 2.15
import QtQuick.Controls 2.15
import Tessaray 1.0
import "."

// Asks the operator for the file name of the first capture unit that waits for one, and covers
// the interface while a unit waits. Each unit that comes to the front starts with an empty
// field; a name the queue refuses stays in the field with a hint below it.
Item {
    id: dialog

    // The queue of waiting units (ui.enterFilenameHelper()).
    property EnterFilenameHelper helper: null

    readonly property CaptureUnit unit: helper ? helper.current : null
    property bool refused: false

    function submit() {
        if (helper)
            refused = !helper.accept(nameField.text)
    }

    function cancel() {
        if (helper)
            helper.reject()
    }

    anchors.fill: parent
    visible: unit !== null

    onUnitChanged: {
        nameField.text = ""
        refused = false
        if (unit)
            nameField.forceActiveFocus()
    }

    // The cover: no touch reaches the interface below while a name is asked for.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        objectName: "fileNameBox"
        width: Theme.dialogWidth
        height: column.implicitHeight + 32
        anchors.centerIn: parent
        color: Theme.boxPanel
        border.color: Theme.accent
        border.width: 1

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 12

            Label {
                text: qsTr("enter file name")
                color: Theme.boxText
                font.pointSize: Theme.headingPointSize
            }

            Label {
                objectName: "unitName"
                text: dialog.unit ? dialog.unit.name : ""
                color: Theme.accent
                font.pointSize: Theme.pointSize
            }

            AnswerField {
                id: nameField
                objectName: "fileNameField"
                width: parent.width
                onAccepted: dialog.submit()
                onDropped: dialog.cancel()
            }

            Label {
                objectName: "refusedHint"
                visible: dialog.refused
                text: qsTr("a file name must not be empty nor hold \"/\", \"\\\" or \"..\"")
                color: Theme.error
            }

            Row {
                spacing: 12

                Button {
                    objectName: "acceptButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("ok")
                    onClicked: dialog.submit()
                }

                Button {
                    objectName: "rejectButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("cancel")
                    onClicked: dialog.cancel()
                }
            }
        }
    }
}
