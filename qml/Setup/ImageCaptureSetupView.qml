import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// Where the current channel's still frames go: the drive, the folder and file-name templates
// and the picture format. The edits take effect at once; "back" keeps them, leaving without
// saving takes the templates back to what they were when the page opened.
Item {
    id: page
    objectName: "ImageCaptureSetupView"

    property TabController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ImageCaptureSettings capture:
        channel && channel.channelSettings ? channel.channelSettings.imageCapture : null

    Component.onCompleted: {
        if (capture)
            capture.save()
    }

    Connections {
        target: ui
        function onSave() {
            if (page.capture)
                page.capture.save()
        }
        function onCancel() {
            if (page.capture)
                page.capture.revert()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 16

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("image capture")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            enabled: page.capture !== null
            spacing: 24

            SettingChoice {
                objectName: "imageCaptureDriveList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("drive")
                model: page.capture ? page.capture.drives : null
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 12

                SettingField {
                    name: "imageCaptureFilepathTemplate"
                    title: qsTr("folder template")
                    text: page.capture ? page.capture.filepathTemplate : ""
                    onEdited: page.capture.filepathTemplate = text
                }
                SettingField {
                    name: "imageCaptureFilenameTemplate"
                    title: qsTr("file name template")
                    text: page.capture ? page.capture.filenameTemplate : ""
                    onEdited: page.capture.filenameTemplate = text
                }
                Label {
                    text: qsTr("format: %1").arg(page.capture ? page.capture.colorSpaceToString(page.capture.currentColorSpace) : "")
                    color: Theme.text
                    font.pixelSize: Theme.pixelSize
                }
                PageButton {
                    objectName: "imageCaptureDefaultsButton"
                    Layout.preferredWidth: Theme.buttonWidth * 2
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("default templates")
                    onClicked: page.capture.resetToDefault()
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
