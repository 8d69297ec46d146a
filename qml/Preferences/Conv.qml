import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The card conversions of the machine: input, output, simultaneous output, the HDMI 3D packing
// where the card has that output, and the 24p-to-59i switch. A change applies when the card is
// next set up, so every change offers to restart the program.
Item {
    id: page
    objectName: "Conv"

    property ConvTab tab: null

    function askRestart() {
        restartQuestion.ask(qsTr("Press OK to apply setting"), function() { ui.restart() })
    }

    Flickable {
        anchors.fill: parent
        contentWidth: lists.implicitWidth
        contentHeight: lists.implicitHeight
        clip: true

        RowLayout {
            id: lists
            spacing: 16

            ConversionList {
                objectName: "inputConversion"
                Layout.alignment: Qt.AlignTop
                title: qsTr("input")
                conversions: page.tab ? page.tab.inputConversion : null
                onChosen: page.askRestart()
            }

            ConversionList {
                objectName: "outputConversion"
                Layout.alignment: Qt.AlignTop
                title: qsTr("output")
                conversions: page.tab ? page.tab.outputConversion : null
                onChosen: page.askRestart()
            }

            ConversionList {
                objectName: "simulOutputConversion"
                Layout.alignment: Qt.AlignTop
                title: qsTr("simultaneous output")
                conversions: page.tab ? page.tab.simulOutputConversion : null
                onChosen: page.askRestart()
            }

            ConversionList {
                objectName: "hdmi3DOutputPacking"
                Layout.alignment: Qt.AlignTop
                visible: page.tab !== null && page.tab.hdmiAvailable()
                title: qsTr("HDMI 3D")
                conversions: page.tab ? page.tab.hdmi3DOutputPacking : null
                onChosen: page.askRestart()
            }

            Switch {
                id: ptoi
                objectName: "ptoiSwitch"
                Layout.alignment: Qt.AlignTop
                focusPolicy: Qt.NoFocus
                text: qsTr("24p to 59i")
                checked: page.tab !== null && page.tab.ptoi
                onToggled: {
                    page.tab.ptoi = checked
                    checked = Qt.binding(function() { return page.tab !== null && page.tab.ptoi })
                    page.askRestart()
                }
            }
        }
    }

    ConfirmDialog {
        id: restartQuestion
        objectName: "confirmDialog"
        acceptText: qsTr("ok")
        rejectText: qsTr("cancel")
    }
}
