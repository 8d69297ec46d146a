import QtQuick 2.15
import Tessaray 1.0
import "."

// A channel's log button: it offers to dismiss the newest unread message and shows its type
// by colour; its menu dismisses messages and opens the log.
Item {
    id: logButton

    // The channel's log (loggerModel() of the channel).
    property LogEntryModel logModel: null
    readonly property LogEntry unread: logModel ? logModel.unread : null
    // The menu hangs below the button; the page lifts the button's row over its neighbours
    // while it is open.
    readonly property alias menuOpen: menu.visible

    // "open log": the page makes the channel current and opens its message log view.
    signal openLogRequested()
    // "dimiss all inputs": the page dismisses every channel's messages.
    signal dismissAllInputsRequested()

    function dismissLatest() {
        if (unread)
            unread.markRead()
    }
    function dismissAll() {
        dismissAllIn(logModel)
    }
    // Marks every entry of `model` read (the page does this for every channel).
    function dismissAllIn(model) {
        while (model && model.unread)
            model.unread.markRead()
    }

    implicitWidth: Theme.buttonWidth
    implicitHeight: Theme.buttonHeight

    CaptionButton {
        objectName: "logButtonFace"
        anchors.fill: parent
        pointSize: Theme.headingPointSize
        caption: logButton.unread ? qsTr("dismiss") : qsTr("error log")
        textColor: Theme.textOnLogButton
        color: {
            if (logButton.unread && logButton.unread.type === LogEntry.Error)
                return Theme.logError
            if (logButton.unread && logButton.unread.type === LogEntry.Warning)
                return Theme.logWarning
            return Theme.logInfo
        }
        onClicked: menu.visible = !menu.visible
    }

    Column {
        id: menu
        objectName: "logButtonMenu"
        // Under the button's right edge: the button ends the channel strip, and the menu is
        // wider than the button.
        anchors.top: parent.bottom
        anchors.right: parent.right
        visible: false
        z: 1

        Repeater {
            model: [qsTr("dismiss latest"), qsTr("dismiss all"), qsTr("open log"), qsTr("dimiss all inputs")]
            CaptionButton {
                width: 180
                height: Theme.rowHeight
                pointSize: Theme.pointSize
                caption: modelData
                onClicked: {
                    menu.visible = false
                    switch (index) {
                    case 0:
                        logButton.dismissLatest()
                        break
                    case 1:
                        logButton.dismissAll()
                        break
                    case 2:
                        logButton.dismissAll()
                        logButton.openLogRequested()
                        break
                    case 3:
                        logButton.dismissAllInputsRequested()
                        break
                    }
                }
            }
        }
    }
}
