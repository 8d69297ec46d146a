import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"
import "BurnChoice.js" as BurnChoice

// What the current channel's encoders burn into the pictures they record, a tab per encoder
// (master, proxy; the controller keeps the tab): the switch of all burn-ins, the six text and
// three image elements, chosen in the list and edited beside it, and the encoder's LUT burn
// where it has one. "back" saves the burn-ins.
Item {
    id: page
    objectName: "TextBurnView"

    property TabController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property ChannelSpecificSettings settings: channel ? channel.channelSettings : null
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property int encoderCount: !project || !project.encode(0) ? 0 : project.encode(1) ? 2 : 1
    readonly property int encoderIndex: controller ? Math.min(controller.currentIndex, Math.max(encoderCount - 1, 0)) : 0
    readonly property bool master: encoderIndex === 0
    readonly property BurnInSettings burnIn: settings ? settings.burnIn(encoderIndex) : null
    readonly property LutBurnSettings lut: settings ? settings.lutBurn(encoderIndex) : null
    readonly property bool lutAvailable: project !== null && project.encode(encoderIndex) !== null
                                         && project.encode(encoderIndex).isLutBurnAvailable() && lut !== null
    // The text elements, then the image elements; the LUT burn follows them in the list.
    readonly property var elements: burnIn ? burnIn.textBurnModel().concat([burnIn.stillImage(), burnIn.imageSequence(),
                                                                            burnIn.clip()]) : []
    readonly property int textElementCount: 6
    readonly property int userTextElement: 5
    readonly property int lutRow: elements.length
    // Kept while a file chooser is over the page, which makes the page anew when it closes.
    property int chosen: BurnChoice.chosen
    onChosenChanged: BurnChoice.chosen = chosen
    readonly property QtObject element: chosen < elements.length ? elements[chosen] : null

    // An encoder without a LUT burn shows its first element in its place.
    onLutAvailableChanged: {
        if (!lutAvailable && chosen === lutRow)
            chosen = 0
    }

    function chooseFile() {
        if (page.element === page.burnIn.stillImage())
            ui.switchToLoadOverlayImageView(page.master)
        else if (page.element === page.burnIn.imageSequence())
            ui.switchToLoadOverlaySequenceView(page.master)
        else
            ui.switchToLoadOverlayClipView(page.master)
    }

    Connections {
        target: ui
        function onSave() {
            for (let i = 0; i < page.encoderCount; ++i)
                page.settings.burnIn(i).save()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                text: qsTr("burn-ins")
                color: Theme.text
                font.pixelSize: Theme.largePixelSize
            }
            Repeater {
                model: page.encoderCount

                PageButton {
                    objectName: "encoderTab" + index
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    text: index === 0 ? qsTr("master") : qsTr("proxy")
                    highlighted: index === page.encoderIndex
                    onClicked: page.controller.currentIndex = index
                }
            }
            Item {
                Layout.fillWidth: true
            }
            PageButton {
                objectName: "backButton"
                Layout.preferredWidth: Theme.buttonWidth
                Layout.preferredHeight: Theme.buttonHeight
                text: qsTr("back")
                onClicked: ui.switchBack()
            }
        }

        SettingSwitch {
            objectName: "burnInEnabled"
            text: qsTr("burn in")
            enabled: page.burnIn !== null
            on: page.burnIn !== null && page.burnIn.enabled
            onSwitched: page.burnIn.enabled = wanted
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16

            Flickable {
                Layout.preferredWidth: Theme.buttonWidth + 40
                Layout.fillHeight: true
                contentHeight: elementList.implicitHeight
                clip: true

                Column {
                    id: elementList
                    spacing: 4

                    Repeater {
                        model: page.elements

                        PageButton {
                            objectName: "burnElement" + index
                            width: Theme.buttonWidth + 40
                            height: Theme.buttonHeight
                            text: modelData.shortName
                            highlighted: index === page.chosen
                            onClicked: page.chosen = index
                        }
                    }
                    PageButton {
                        objectName: "burnElementLut"
                        width: Theme.buttonWidth + 40
                        height: Theme.buttonHeight
                        visible: page.lutAvailable
                        text: qsTr("LUT")
                        highlighted: page.chosen === page.lutRow
                        onClicked: page.chosen = page.lutRow
                    }
                }
            }

            BurnElementEditor {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                visible: page.element !== null
                element: page.element
                textElement: page.chosen < page.textElementCount ? page.element : null
                imageElement: page.chosen >= page.textElementCount ? page.element : null
                editsText: page.chosen === page.userTextElement
                onChooseFileClicked: page.chooseFile()
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                visible: page.chosen === page.lutRow && page.lutAvailable
                spacing: 8

                SettingSwitch {
                    objectName: "lutBurnEnabled"
                    text: qsTr("burn in LUT")
                    on: page.lut !== null && page.lut.enabled
                    onSwitched: page.lut.enabled = wanted
                }
                RowLayout {
                    spacing: 8

                    PageButton {
                        objectName: "lutBurnFileButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("choose LUT")
                        onClicked: ui.switchToBurnLutFileManagerView(page.lut)
                    }
                    Label {
                        objectName: "lutBurnFileName"
                        text: page.lut ? page.lut.fileName : ""
                        color: Theme.text
                    }
                }
            }
        }
    }
}
