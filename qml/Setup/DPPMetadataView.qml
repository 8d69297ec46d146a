import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The programme metadata of the current channel's first encoder, one part per tab: descriptive,
// timecodes, video, audio, access services and additional information. The edits take effect
// at once; "back" has the encoder's metadata saved. The descriptive texts and the timecodes are
// also read from and written to files of their own.
Item {
    id: page
    objectName: "DPPMetadataView"

    property DPPMetadataController controller: null
    readonly property ChannelUIManager channel: ui.currentChannel
    readonly property EncodeSettings encoder:
        channel && channel.projectSettings ? channel.projectSettings.encode(0) : null
    readonly property DPPMetadataSettings dpp: encoder ? encoder.dppMetadata : null
    readonly property var languages: dpp ? dpp.supportedLanguages : []
    readonly property var tabTitles: [qsTr("descriptive"), qsTr("timecodes"), qsTr("video"), qsTr("audio"),
                                      qsTr("access services"), qsTr("additional info")]

    Connections {
        target: ui
        function onSave() {
            if (page.dpp)
                page.dpp.save()
        }
    }

    // The texts of one part, each [caption, property]: a field per text.
    component TextFields: Flow {
        id: texts
        property QtObject part: null
        property var fields: []
        property string prefix: ""
        spacing: 12
        Repeater {
            model: texts.fields
            SettingField {
                name: texts.prefix + modelData[1].charAt(0).toUpperCase() + modelData[1].slice(1)
                title: modelData[0]
                fieldWidth: Theme.buttonWidth * 2 + 40
                text: texts.part ? texts.part[modelData[1]] : ""
                onEdited: texts.part[modelData[1]] = text
            }
        }
    }

    component LanguageChoice: SettingChoice {
        rows: 5
        rowWidth: Theme.buttonWidth * 2
        model: page.languages
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: page.tabTitles
                PageButton {
                    objectName: "dppTab" + index
                    Layout.preferredWidth: Theme.buttonWidth + 20
                    Layout.preferredHeight: Theme.buttonHeight
                    text: modelData
                    checked: page.controller !== null && page.controller.currentIndex === index
                    onClicked: {
                        page.controller.currentIndex = index
                        checked = Qt.binding(function() {
                            return page.controller !== null && page.controller.currentIndex === index
                        })
                    }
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

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: page.dpp !== null
            currentIndex: page.controller ? page.controller.currentIndex : 0

            // Descriptive.
            RowLayout {
                id: descriptiveTab
                readonly property DPPDescriptiveSettings part: page.dpp ? page.dpp.descriptiveSettings : null
                spacing: 24
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    SettingChoice {
                        objectName: "dppShimList"
                        title: qsTr("shim")
                        rows: 3
                        model: {
                            const part = descriptiveTab.part
                            const names = []
                            for (let i = 0; part && i < part.shimModelSize(); ++i)
                                names.push(part.shimTypeName(i))
                            return names
                        }
                        currentIndex: descriptiveTab.part ? descriptiveTab.part.currentShim : -1
                        onChosen: descriptiveTab.part.currentShim = index
                    }
                    SettingNumber {
                        objectName: "dppCopyrightYear"
                        title: qsTr("copyright year")
                        from: 1900
                        to: 2100
                        value: descriptiveTab.part ? descriptiveTab.part.copyrightYear : 1900
                        onChosen: descriptiveTab.part.copyrightYear = value
                    }
                    PageButton {
                        objectName: "dppDescriptiveImportButton"
                        Layout.preferredWidth: Theme.buttonWidth * 2
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("import")
                        onClicked: ui.switchToDPPDescriptiveImportFileView()
                    }
                    PageButton {
                        objectName: "dppDescriptiveExportButton"
                        Layout.preferredWidth: Theme.buttonWidth * 2
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("export")
                        onClicked: ui.switchToDPPDescriptiveExportFileView()
                    }
                }
                TextFields {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    part: descriptiveTab.part
                    prefix: "dpp"
                    fields: [[qsTr("series title"), "seriesTitle"], [qsTr("programme title"), "programmeTitle"],
                             [qsTr("episode title"), "episodeTitle"], [qsTr("production number"), "productNumber"],
                             [qsTr("synopsis"), "synopsis"], [qsTr("originator"), "originator"],
                             [qsTr("other identifier"), "otherIdentifier"], [qsTr("identifier type"), "type"],
                             [qsTr("genre"), "genre"], [qsTr("distributor"), "distributor"]]
                }
            }

            // Timecodes.
            RowLayout {
                id: timecodesTab
                readonly property DPPTimecodesSettings part: page.dpp ? page.dpp.timecodesSettings : null
                spacing: 24
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    SettingNumber {
                        objectName: "dppFirstPartNumber"
                        title: qsTr("first part number")
                        from: 1
                        to: 99
                        value: timecodesTab.part ? timecodesTab.part.firstPartNumber : 1
                        onChosen: timecodesTab.part.firstPartNumber = value
                    }
                    PageButton {
                        objectName: "dppTimecodesImportButton"
                        Layout.preferredWidth: Theme.buttonWidth * 2
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("import")
                        onClicked: ui.switchToDPPTimeCodesImportFileView()
                    }
                    PageButton {
                        objectName: "dppTimecodesExportButton"
                        Layout.preferredWidth: Theme.buttonWidth * 2
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("export")
                        onClicked: ui.switchToDPPTimeCodesExportFileView()
                    }
                }
                TextFields {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: Theme.buttonWidth * 2 + 40
                    part: timecodesTab.part
                    prefix: "dpp"
                    fields: [[qsTr("material start"), "materialStart"], [qsTr("line-up start"), "lineUpStart"],
                             [qsTr("identifier"), "identifier"]]
                }
                // The programme parts, each a start and a duration, with their total.
                ColumnLayout {
                    id: partsEditor
                    readonly property TimecodesModel parts: timecodesTab.part ? timecodesTab.part.timecodesModel : null
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        text: qsTr("programme parts (total %1)").arg(partsEditor.parts ? partsEditor.parts.sum : "")
                        color: Theme.text
                        font.pixelSize: Theme.pixelSize
                    }
                    ListView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Theme.rowHeight * 8 + spacing * 7
                        clip: true
                        spacing: 4
                        boundsBehavior: Flickable.StopAtBounds
                        model: partsEditor.parts
                        delegate: RowLayout {
                            spacing: 8
                            Label {
                                Layout.preferredWidth: 32
                                text: index + 1
                                color: Theme.text
                                font.pixelSize: Theme.pixelSize
                            }
                            TextField {
                                id: start
                                objectName: "dppPartTimecode" + index
                                Layout.preferredWidth: Theme.buttonWidth + 40
                                Layout.preferredHeight: Theme.rowHeight
                                font.family: Theme.monospace
                                font.pixelSize: Theme.pixelSize
                                text: model.timecode
                                onTextEdited: partsEditor.parts.updateTimecode(text, duration.text, index)
                            }
                            TextField {
                                id: duration
                                objectName: "dppPartDuration" + index
                                Layout.preferredWidth: Theme.buttonWidth + 40
                                Layout.preferredHeight: Theme.rowHeight
                                font.family: Theme.monospace
                                font.pixelSize: Theme.pixelSize
                                text: model.duration
                                onTextEdited: partsEditor.parts.updateTimecode(start.text, text, index)
                            }
                            PageButton {
                                objectName: "dppRemovePartButton" + index
                                Layout.preferredWidth: Theme.buttonWidth
                                Layout.preferredHeight: Theme.rowHeight
                                text: qsTr("remove")
                                onClicked: partsEditor.parts.removeElement(index)
                            }
                        }
                    }
                    RowLayout {
                        spacing: 8
                        PageButton {
                            objectName: "dppAddPartButton"
                            Layout.preferredWidth: Theme.buttonWidth
                            Layout.preferredHeight: Theme.buttonHeight
                            text: qsTr("add")
                            onClicked: partsEditor.parts.addElement("00:00:00:00", "00:00:00:00")
                        }
                        PageButton {
                            objectName: "dppUndoPartsButton"
                            Layout.preferredWidth: Theme.buttonWidth
                            Layout.preferredHeight: Theme.buttonHeight
                            text: qsTr("undo")
                            onClicked: timecodesTab.part.undo()
                        }
                    }
                }
            }

            // Video.
            RowLayout {
                id: videoTab
                readonly property DPPVideoSettings part: page.dpp ? page.dpp.videoSettings : null
                spacing: 24
                SettingChoice {
                    objectName: "dppPictureRatioList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("picture ratio")
                    model: videoTab.part ? videoTab.part.pictureRatioModel : []
                    currentIndex: videoTab.part ? videoTab.part.pictureRatio : -1
                    onChosen: videoTab.part.pictureRatio = index
                }
                SettingChoice {
                    objectName: "dppAfdList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("AFD")
                    rows: 8
                    model: videoTab.part ? videoTab.part.afdModel : []
                    currentIndex: videoTab.part ? videoTab.part.AFD : -1
                    onChosen: videoTab.part.AFD = index
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    SettingNumber {
                        objectName: "dppVideo3D"
                        title: qsTr("3D type")
                        value: videoTab.part ? videoTab.part.video3D : 0
                        onChosen: videoTab.part.video3D = value
                    }
                    SettingNumber {
                        objectName: "dppPse"
                        title: qsTr("PSE result")
                        value: videoTab.part ? videoTab.part.PSE : 0
                        onChosen: videoTab.part.PSE = value
                    }
                    SettingSwitch {
                        objectName: "dppProductPlacementSwitch"
                        text: qsTr("product placement")
                        on: videoTab.part !== null && videoTab.part.productPlacement
                        onSwitched: videoTab.part.productPlacement = wanted
                    }
                    TextFields {
                        Layout.preferredWidth: Theme.buttonWidth * 2 + 40
                        part: videoTab.part
                        prefix: "dpp"
                        fields: [[qsTr("PSE manufacturer"), "manufacturer"], [qsTr("PSE model"), "model"],
                                 [qsTr("comments"), "videoComments"]]
                    }
                }
            }

            // Audio.
            RowLayout {
                id: audioTab
                readonly property DPPAudioSettings part: page.dpp ? page.dpp.audioSettings : null
                readonly property QtObject routing:
                    page.channel && page.channel.channelSettings ? page.channel.channelSettings.audioRouting(0) : null
                spacing: 24
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    SettingChoice {
                        objectName: "dppTrackLayoutList"
                        title: qsTr("track layout")
                        rows: 4
                        rowWidth: Theme.buttonWidth * 3
                        textRole: "tlName"
                        valueRole: "tlIndex"
                        model: audioTab.part && audioTab.routing
                               ? audioTab.part.tractLayoutModel(parseInt(audioTab.routing.numAudioChannelsToWrite)) : null
                        currentValue: audioTab.part ? audioTab.part.trackLayout : undefined
                        onChosen: audioTab.part.trackLayout = value
                    }
                    SettingChoice {
                        objectName: "dppAudioDescriptionList"
                        title: qsTr("audio description")
                        rows: 3
                        model: audioTab.part ? audioTab.part.audioDescriptions : []
                        currentIndex: audioTab.part ? audioTab.part.audioDescriptions.indexOf(audioTab.part.audioDescription) : -1
                        onChosen: audioTab.part.audioDescription = audioTab.part.audioDescriptions[index]
                    }
                    SettingNumber {
                        objectName: "dppLoudnessStandard"
                        title: qsTr("loudness standard")
                        value: audioTab.part ? audioTab.part.loudnessStandard : 0
                        onChosen: audioTab.part.loudnessStandard = value
                    }
                }
                LanguageChoice {
                    objectName: "dppPrimaryLanguageList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("primary language")
                    currentIndex: audioTab.part ? audioTab.part.primaryLanguage : -1
                    onChosen: audioTab.part.primaryLanguage = index
                }
                LanguageChoice {
                    objectName: "dppSecondaryLanguageList"
                    Layout.alignment: Qt.AlignTop
                    visible: audioTab.part !== null && audioTab.part.supportSeconadaryLanguage
                    title: qsTr("secondary language")
                    currentIndex: audioTab.part ? audioTab.part.secondaryLanguage : -1
                    onChosen: audioTab.part.secondaryLanguage = index
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    LanguageChoice {
                        objectName: "dppTertiaryLanguageList"
                        visible: audioTab.part !== null && audioTab.part.supportTertiaryLanguage
                        title: qsTr("tertiary language")
                        currentIndex: audioTab.part ? audioTab.part.tertiaryLanguage : -1
                        onChosen: audioTab.part.tertiaryLanguage = index
                    }
                    SettingField {
                        name: "dppAudioComment"
                        title: qsTr("comment")
                        fieldWidth: Theme.buttonWidth * 2
                        text: audioTab.part ? audioTab.part.audioComment : ""
                        onEdited: audioTab.part.audioComment = text
                    }
                }
            }

            // Access services.
            RowLayout {
                id: accessTab
                readonly property DPPAccessServiceSettings part: page.dpp ? page.dpp.accessServiceSettings : null
                spacing: 24
                SettingNumber {
                    objectName: "dppSigning"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("signing")
                    value: accessTab.part ? accessTab.part.signing : 0
                    onChosen: accessTab.part.signing = value
                }
                LanguageChoice {
                    objectName: "dppSigningLanguageList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("signing language")
                    currentIndex: accessTab.part ? accessTab.part.signingLanguage : -1
                    onChosen: accessTab.part.signingLanguage = index
                }
                SettingNumber {
                    objectName: "dppOpenCaption"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("open captions")
                    value: accessTab.part ? accessTab.part.openCaption : 0
                    onChosen: accessTab.part.openCaption = value
                }
                LanguageChoice {
                    objectName: "dppCaptionLanguageList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("captions language")
                    currentIndex: accessTab.part ? accessTab.part.captionLanguage : -1
                    onChosen: accessTab.part.captionLanguage = index
                }
            }

            // Additional information.
            RowLayout {
                id: infoTab
                readonly property DPPAditionalInfoSettings part: page.dpp ? page.dpp.aditionalInfoSettings : null
                spacing: 24
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    SettingSwitch {
                        objectName: "dppTextlessElementsSwitch"
                        text: qsTr("textless elements")
                        on: infoTab.part !== null && infoTab.part.textlessElements !== 0
                        onSwitched: infoTab.part.textlessElements = wanted ? 1 : 0
                    }
                    SettingSwitch {
                        objectName: "dppProgrammeTextSwitch"
                        text: qsTr("programme text")
                        on: infoTab.part !== null && infoTab.part.programmeText
                        onSwitched: infoTab.part.programmeText = wanted
                    }
                    PageButton {
                        objectName: "dppTodayButton"
                        Layout.preferredWidth: Theme.buttonWidth * 2
                        Layout.preferredHeight: Theme.buttonHeight
                        text: qsTr("completed today")
                        onClicked: infoTab.part.setCurrentDate()
                    }
                }
                LanguageChoice {
                    objectName: "dppProgrammeTextLanguageList"
                    Layout.alignment: Qt.AlignTop
                    enabled: infoTab.part !== null && infoTab.part.programmeText
                    title: qsTr("programme text language")
                    currentIndex: infoTab.part ? infoTab.part.language : -1
                    onChosen: infoTab.part.language = index
                }
                TextFields {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    part: infoTab.part
                    prefix: "dpp"
                    fields: [[qsTr("completion date (MM-dd-yyyy)"), "completionDate"],
                             [qsTr("contact e-mail"), "contactEmail"], [qsTr("contact telephone"), "contactTelephone"]]
                }
            }
        }
    }
}
