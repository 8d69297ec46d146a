import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Tessaray 1.0
import "../Components"

// The channel's own preferences (its input name and label, the 4:4:4 output, preroll, the
// longest MOV clip, the record timecode offset, video ranges, upconvert, playlist behaviours,
// what follows a recording), its remote control's timecode offsets with the ways to the deck
// emulation, jog mode and asset service pages, and the program's own (what a lost signal does
// to a recording, the switches of prefs.ini, tooltips, the window's cursor and frame).
Item {
    id: page
    objectName: "Prefs"

    // Both set by the setup page; all the page shows is the channel's.
    property QtObject tab: null
    property ChannelUIManager channel: null
    readonly property ChannelSpecificSettings settings: channel ? channel.channelSettings : null
    readonly property RemoteCtrlSettings remote: settings ? settings.remoteCtrl : null
    readonly property PreferencesManager prefs: ui.preferences

    Flickable {
        anchors.fill: parent
        contentWidth: columns.implicitWidth
        contentHeight: columns.implicitHeight
        clip: true

        RowLayout {
            id: columns
            spacing: Theme.settingColumnSpacing

            GridLayout {
                Layout.alignment: Qt.AlignTop
                columns: 2
                columnSpacing: Theme.settingSpacing
                rowSpacing: 4
                enabled: page.settings !== null

                SettingLabel { text: qsTr("input name") }
                TextField {
                    objectName: "prefsInputNameField"
                    Layout.preferredWidth: Theme.fieldWidth
                    text: page.settings ? page.settings.inputName : ""
                    onEditingFinished: page.settings.inputName = text
                }
                SettingLabel { text: qsTr("input label") }
                TextField {
                    objectName: "prefsInputLabelField"
                    Layout.preferredWidth: Theme.fieldWidth
                    text: page.settings ? page.settings.inputLabel : ""
                    onEditingFinished: page.settings.inputLabel = text
                }
                SettingLabel { text: qsTr("444 output") }
                SettingChoice {
                    objectName: "prefs444OutputList"
                    inLine: true
                    valueRole: "value"
                    model: ListModel {
                        ListElement { name: qsTr("single"); value: ChannelSpecificSettings.SingleLink }
                        ListElement { name: qsTr("dual A"); value: ChannelSpecificSettings.DualLinkA }
                        ListElement { name: qsTr("dual B"); value: ChannelSpecificSettings.DualLinkB }
                    }
                    currentValue: page.settings ? page.settings._444output : -1
                    onChosen: page.settings._444output = value
                }
                SettingLabel { text: qsTr("preroll (s)") }
                SpinBox {
                    objectName: "prefsPrerollBox"
                    from: 0
                    to: 60
                    value: page.settings ? page.settings.preroll : 0
                    onValueModified: page.settings.preroll = value
                }
                SettingLabel { text: qsTr("max MOV clip") }
                TextField {
                    objectName: "prefsMaxClipDurationField"
                    Layout.preferredWidth: Theme.shortFieldWidth
                    font.family: Theme.monospace
                    inputMask: "99:99"
                    text: page.settings ? page.settings.maxH264Duration : ""
                    onEditingFinished: page.settings.maxH264Duration = text
                }
                SettingLabel { text: qsTr("rec TC offset") }
                RowLayout {
                    SettingSwitch {
                        objectName: "prefsRecTCOffsetSwitch"
                        on: page.settings !== null && page.settings.recTCOffsetEnabled
                        onSwitched: page.settings.recTCOffsetEnabled = wanted
                    }
                    TextField {
                        objectName: "prefsRecTCOffsetField"
                        Layout.preferredWidth: Theme.shortFieldWidth
                        font.family: Theme.monospace
                        inputMask: "99:99:99:99"
                        text: page.settings ? page.settings.recTCOffset : ""
                        onEditingFinished: page.settings.recTCOffset = text
                    }
                }
                // The offset's sign under it, so that this column leaves the program's its room.
                SettingSwitch {
                    objectName: "prefsRecTCOffsetNegativeSwitch"
                    Layout.row: 6
                    Layout.column: 1
                    text: qsTr("minus")
                    on: page.settings !== null && page.settings.recTCOffsetNegative
                    onSwitched: page.settings.recTCOffsetNegative = wanted
                }
                SettingLabel { text: qsTr("input range") }
                SettingChoice {
                    objectName: "prefsInputRangeList"
                    inLine: true
                    valueRole: "value"
                    model: ranges
                    currentValue: page.settings ? page.settings.inputRange : -1
                    onChosen: page.settings.inputRange = value
                }
                SettingLabel { text: qsTr("output range") }
                SettingChoice {
                    objectName: "prefsOutputRangeList"
                    inLine: true
                    valueRole: "value"
                    model: ranges
                    currentValue: page.settings ? page.settings.outputRange : -1
                    onChosen: page.settings.outputRange = value
                }
                SettingLabel { text: qsTr("upconvert") }
                SettingChoice {
                    objectName: "prefsUpconvertList"
                    inLine: true
                    valueRole: "value"
                    model: ListModel {
                        ListElement { name: qsTr("off"); value: ChannelSpecificSettings.Off }
                        ListElement { name: qsTr("anamorphic"); value: ChannelSpecificSettings.Anamorphic }
                        ListElement { name: qsTr("pillar"); value: ChannelSpecificSettings.Pillar }
                    }
                    currentValue: page.settings ? page.settings.upconvertMode : -1
                    onChosen: page.settings.upconvertMode = value
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4

                GridLayout {
                    columns: 2
                    columnSpacing: Theme.settingSpacing
                    rowSpacing: 4
                    enabled: page.settings !== null

                    SettingLabel { text: qsTr("playlist play") }
                    SettingChoice {
                        objectName: "prefsPlaylistPlayList"
                        inLine: true
                        valueRole: "value"
                        model: ListModel {
                            ListElement { name: qsTr("stop"); value: ChannelSpecificSettings.StopAtCurrent }
                            ListElement { name: qsTr("next"); value: ChannelSpecificSettings.StopAtNext }
                            ListElement { name: qsTr("all"); value: ChannelSpecificSettings.Continuous }
                        }
                        currentValue: page.settings ? page.settings.playlistPlayBehavior : -1
                        onChosen: page.settings.playlistPlayBehavior = value
                    }
                    SettingLabel { text: qsTr("playlist cue") }
                    SettingChoice {
                        objectName: "prefsPlaylistCueList"
                        inLine: true
                        valueRole: "value"
                        model: ListModel {
                            ListElement { name: qsTr("end"); value: ChannelSpecificSettings.CueEndOfCurrent }
                            ListElement { name: qsTr("next"); value: ChannelSpecificSettings.CueStartOfNext }
                        }
                        currentValue: page.settings ? page.settings.playlistCueBehavior : -1
                        onChosen: page.settings.playlistCueBehavior = value
                    }
                }
                Row {
                    spacing: 8
                    enabled: page.settings !== null

                    SettingSwitch {
                        objectName: "prefsEEModeAfterRecordSwitch"
                        text: qsTr("E-E after rec")
                        on: page.settings !== null && page.settings.EEModeAfterRecord
                        onSwitched: page.settings.EEModeAfterRecord = wanted
                    }
                    SettingSwitch {
                        objectName: "prefsGOPTimecodeSwitch"
                        text: qsTr("GOP timecode")
                        on: page.settings !== null && page.settings.useGOPTimecode
                        onSwitched: page.settings.useGOPTimecode = wanted
                    }
                }

                SettingLabel {
                    Layout.topMargin: 8
                    text: qsTr("remote control")
                    font.pointSize: Theme.headingPointSize
                }
                GridLayout {
                    columns: 2
                    columnSpacing: Theme.settingSpacing
                    rowSpacing: 4
                    enabled: page.remote !== null

                    SettingSwitch {
                        objectName: "prefsMasterTcOffsetSwitch"
                        text: qsTr("master offset")
                        on: page.remote !== null && page.remote.masterTcOffsetEnabled
                        onSwitched: page.remote.masterTcOffsetEnabled = wanted
                    }
                    SpinBox {
                        objectName: "prefsMasterTcOffsetBox"
                        from: -99
                        to: 99
                        value: page.remote ? page.remote.masterTcOffset : 0
                        onValueModified: page.remote.masterTcOffset = value
                    }
                    SettingSwitch {
                        objectName: "prefsSlaveTcOffsetSwitch"
                        text: qsTr("slave offset")
                        on: page.remote !== null && page.remote.slaveTcOffsetEnabled
                        onSwitched: page.remote.slaveTcOffsetEnabled = wanted
                    }
                    SpinBox {
                        objectName: "prefsSlaveTcOffsetBox"
                        from: -99
                        to: 99
                        value: page.remote ? page.remote.slaveTcOffset : 0
                        onValueModified: page.remote.slaveTcOffset = value
                    }
                    SettingSwitch {
                        objectName: "prefsAutoEditSwitch"
                        Layout.columnSpan: 2
                        text: qsTr("auto edit")
                        on: page.remote !== null && page.remote.autoStatus
                        onSwitched: page.remote.autoStatus = wanted
                    }
                }
                Row {
                    spacing: 8
                    PageButton {
                        objectName: "prefsDeckEmulationButton"
                        width: Math.max(Theme.buttonWidth, implicitWidth)
                        height: Theme.buttonHeight
                        text: qsTr("deck emulation")
                        onClicked: ui.deckEmulationView().open()
                    }
                    PageButton {
                        objectName: "prefsJogModeButton"
                        width: Math.max(Theme.buttonWidth, implicitWidth)
                        height: Theme.buttonHeight
                        text: qsTr("jog mode")
                        onClicked: ui.switchToJogModeSetupView()
                    }
                    PageButton {
                        objectName: "prefsAssetServiceButton"
                        width: Math.max(Theme.buttonWidth, implicitWidth)
                        height: Theme.buttonHeight
                        text: qsTr("asset service")
                        onClicked: ui.switchToInterplaySetupView()
                    }
                }

                // The program window's cursor, frame and tooltips, and the reset of every
                // preference, kept apart from the program's other preferences, in this column,
                // where the page has room to show them.
                Row {
                    Layout.topMargin: 8
                    spacing: Theme.settingSpacing

                    SettingSwitch {
                        objectName: "prefsMouseSwitch"
                        text: qsTr("mouse")
                        on: debug !== null && debug.mouse
                        onSwitched: debug.mouse = wanted
                    }
                    SettingSwitch {
                        objectName: "prefsWindowSwitch"
                        text: qsTr("window")
                        on: debug !== null && debug.windowMode
                        // Where the frame takes effect only at the next start, the switch is stored
                        // and the program restarted once the operator agreed.
                        onSwitched: {
                            if (!debug.isVl2) {
                                debug.windowMode = wanted
                                return
                            }
                            restartQuestion.ask(qsTr("WARNING!!! The program will be restarted, do you wish to continue?"),
                                                function() {
                                                    debug.setWindowMode(wanted, false)
                                                    ui.restart()
                                                })
                        }
                    }
                    SettingSwitch {
                        objectName: "prefsTooltipsSwitch"
                        text: qsTr("tooltips")
                        on: ui.showTooltips
                        onSwitched: ui.showTooltips = wanted
                    }
                }
                PageButton {
                    objectName: "prefsResetButton"
                    Layout.preferredWidth: Theme.buttonWidth
                    Layout.preferredHeight: Theme.buttonHeight
                    enabled: page.prefs !== null
                    text: qsTr("reset all")
                    onClicked: resetQuestion.ask(qsTr("Reset every preference to its default and restart the program?"),
                                                 function() {
                                                     page.prefs.resetAllToDefaults()
                                                     ui.restart()
                                                 })
                }
            }

            // The program's own preferences, one to a row: the window leaves this column room
            // for no more.
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4

                SettingChoice {
                    objectName: "prefsSignalLossList"
                    // One above the other: the screen's width leaves this column no room for three.
                    rowWidth: Theme.buttonWidth
                    valueRole: "value"
                    enabled: page.prefs !== null
                    title: qsTr("on signal loss")
                    model: ListModel {
                        ListElement { name: qsTr("stop rec"); value: 0 }
                        ListElement { name: qsTr("blank"); value: 1 }
                        ListElement { name: qsTr("repeat"); value: 2 }
                    }
                    currentValue: page.prefs ? page.prefs.signalLossBehavior : -1
                    onChosen: page.prefs.signalLossBehavior = value
                }
                SettingSwitch {
                    objectName: "prefsSafeModeSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("safe mode")
                    on: page.prefs !== null && page.prefs.safeMode
                    onSwitched: page.prefs.safeMode = wanted
                }
                SettingSwitch {
                    objectName: "prefsLiveModeSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("live mode")
                    on: page.prefs !== null && page.prefs.liveMode
                    onSwitched: page.prefs.liveMode = wanted
                }
                SettingSwitch {
                    objectName: "prefs3GbpsSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("3 Gbps")
                    on: page.prefs !== null && page.prefs._3gbps
                    onSwitched: page.prefs._3gbps = wanted
                }
                SettingSwitch {
                    objectName: "prefs444OutSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("444 out")
                    on: page.prefs !== null && page.prefs._444out
                    onSwitched: page.prefs._444out = wanted
                }
                SettingSwitch {
                    objectName: "prefsShortStopPressSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("tap stops")
                    on: page.prefs !== null && page.prefs.shortStopPress
                    onSwitched: page.prefs.shortStopPress = wanted
                }
                SettingSwitch {
                    objectName: "prefsRecStopSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("rec is stop")
                    on: page.prefs !== null && page.prefs.recStop
                    onSwitched: page.prefs.recStop = wanted
                }
                SettingSwitch {
                    objectName: "prefsOnscreenKeyboardSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("keyboard")
                    on: page.prefs !== null && page.prefs.useOnscreenKeyboard
                    onSwitched: page.prefs.useOnscreenKeyboard = wanted
                }
                SettingSwitch {
                    objectName: "prefsWindowsDriveMappingSwitch"
                    enabled: page.prefs !== null
                    text: qsTr("drive letters")
                    on: page.prefs !== null && page.prefs.useWindowsDriveMapping
                    onSwitched: page.prefs.useWindowsDriveMapping = wanted
                }
                SettingSwitch {
                    objectName: "prefsOldDriveMappingSwitch"
                    visible: ui.vj
                    enabled: page.prefs !== null
                    text: qsTr("old drive map")
                    on: page.prefs !== null && page.prefs.oldVjDriveMapping
                    onSwitched: page.prefs.oldVjDriveMapping = wanted
                }
            }
        }
    }

    // The video ranges of the input and the output.
    ListModel {
        id: ranges
        ListElement { name: "CGR"; value: ChannelSpecificSettings.CGR }
        ListElement { name: "SMPTE"; value: ChannelSpecificSettings.SMPTE }
    }

    ConfirmDialog {
        id: resetQuestion
        objectName: "prefsResetQuestion"
    }
    ConfirmDialog {
        id: restartQuestion
        objectName: "prefsRestartQuestion"
    }
}
