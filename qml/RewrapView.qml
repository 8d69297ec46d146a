import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "Components"

// The rewrap of the current channel's selected takes into movies of one constant picture size:
// the output folder (chosen with the file chooser), "start", and while it runs the file being
// rewrapped, the progress, pause and resume, cancel of the current file and cancel of all. An
// error of the rewrap stays over the page until the operator confirms it.
Item {
    id: page
    objectName: "RewrapView"

    property ChannelUIManager channel: null
    readonly property QtObject clipManager: channel ? channel.clipManager : null
    readonly property bool processing: clipManager !== null && clipManager.processing
    readonly property QtObject takeModel: clipManager && clipManager.clipsView ? clipManager.clipsView.takeModel : null
    // The pause button's face: the rewrap does not tell, so the page keeps what it asked last.
    property bool paused: false

    onProcessingChanged: paused = false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("rewrap")
            onBackClicked: ui.switchBack()
        }

        Label {
            objectName: "selectedTakesLabel"
            text: qsTr("takes selected: %1").arg(page.takeModel ? page.takeModel.numSelected : 0)
            color: Theme.text
            font.pointSize: Theme.headingPointSize
        }

        Label {
            text: qsTr("ProRes variable bit rate to constant bit rate")
            color: Theme.secondaryText
            font.pointSize: Theme.pointSize
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "outputFolderLabel"
                Layout.fillWidth: true
                text: page.clipManager && page.clipManager.outputFolder !== "" ? page.clipManager.outputFolder
                                                                                : qsTr("no output folder")
                color: Theme.text
                font.pointSize: Theme.pointSize
                elide: Text.ElideMiddle
            }
            PageButton {
                objectName: "outputFolderButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("output folder")
                enabled: page.clipManager !== null && !page.processing
                onClicked: ui.switchToRewrapFileView()
            }
        }

        Label {
            objectName: "currentFileLabel"
            Layout.fillWidth: true
            visible: page.processing
            text: page.clipManager ? page.clipManager.currentFile : ""
            color: Theme.text
            font.pointSize: Theme.pointSize
            elide: Text.ElideMiddle
        }

        ProgressBar {
            objectName: "rewrapProgress"
            Layout.fillWidth: true
            visible: page.processing
            from: 0
            to: 1
            value: page.clipManager ? page.clipManager.processProgress : 0
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PageButton {
                objectName: "startRewrapButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("start")
                enabled: page.clipManager !== null && !page.processing && page.clipManager.outputFolder !== ""
                         && page.takeModel !== null && page.takeModel.numSelected > 0
                onClicked: page.clipManager.rewrap()
            }
            PageButton {
                objectName: "pauseRewrapButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: page.paused ? qsTr("resume") : qsTr("pause")
                enabled: page.processing
                onClicked: {
                    page.clipManager.pauseRewrap()
                    page.paused = !page.paused
                }
            }
            PageButton {
                objectName: "cancelCurrentButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel current")
                enabled: page.processing
                onClicked: page.clipManager.cancelCurrent()
            }
            PageButton {
                objectName: "cancelAllButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("cancel all")
                enabled: page.processing
                onClicked: page.clipManager.cancelAll()
            }
        }
    }

    // The last error, over the page until confirmed; confirming clears it.
    Item {
        anchors.fill: parent
        visible: page.clipManager !== null && page.clipManager.error !== ""

        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            objectName: "rewrapErrorBox"
            width: Theme.dialogWidth
            height: errorColumn.implicitHeight + 32
            anchors.centerIn: parent
            color: Theme.boxPanel
            border.color: Theme.error
            border.width: 1

            Column {
                id: errorColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 12

                Label {
                    objectName: "rewrapErrorText"
                    width: parent.width
                    text: page.clipManager ? page.clipManager.error : ""
                    color: Theme.boxText
                    font.pointSize: Theme.headingPointSize
                    wrapMode: Text.Wrap
                }
                PageButton {
                    objectName: "rewrapErrorOkButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    anchors.right: parent.right
                    text: qsTr("ok")
                    onClicked: page.clipManager.error = ""
                }
            }
        }
    }
}
