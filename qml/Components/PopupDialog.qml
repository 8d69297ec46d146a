import QtQuick 2.15
import Tessaray 1.0
import "."

// The operator's message box over the whole main page. It shows the newest message of the
// notifier and covers the rest of the interface until that message is answered.
Item {
    id: dialog

    // The system's notifier (ui.popupNotifier).
    property PopupNotifier notifier: null
    // Shown in the button row of a message without buttons, where a tap anywhere closes it.
    // A page may put its own words here ("tap to exit").
    property string dismissCaption: qsTr("tap to dismiss")

    readonly property PopupBox popup: notifier ? notifier.popup : null
    readonly property bool isError: popup !== null && popup.type === PopupBox.TYPE_ERROR
    readonly property string acceptCaption: popup ? buttonCaption(popup.acceptButton) : ""
    readonly property string rejectCaption: popup ? buttonCaption(popup.rejectButton) : ""
    readonly property bool tapToDismiss: popup !== null && acceptCaption === "" && rejectCaption === ""
    readonly property color textColor: {
        if (!popup)
            return Theme.boxText
        switch (popup.type) {
        case PopupBox.TYPE_CONFIRM:
            return Theme.confirmText
        case PopupBox.TYPE_NOTICE:
            return Theme.noticeText
        }
        return Theme.boxText
    }

    function buttonCaption(button) {
        switch (button) {
        case PopupBox.BTN_OK:
            return qsTr("ok")
        case PopupBox.BTN_CANCEL:
            return qsTr("cancel")
        case PopupBox.BTN_YES:
            return qsTr("yes")
        case PopupBox.BTN_NO:
            return qsTr("no")
        case PopupBox.BTN_PROCEED:
            return qsTr("proceed")
        }
        return ""
    }

    anchors.fill: parent
    visible: popup !== null

    // The cover: no touch reaches the interface below while a message is shown.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: box
        objectName: "popupBox"
        width: Theme.dialogWidth
        height: 150
        anchors.centerIn: parent
        color: dialog.isError ? Theme.error : Theme.boxBackground

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttonRow.top
            anchors.margins: 8
            color: dialog.isError ? Theme.none : Theme.boxPanel
            border.color: Theme.accent
            border.width: dialog.isError ? 0 : 1

            Text {
                objectName: "popupText"
                anchors.fill: parent
                anchors.margins: 4
                text: dialog.popup ? dialog.popup.message : ""
                color: dialog.textColor
                font.pointSize: Theme.pointSize
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Row {
            id: buttonRow
            height: Theme.buttonHeight
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 30

            CaptionButton {
                objectName: "acceptButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                caption: dialog.acceptCaption
                visible: caption !== ""
                onClicked: dialog.popup.accept()
            }
            CaptionButton {
                objectName: "rejectButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                caption: dialog.rejectCaption
                visible: caption !== ""
                onClicked: dialog.popup.reject()
            }
            Text {
                height: Theme.buttonHeight
                visible: dialog.tapToDismiss
                text: dialog.dismissCaption
                color: dialog.textColor
                font.pointSize: Theme.largePointSize
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // A message without buttons goes away with a tap anywhere.
    MouseArea {
        anchors.fill: parent
        enabled: dialog.tapToDismiss
        onClicked: dialog.popup.close()
    }
}
