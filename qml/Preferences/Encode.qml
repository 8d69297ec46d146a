import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// One encoder of the channel's project: whether it records, the codec, quality and wrapper it
// records with (each list offers only what can be recorded with the present input, and a tap
// goes through the encoder's own setter), the drives it writes to by bay, its XML sidecar, the
// segmenting and the record mode (chosen on the first encoder, which the others follow), its
// switches, and the ways to its own setup pages and folder choosers. The tab names the encoder;
// a tab without an index shows the first one.
Item {
    id: page
    objectName: "Encode"

    property QtObject tab: null
    property ChannelUIManager channel: ui.currentChannel
    readonly property int encoderIndex: tab && tab.index !== undefined ? tab.index : 0
    readonly property ProjectSettings project: channel ? channel.projectSettings : null
    readonly property EncodeSettings encoder: project ? project.encode(encoderIndex) : null
    readonly property DriveAssignmentSettings drives:
        channel && channel.channelSettings ? channel.channelSettings.driveAssignments(encoderIndex) : null

    // A folder chooser's caption over the folder chosen, if any.
    function folderText(caption, folder) {
        return folder === "" ? caption : caption + "\n" + folder
    }

    // Narrow enough for the touch screen's width; what is lower scrolls.
    Flickable {
        anchors.fill: parent
        contentWidth: content.implicitWidth
        contentHeight: content.implicitHeight
        clip: true

        // Spaced so that every row fits a window 600 pixels high.
        ColumnLayout {
            id: content
            spacing: 8

            RowLayout {
                spacing: 16

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 8

                    SettingChoiceList {
                        objectName: "encodeCodecList"
                        title: qsTr("codec")
                        choices: page.encoder ? page.encoder.codecs : null
                        rowPrefix: "encodeCodec_"
                        columns: 3
                    }

                    SettingChoiceList {
                        objectName: "encodeQualityList"
                        title: qsTr("quality")
                        choices: page.encoder ? page.encoder.qualities : null
                        rowPrefix: "encodeQuality_"
                        // As wide as the codecs above, so that ProRes's five take two rows.
                        columns: 3
                        maximumHeight: Theme.touchRowHeight * 2 + 4
                    }
                }

                SettingChoiceList {
                    objectName: "encodeWrapperList"
                    Layout.alignment: Qt.AlignTop
                    title: qsTr("wrapper")
                    choices: page.encoder ? page.encoder.wrappers : null
                    rowPrefix: "encodeWrapper_"
                    columns: 2
                    buttonWidth: Theme.buttonWidth * 2 - 40
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 8

                    SettingChoiceList {
                        objectName: "encodeWriteModeList"
                        title: qsTr("drive mode")
                        choices: page.drives ? page.drives.writeModes : null
                        rowPrefix: "encodeWriteMode_"
                        columns: 1
                        buttonWidth: Theme.buttonWidth - 20
                    }

                    DriveChoiceList {
                        objectName: "encodePrimaryDriveList"
                        title: qsTr("primary drive")
                        drives: page.drives ? page.drives.primaryDrives : null
                        rowPrefix: "encodePrimaryDrive_"
                    }

                    DriveChoiceList {
                        objectName: "encodeSecondaryDriveList"
                        visible: page.drives !== null && !page.drives.singleDiskMode
                        title: qsTr("secondary drive")
                        drives: page.drives ? page.drives.secondaryDrives : null
                        rowPrefix: "encodeSecondaryDrive_"
                    }
                }
            }

            RowLayout {
                spacing: 16

                SettingChoice {
                    objectName: "encodeXmlMode"
                    Layout.alignment: Qt.AlignTop
                    inLine: true
                    buttonWidth: Theme.buttonWidth - 36
                    enabled: page.encoder !== null
                    title: qsTr("XML sidecar")
                    textRole: "label"
                    valueRole: "value"
                    nameRole: "name"
                    model: ListModel {
                        ListElement { value: EncodeSettings.No; name: "off"; label: qsTr("off") }
                        ListElement { value: EncodeSettings.Msg; name: "msg"; label: qsTr("msg") }
                        ListElement { value: EncodeSettings.Tessaray; name: "tessaray"; label: qsTr("tessaray") }
                        ListElement { value: EncodeSettings.AS11Sidecar; name: "as-11"; label: qsTr("as-11") }
                        ListElement { value: EncodeSettings.Vizuzore; name: "vizuzore"; label: qsTr("vizuzore") }
                        ListElement { value: EncodeSettings.Doze; name: "doze"; label: qsTr("doze") }
                    }
                    currentValue: page.encoder ? page.encoder.generateXML : undefined
                    onChosen: page.encoder.generateXML = value
                }

                // The first encoder leads: the project gives the others its segmenting.
                SettingChoice {
                    objectName: "encodeSegmentMode"
                    Layout.alignment: Qt.AlignTop
                    inLine: true
                    buttonWidth: Theme.buttonWidth - 36
                    enabled: page.encoder !== null && page.encoderIndex === 0
                    title: qsTr("segments")
                    textRole: "label"
                    valueRole: "value"
                    nameRole: "name"
                    model: ListModel {
                        ListElement { value: ProxySegmentRecordMode.No; name: "no"; label: qsTr("no") }
                        ListElement { value: ProxySegmentRecordMode.Incremental; name: "increment"; label: qsTr("increment") }
                        ListElement { value: ProxySegmentRecordMode.Manual; name: "manual"; label: qsTr("manual") }
                        ListElement { value: ProxySegmentRecordMode.TCBreak; name: "tc_break"; label: qsTr("tc break") }
                    }
                    currentValue: page.encoder ? page.encoder.segmentModeInt : undefined
                    onChosen: page.encoder.segmentModeInt = value
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    visible: page.encoder !== null && page.encoder.segmentModeInt === ProxySegmentRecordMode.Incremental
                    spacing: 4

                    Label {
                        text: qsTr("frames a segment")
                        color: Theme.text
                        font.pointSize: Theme.headingPointSize
                    }
                    // The encoder raises a duration below its minimum, which the field then shows.
                    TextField {
                        objectName: "encodeSegmentDuration"
                        Layout.preferredWidth: Theme.buttonWidth
                        Layout.preferredHeight: Theme.rowHeight
                        enabled: page.encoderIndex === 0
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator { bottom: 0 }
                        text: page.encoder ? page.encoder.segmentDuration : ""
                        onEditingFinished: {
                            page.encoder.segmentDuration = parseInt(text)
                            text = Qt.binding(function() { return page.encoder ? page.encoder.segmentDuration : "" })
                        }
                    }
                }
            }

            Flow {
                Layout.preferredWidth: page.width
                spacing: 8

                SettingSwitch {
                    objectName: "encodeEnabledSwitch"
                    text: qsTr("enabled")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.enabled === true
                    onSwitched: page.encoder.enabled = wanted
                }
                SettingSwitch {
                    objectName: "encodeCbrSwitch"
                    text: qsTr("CBR")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.CBR === true
                    onSwitched: page.encoder.CBR = wanted
                }
                SettingSwitch {
                    objectName: "encodeLetterboxSwitch"
                    text: qsTr("letterbox")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.letterbox === true
                    onSwitched: page.encoder.letterbox = wanted
                }
                SettingSwitch {
                    objectName: "encodeAnamorphicSwitch"
                    text: qsTr("anamorphic")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.anamorphic === true
                    onSwitched: page.encoder.anamorphic = wanted
                }
                SettingSwitch {
                    objectName: "encodeKmlSwitch"
                    text: qsTr("write KML")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.writeKMLModeBool === true
                    onSwitched: page.encoder.writeKMLModeBool = wanted
                }
                SettingSwitch {
                    objectName: "encodeOverrideXmlPathSwitch"
                    text: qsTr("own XML folder")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.overrideXMLPath === true
                    onSwitched: page.encoder.overrideXMLPath = wanted
                }
                SettingSwitch {
                    objectName: "encodeOverrideAafPathSwitch"
                    text: qsTr("own AAF folder")
                    enabled: page.encoder !== null
                    on: page.encoder !== null && page.encoder.overrideAAFPath === true
                    onSwitched: page.encoder.overrideAAFPath = wanted
                }
                SettingSwitch {
                    objectName: "encodeOverridePrimaryPathSwitch"
                    text: qsTr("own primary folder")
                    enabled: page.drives !== null
                    on: page.drives !== null && page.drives.overridePrimaryPath === true
                    onSwitched: page.drives.overridePrimaryPath = wanted
                }

                // The first encoder leads here too: the project gives the others its record
                // mode. Insert recording records into the clip loaded for the insert; in pause
                // and seek in file recording, a take goes on in its files after a pause. Named
                // beside its buttons, so that it takes no more height than a switch.
                RowLayout {
                    spacing: 8

                    SettingLabel {
                        text: qsTr("record mode")
                    }
                    SettingChoice {
                        objectName: "encodeRecordMode"
                        inLine: true
                        buttonWidth: Theme.buttonWidth - 36
                        enabled: page.encoder !== null && page.encoderIndex === 0
                        textRole: "label"
                        valueRole: "value"
                        nameRole: "name"
                        model: ListModel {
                            ListElement { value: EncodeSettings.NormalRecord; name: "normal"; label: qsTr("normal") }
                            ListElement { value: EncodeSettings.PauseRecord; name: "pause"; label: qsTr("pause") }
                            ListElement { value: EncodeSettings.SeekRecord; name: "seek_in_file"; label: qsTr("seek in file") }
                            ListElement { value: EncodeSettings.InsertRecord; name: "insert"; label: qsTr("insert") }
                        }
                        currentValue: page.encoder ? page.encoder.recordMode : undefined
                        onChosen: page.encoder.recordMode = value
                    }
                }
            }

            Flow {
                Layout.preferredWidth: page.width
                spacing: 8

                PageButton {
                    objectName: "encodeKmlSetupButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("KML")
                    enabled: page.encoder !== null
                    onClicked: ui.writeKMLSetupView().open(page.encoderIndex)
                }
                PageButton {
                    objectName: "encodeDppMetadataButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("DPP metadata")
                    enabled: page.encoder !== null
                    onClicked: ui.switchToDPPMetadataView()
                }
                PageButton {
                    objectName: "encodeBurnInButton"
                    width: Theme.buttonWidth
                    height: Theme.buttonHeight
                    text: qsTr("burn-ins")
                    enabled: page.encoder !== null
                    onClicked: ui.textBurnView().open(page.encoderIndex)
                }
                PageButton {
                    objectName: "encodeXmlPathButton"
                    width: Theme.buttonWidth + 40
                    height: Theme.buttonHeight
                    text: page.folderText(qsTr("XML folder"), page.encoder ? page.encoder.XMLPath : "")
                    enabled: page.encoder !== null
                    onClicked: ui.switchToOverrideXMLPathView(page.encoder)
                }
                PageButton {
                    objectName: "encodeAafPathButton"
                    width: Theme.buttonWidth + 40
                    height: Theme.buttonHeight
                    text: page.folderText(qsTr("AAF folder"), page.encoder ? page.encoder.AAFPath : "")
                    enabled: page.encoder !== null
                    onClicked: ui.switchToOverrideAAFPathView(page.encoder)
                }
                PageButton {
                    objectName: "encodePrimaryPathButton"
                    width: Theme.buttonWidth + 40
                    height: Theme.buttonHeight
                    text: page.folderText(qsTr("primary folder"), page.drives ? page.drives.primaryPath : "")
                    enabled: page.drives !== null
                    onClicked: ui.switchToOverrideProjectPathView(page.drives, true)
                }
                PageButton {
                    objectName: "encodeSecondaryPathButton"
                    width: Theme.buttonWidth + 40
                    height: Theme.buttonHeight
                    text: page.folderText(qsTr("secondary folder"), page.drives ? page.drives.secondaryPath : "")
                    visible: page.drives !== null && !page.drives.singleDiskMode
                    onClicked: ui.switchToOverrideProjectPathView(page.drives, false)
                }
            }
        }
    }
}
