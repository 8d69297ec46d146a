import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The current channel's preview as it is shown, and what shapes it: the look-up table it is
// shown through (switched on and off, or chosen in the file chooser), its flips, how a stereo
// input's two eyes are shown and how far apart; and the analysis tool over it: the tool, the
// colour component and scale it shows, whether it is drawn over the picture (histogram, scope
// and waveform only) and the clipping threshold.
Item {
    id: page
    objectName: "AnalysisSetupView"

    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property AnalysisManager analysis: channel ? channel.analysis : null
    readonly property PreviewManager preview: channel ? channel.preview : null
    readonly property StereoPreviewManager stereo: channel ? channel.stereoPreview : null
    // Side by side and top and bottom are drawn as the overlay is: they are not offered.
    readonly property var stereoModes: [[StereoPreviewManager.FlipFlop, qsTr("eyes in turn")],
                                        [StereoPreviewManager.LeftOnly, qsTr("left eye")],
                                        [StereoPreviewManager.RightOnly, qsTr("right eye")],
                                        [StereoPreviewManager.AnaglyphColor, qsTr("anaglyph colour")],
                                        [StereoPreviewManager.AnaglyphGray, qsTr("anaglyph grey")],
                                        [StereoPreviewManager.AnaglyphHcolor, qsTr("anaglyph half colour")],
                                        [StereoPreviewManager.AnaglyphOptimized, qsTr("anaglyph optimized")],
                                        [StereoPreviewManager.Overlay, qsTr("overlay")],
                                        [StereoPreviewManager.LumaDifference, qsTr("difference")],
                                        [StereoPreviewManager.Interlace, qsTr("line interlace")]]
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
        spacing: 12

        TabPageHeader {
            Layout.fillWidth: true
            title: qsTr("preview and analysis")
            onBackClicked: ui.switchBack()
        }

        RowLayout {
            Layout.fillWidth: true
            enabled: page.preview !== null
            spacing: 24

            // The picture the channel shows now: its input while it records, its clip while it
            // plays; a fifth of an HD picture's width, so that every fifth pixel shows.
            VideoPreview {
                objectName: "setupPreview"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 384
                Layout.preferredHeight: 216
                videoItem.videoOutput: !page.channel ? null
                                       : page.channel.state === ChannelUIManager.PlaybackState && page.channel.playback
                                         ? page.channel.playback.videoOutput
                                         : page.channel.captureManager ? page.channel.captureManager.videoOutput : null
                videoItem.analysisManager: page.analysis
                videoItem.previewManager: page.preview
                videoItem.stereoPreviewManager: page.stereo
                videoItem.overlaySettings: page.channel && page.channel.channelSettings ? page.channel.channelSettings.overlay : null
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4

                SettingLabel {
                    text: qsTr("look-up table")
                }
                RowLayout {
                    spacing: 4

                    // Switches the chosen table on and off; with none chosen yet it opens the
                    // file chooser.
                    PageButton {
                        objectName: "previewLutButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("LUT")
                        checked: page.preview !== null && page.preview.lutExists && page.preview.lutEnabled
                        onClicked: {
                            if (page.preview.lutExists)
                                page.preview.lutEnabled = !page.preview.lutEnabled
                            else
                                ui.switchToPreviewLutFileManagerView(page.preview)
                        }
                    }
                    PageButton {
                        objectName: "previewLutFileButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("choose")
                        onClicked: ui.switchToPreviewLutFileManagerView(page.preview)
                    }
                }
                Label {
                    objectName: "previewLutFileName"
                    Layout.preferredWidth: Theme.buttonWidth * 2 + 4
                    elide: Text.ElideMiddle
                    text: page.preview && page.preview.lutExists ? page.preview.lutFileName : qsTr("no table chosen")
                    color: Theme.secondaryText
                    font.pixelSize: Theme.smallPixelSize
                }
                SettingLabel {
                    text: qsTr("turn")
                }
                RowLayout {
                    spacing: 4

                    PageButton {
                        objectName: "previewFlipHButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("mirror")
                        checked: page.preview !== null && page.preview.flipH
                        onClicked: page.preview.flipH = !page.preview.flipH
                    }
                    PageButton {
                        objectName: "previewFlipVButton"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("flip")
                        checked: page.preview !== null && page.preview.flipV
                        onClicked: page.preview.flipV = !page.preview.flipV
                    }
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 8

                SettingChoice {
                    objectName: "stereoModeList"
                    title: qsTr("stereo view")
                    rows: 3
                    rowWidth: Theme.buttonWidth * 2
                    model: page.captions(page.stereoModes)
                    currentIndex: page.stereo ? page.rowOf(page.stereoModes, page.stereo.mode) : -1
                    onChosen: page.stereo.mode = page.stereoModes[index][0]
                }
                SettingNumber {
                    objectName: "stereoConvergence"
                    title: qsTr("convergence (pixels)")
                    from: -100
                    to: 100
                    value: page.stereo ? page.stereo.convergence : 0
                    onChosen: page.stereo.convergence = value
                }
            }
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
