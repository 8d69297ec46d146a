import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"

// A question over the page that opens it: a title, a button for each choice (the current one
// checked) and "close". A tap on a choice closes the menu and tells which.
Item {
    id: menu

    property string title: ""
    // One entry a choice: {name: the button's object name, text, checked}.
    property var choices: []
    signal chosen(int index)

    function open() {
        visible = true
    }

    anchors.fill: parent
    visible: false

    // The cover: no touch reaches the page below while the menu is open.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        width: Theme.dialogWidth
        height: column.implicitHeight + 32
        anchors.centerIn: parent
        color: Theme.boxPanel
        border.color: Theme.accent
        border.width: 1

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 8

            Label {
                text: menu.title
                color: Theme.confirmText
                font.pointSize: Theme.headingPointSize
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: menu.choices
                    PageButton {
                        objectName: modelData.name
                        width: Theme.buttonWidth
                        height: Theme.buttonHeight
                        text: modelData.text
                        checked: modelData.checked === true
                        onClicked: {
                            menu.visible = false
                            menu.chosen(index)
                        }
                    }
                }
            }
            PageButton {
                objectName: "choiceCloseButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("close")
                onClicked: menu.visible = false
            }
        }
    }
}
