import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "."

// Asks the operator for a text (a new name of a folder, a take, a drive or a project) over the
// page that opens it, starting from the text given; a tap on "ok" or the return key hands what
// was typed to the action given with the question, "cancel" or escape drops it.
Item {
    id: dialog

    property string heading: ""
    property var action: null
    // What had the keys before the question; it has them back after the answer.
    property Item keysBefore: null

    function ask(title, startText, onAccept) {
        heading = title
        action = onAccept
        keysBefore = Window.activeFocusItem
        field.text = startText
        visible = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function finish(accepted) {
        visible = false
        if (keysBefore)
            keysBefore.forceActiveFocus()
        keysBefore = null
        if (accepted && action)
            action(field.text)
        action = null
    }

    anchors.fill: parent
    visible: false

    // The cover: no touch reaches the page below while a text is asked for.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        objectName: "textBox"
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
                text: dialog.heading
                color: Theme.boxText
                font.pointSize: Theme.headingPointSize
            }

            AnswerField {
                id: field
                objectName: "textField"
                width: parent.width
                onAccepted: dialog.finish(true)
                onDropped: dialog.finish(false)
            }

            Row {
                spacing: 12

                PageButton {
                    objectName: "acceptButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("ok")
                    onClicked: dialog.finish(true)
                }

                PageButton {
                    objectName: "rejectButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("cancel")
                    onClicked: dialog.finish(false)
                }
            }
        }
    }
}
