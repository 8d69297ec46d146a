import QtQuick 2.15
import QtQuick.Controls 2.15
import "."

// The progress of the background process an owner runs (a clip manager's scan, copy or
// deletion), over the page: shown while the owner's process mode is not 0, with what runs, the
// fraction done and, for the processes that can stop, "cancel", which asks the owner to stop.
Item {
    id: dialog

    // Has processMode, processProgress and cancelProcess().
    property QtObject owner: null

    readonly property int mode: owner ? owner.processMode : 0
    // Scans, recoveries and copies stop when asked; deletions always run to their end.
    readonly property bool canCancel: mode === 1 || mode === 2 || mode === 5

    function caption(processMode) {
        switch (processMode) {
        case 1:
            return qsTr("scanning...")
        case 2:
            return qsTr("recovering...")
        case 3:
            return qsTr("deleting...")
        case 4:
            return qsTr("erasing...")
        case 5:
            return qsTr("copying...")
        }
        return ""
    }

    anchors.fill: parent
    visible: mode !== 0

    // The cover: no touch reaches the page below while the process runs.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        objectName: "progressBox"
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
                objectName: "progressCaption"
                text: dialog.caption(dialog.mode)
                color: Theme.boxText
                font.pointSize: Theme.headingPointSize
            }

            ProgressBar {
                objectName: "progressBar"
                width: parent.width
                from: 0
                to: 1
                value: dialog.owner ? dialog.owner.processProgress : 0
            }

            PageButton {
                objectName: "cancelProcessButton"
                width: Theme.buttonWidth
                height: Theme.buttonHeight
                anchors.right: parent.right
                visible: dialog.canCancel
                text: qsTr("cancel")
                onClicked: dialog.owner.cancelProcess()
            }
        }
    }
}
