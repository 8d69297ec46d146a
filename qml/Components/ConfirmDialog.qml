import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// Asks the operator to confirm an action over the page that opens it: "yes" runs the action
// given with the question, "no" drops it.
Item {
    id: dialog

    property string question: ""
    property var action: null
    property string acceptText: qsTr("yes")
    property string rejectText: qsTr("no")

    function ask(text, onAccept) {
        question = text
        action = onAccept
        visible = true
    }

    function finish(accepted) {
        visible = false
        const accept = action
        action = null
        if (accepted && accept)
            accept()
    }

    anchors.fill: parent
    visible: false

    // The cover: no touch reaches the page below while the question waits.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        objectName: "confirmBox"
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
                objectName: "confirmQuestion"
                width: parent.width
                text: dialog.question
                wrapMode: Text.WordWrap
                color: Theme.confirmText
                font.pointSize: Theme.headingPointSize
            }

            Row {
                spacing: 12

                PageButton {
                    objectName: "confirmYesButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: dialog.acceptText
                    onClicked: dialog.finish(true)
                }

                PageButton {
                    objectName: "confirmNoButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: dialog.rejectText
                    onClicked: dialog.finish(false)
                }
            }
        }
    }
}
