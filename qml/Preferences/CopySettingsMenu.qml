import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// "copy to other channels": the groups of settings to copy (each on its own, or all at once) and
// the input channels that receive them, over the page that opens it.
Item {
    id: menu
    objectName: "copySettingsMenu"

    property ChannelUIManager channel: null
    // Bit j chooses the input channel at list position j.
    property int toMask: 0

    function open() {
        toMask = 0
        visible = true
    }

    anchors.fill: parent
    visible: false

    ProxyLoadSettingsMode {
        id: mode
    }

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
                text: qsTr("copy to other channels")
                color: Theme.confirmText
                font.pointSize: Theme.headingPointSize
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [
                        { name: "audioRouting", title: qsTr("audio routing"), toggle: "toggleAudioRouting" },
                        { name: "diskAssignments", title: qsTr("disk assignments"), toggle: "toggleDiskAssignments" },
                        { name: "previewOverlays", title: qsTr("preview overlays"), toggle: "togglePreviewOverlays" },
                        { name: "charOutPrefs", title: qsTr("char out"), toggle: "toggleCharOut" },
                        { name: "charBurnPrefs", title: qsTr("char burn"), toggle: "toggleCharBurn" },
                        { name: "lutBurnPrefs", title: qsTr("LUT burn"), toggle: "toggleLutBurn" }
                    ]
                    PageButton {
                        objectName: modelData.name + "CopyButton"
                        width: Theme.buttonWidth
                        height: Theme.buttonHeight
                        text: modelData.title
                        checked: mode[modelData.name]
                        onClicked: mode[modelData.toggle]()
                    }
                }
                // Every group at one tap; a group tapped afterwards leaves the others on.
                PageButton {
                    objectName: "copyAllButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("all")
                    checked: mode.copyAll
                    onClicked: mode.setCopyAll()
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: ui.inputCount
                    PageButton {
                        objectName: "copyToChannel" + index + "Button"
                        visible: !menu.channel || index !== menu.channel.number
                        width: Theme.buttonWidth
                        height: Theme.buttonHeight
                        text: qsTr("channel %1").arg(index + 1)
                        checked: (menu.toMask & (1 << index)) !== 0
                        onClicked: menu.toMask ^= (1 << index)
                    }
                }
            }
            RowLayout {
                spacing: 12
                PageButton {
                    objectName: "copySettingsApplyButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("copy")
                    enabled: menu.channel !== null && menu.toMask !== 0
                    onClicked: {
                        ui.copyChannelSettingsToOtherChannels(menu.channel, menu.toMask, mode)
                        menu.visible = false
                    }
                }
                PageButton {
                    objectName: "copySettingsCloseButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: qsTr("close")
                    onClicked: menu.visible = false
                }
            }
        }
    }
}
