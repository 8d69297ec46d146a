import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The current channel's project's own audio channel labels, each a short code and a full name
// edited in place, beside the built-in labels the sound channels can also be given.
Item {
    id: page
    objectName: "DefineAudioLabelsView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property var userLabels: project ? project.userAudioLabels : []

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("audio labels")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 24

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillHeight: true
                spacing: 4

                Label {
                    text: qsTr("built-in labels")
                    color: Theme.text
                    font.pixelSize: Theme.pixelSize
                }
                ListView {
                    objectName: "builtInAudioLabelList"
                    Layout.preferredWidth: Theme.buttonWidth * 3
                    Layout.fillHeight: true
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: ui.builtInAudioLabels
                    delegate: Label {
                        ProxyAudioLabel {
                            id: builtIn
                            label: modelData
                        }
                        height: Theme.rowHeight
                        verticalAlignment: Text.AlignVCenter
                        text: builtIn.shortLabel + "  " + builtIn.fullLabel
                        color: Theme.secondaryText
                        font.pixelSize: Theme.pixelSize
                    }
                }
            }

            // The labels' names take the width the window leaves them.
            GridLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                enabled: page.project !== null
                columns: 2
                columnSpacing: 24
                rowSpacing: 4

                // By count: a list model would make the rows anew on every edit, and the field
                // being typed in would lose the keys.
                Repeater {
                    model: page.userLabels.length

                    RowLayout {
                        Layout.fillWidth: true
                        ProxyAudioLabel {
                            id: user
                            label: page.userLabels[index]
                        }
                        spacing: 8
                        Label {
                            Layout.preferredWidth: 32
                            text: index + 1
                            color: Theme.text
                            font.pixelSize: Theme.pixelSize
                        }
                        TextField {
                            id: shortField
                            objectName: "userAudioLabelShort" + index
                            Layout.preferredWidth: Theme.buttonWidth
                            Layout.preferredHeight: Theme.rowHeight
                            font.pixelSize: Theme.pixelSize
                            placeholderText: qsTr("code")
                            text: user.shortLabel
                            onTextEdited: page.project.setUserAudioLabel(index, text, fullField.text)
                        }
                        TextField {
                            id: fullField
                            objectName: "userAudioLabelFull" + index
                            Layout.fillWidth: true
                            Layout.minimumWidth: Theme.buttonWidth
                            Layout.maximumWidth: Theme.buttonWidth * 2
                            Layout.preferredHeight: Theme.rowHeight
                            font.pixelSize: Theme.pixelSize
                            placeholderText: qsTr("name")
                            text: user.fullLabel
                            onTextEdited: page.project.setUserAudioLabel(index, shortField.text, text)
                        }
                    }
                }
            }
        }
    }
}
