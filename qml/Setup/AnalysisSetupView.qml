import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The analysis tool over the current channel's preview: the tool, the colour component and
// scale it shows, whether it is drawn over the picture (histogram, scope and waveform only) and
// the clipping threshold.
Item {
    id: page
    objectName: "AnalysisSetupView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property AnalysisManager analysis: channel ? channel.analysis : null
    readonly property var tools: [[AnalysisManager.None, qsTr("none")], [AnalysisManager.Edge, qsTr("edge")],
                                  [AnalysisManager.Clipping, qsTr("clipping")], [AnalysisManager.Histogram, qsTr("histogram")],
                                  [AnalysisManager.Scope, qsTr("scope")], [AnalysisManager.Waveform, qsTr("waveform")]]
    readonly property var components: [[AnalysisManager.Luma, qsTr("luma")], [AnalysisManager.Red, qsTr("red")],
                                       [AnalysisManager.Green, qsTr("green")], [AnalysisManager.Blue, qsTr("blue")]]
    // By number: the scale's enum names start with no capital, which QML cannot reach.
    readonly property var wavescales: [[0, "100"], [1, "255"], [2, qsTr("IRE")]]

    function rowOf(table, value) {
        return table.findIndex(function(row) { return row[0] === value })
    }
    function captions(table) {
        return table.map(function(row) { return row[1] })
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 16

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("analysis")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            enabled: page.analysis !== null
            spacing: 24

            SettingChoice {
                objectName: "analysisToolList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("tool")
                model: page.captions(page.tools)
                currentIndex: page.analysis ? page.rowOf(page.tools, page.analysis.tool) : -1
                onChosen: page.analysis.tool = page.tools[index][0]
            }
            SettingChoice {
                objectName: "analysisComponentList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("component")
                model: page.captions(page.components)
                currentIndex: page.analysis ? page.rowOf(page.components, page.analysis.component) : -1
                onChosen: page.analysis.component = page.components[index][0]
            }
            SettingChoice {
                objectName: "analysisWavescaleList"
                Layout.alignment: Qt.AlignTop
                title: qsTr("scale")
                model: page.captions(page.wavescales)
                currentIndex: page.analysis ? page.rowOf(page.wavescales, page.analysis.wavescale) : -1
                onChosen: page.analysis.wavescale = page.wavescales[index][0]
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 12

                SettingSwitch {
                    objectName: "analysisOverlaySwitch"
                    enabled: page.analysis !== null && (page.analysis.tool === AnalysisManager.Histogram
                                                        || page.analysis.tool === AnalysisManager.Scope
                                                        || page.analysis.tool === AnalysisManager.Waveform)
                    text: qsTr("over the picture")
                    on: page.analysis !== null && page.analysis.overlay
                    onSwitched: page.analysis.overlay = wanted
                }
                SettingNumber {
                    objectName: "analysisClippingCutoff"
                    enabled: page.analysis !== null && page.analysis.tool === AnalysisManager.Clipping
                    title: qsTr("clipping threshold")
                    value: page.analysis ? page.analysis.clippingCutoff : 0
                    onChosen: page.analysis.clippingCutoff = value
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
