import QtQml 2.15
import Tessaray 1.0

// Binds every property of the project, logger, asset-service, audio routing, burn-in, LUT burn,
// input, channel, preview guide, name template, still capture, edit point, tape creation, trim,
// remote control, character output, deck emulation, programme metadata and automation settings and of the master
// clock by name, reads each one and writes each writable one back, as the pages do.
QtObject {
    property ProjectSettings project: ProjectSettings {}
    property LoggerSettings logger: LoggerSettings {}
    property AudioRoutingSettings audio: AudioRoutingSettings {}
    property LutBurnSettings lut: LutBurnSettings {}
    property InterplaySettings interplay: InterplaySettings {}
    property InputSettings input: InputSettings {}
    property ChannelSpecificSettings channel: project.channel(2)
    property NameTemplateSettings templates: project.nameTemplates(1)
    property ImageCaptureSettings stills: channel.imageCapture
    property DriveAssignmentSettings drives: channel.driveAssignments(1)
    property BurnInSettings burnIn: channel.burnIn(1)
    property TextBurnSettings gpsText: burnIn.GPSElement()
    property ImageBurnSettings clip: burnIn.clip()
    readonly property int textElements: burnIn.textBurnModel().length + burnIn.imageBurnModel().length
    property InsertModeSettings insert: InsertModeSettings {}
    property SeekModeSettings seek: SeekModeSettings {}
    property TapeCreatorSettings tape: TapeCreatorSettings {}
    property TrimSettings trim: TrimSettings {}
    property DPPMetadataSettings dpp: DPPMetadataSettings {}
    property OverlaySettings overlay: channel.overlay
    property OverlaySettings backup: OverlaySettings {}
    // A page's preview: its own safe part, switched on, with the edited values.
    property OverlaySettings preview: OverlaySettings {
        safe: SafeOverlayData { enabled: true; value: overlay.safe.value }
        aspect: AspectOverlayData {}
        letterbox: LetterboxOverlayData {}
        grid: GridOverlayData {}
    }
    property CharacterOutputSettings charOut: channel.charOut()
    property CharacterOutputSettings charOutBackup: CharacterOutputSettings {}
    property TimecodeBlockSettings tcBlock: charOut.timecode()
    property RemTimecodeBlockSettings remBlock: charOut.remTimecode()
    property FilenameBlockSettings fileBlock: charOut.fileName()
    property GpsBlockSettings gpsBlock: charOut.gps()
    property UserTextBlockSettings textBlock: charOut.userText()
    property AudioLevelsBlockSettings masterMeter: charOut.audioLevelsMaster()
    property AudioLevelsBlockSettings proxyMeter: charOut.audioLevelsProxy()
    property AudioLevelsBlockSettings playbackMeter: charOut.audioLevelsPlayback()
    property BaseBlockSettings looseBlock: BaseBlockSettings {}
    property RemoteCtrlSettings remote: RemoteCtrlSettings {}
    property RemoteCtrlSettings channelRemote: channel.remoteCtrl
    property DeckEmulationSettings deck: project.deckEmulationModeSettings
    property AutomationSettings automation: project.automation
    property SharedAutomationInfo shared: SharedAutomationInfo {}

    readonly property var values: [
        project.name, project.allowSpaces, project.sameTemplatesForAllEncoders, project.wildcards,
        project.userAudioLabels, project.director, project.dp, project.producer, project.location,
        project.tcSource, project.locked, project.recordLock, project.userLock, project.interplaySettings,
        project.input, project.numEncoders(), project.encode(1),
        interplay.available, interplay.enabled, interplay.multiResProxy, interplay.uri, interplay.username,
        interplay.password, interplay.url,
        logger.showErrors, logger.showWarnings, logger.showInfoMessages, logger.osdErrors, logger.osdWarnings,
        audio.numAudioChannelsToWrite, audio.audioRoutingData, audio.audioChannelLevels, audio.audioChannelDelays,
        audio.emptyDelays, audio.audioLabels, audio.numAudioChannelsToWriteInt(),
        lut.enabled, lut.file, lut.fileName,
        input.videoInputs, input.resolutions, input.frameRates, input.pixelFormats, input.syncs, input.audioInputs,
        input.videoInput, input.resolution, input.interlaced, input.height, input.frameRate, input.frameRateInt,
        input.frameRateFloat, input.timebase, input.psf, input.pixelFormat, input.isRgb, input.shortPixelFormat,
        input.syncSource, input.audioInputSource, input.numAudioChannelsInt, input.analogAudioAvailable,
        input.analogAudioSource, input.dolbyEEnabled, input.dolbyEMask, input.frameDropBehavior, input.aspectRatio,
        input.enabledSignalGenerator, input.audioFilePath, input.pictureFilePath, input.sequenceFilesPath,
        input.picture, input.enabledTone, input.dropFrame, input.duration, input.frequency, input.hdr,
        input.hdrTransferPQ, input.hdrMatrixConst, input.audioDelay(0), input.isAudioDelaysSet(),
        input.toneSettings(0), input.breakSettings(0), input.muteSettings(0),
        channel.inputName, channel.inputLabel, channel._444output, channel.preroll, channel.maxH264Duration,
        channel.playlistPlayBehavior, channel.playlistCueBehavior, channel.upconvert, channel.upconvertMode,
        channel.useGOPTimecode, channel.EEModeAfterRecord, channel.recTCOffsetEnabled, channel.recTCOffset,
        channel.recTCOffsetNegative, channel.inputRange, channel.outputRange, channel.imageCapture,
        channel.audioRouting(0), channel.burnIn(0), channel.lutBurn(1), channel.rangeToString(1),
        channel.stringToRange("CGR"), channel.overlay, overlay.aspect, overlay.letterbox, overlay.safe, overlay.grid,
        overlay.aspect.enabled, overlay.aspect.value, overlay.aspect.userValue, overlay.aspect.color,
        overlay.aspect.basicColor, overlay.aspect.opacity,
        overlay.letterbox.enabled, overlay.letterbox.value, overlay.letterbox.userValue, overlay.letterbox.color,
        overlay.letterbox.basicColor,
        overlay.safe.enabled, overlay.safe.box, overlay.safe.value, overlay.safe.userValue, overlay.safe.color,
        overlay.safe.basicColor, overlay.safe.opacity,
        overlay.grid.enabled, overlay.grid.grid, overlay.grid.value, overlay.grid.userValue, overlay.grid.color,
        overlay.grid.basicColor, overlay.grid.opacity,
        templates.primaryPath, templates.secondaryPath, templates.fileName, templates.tapeId,
        templates.primarySegSuffix, templates.primaryEdlSuffix, templates.secondarySegSuffix,
        templates.secondaryEdlSuffix, templates.isPrimarySegSuffix, templates.isPrimaryEdlSuffix,
        templates.isSecondarySegSuffix, templates.isSecondaryEdlSuffix,
        stills.filenameTemplate, stills.filepathTemplate, stills.currentColorSpace, stills.colorSpaceToString(0),
        stills.drives, stills.driveAssignments,
        drives.writeModes, drives.primaryDrives, drives.secondaryDrives, drives.singleDiskMode,
        drives.redundantDiskMode, drives.rolloverDiskMode, drives.primaryDrive, drives.secondaryDrive,
        drives.overridePrimaryPath, drives.primaryPath, drives.overrideSecondaryPath, drives.secondaryPath,
        burnIn.tc, burnIn.sysTime, burnIn.gps, burnIn.fileName, burnIn.enabled, burnIn.tcSource,
        burnIn.encoderTimecodeElement(), burnIn.systemTimeAndDateElement(), burnIn.filenameElement(),
        burnIn.frameNumberElement(), burnIn.userTextElement(), burnIn.stillImage(), burnIn.imageSequence(),
        gpsText.enabled, gpsText.position, gpsText.safe, gpsText.name, gpsText.shortName, gpsText.size,
        gpsText.textColor, gpsText.blockColor, gpsText.opacity, gpsText.text,
        clip.enabled, clip.position, clip.safe, clip.name, clip.shortName, clip.filePath,
        insert.inVideo, insert.outVideo, insert.inAudio, insert.outAudio, insert.inOutDuration, insert.preroll,
        insert.inVideoFrames, insert.outVideoFrames, insert.inAudioFrames, insert.outAudioFrames,
        insert.restripeTC, insert.restripeTCInt, insert.useSrcTC, insert.insertTC, insert.tapeID,
        insert.dropFrame, insert.ready, insert.inVideoSet, insert.inAudioSet, insert.outVideoSet,
        insert.outAudioSet, insert.audioActive, insert.videoActive, insert.remoteTrackArmDisabled,
        insert.insertCC, insert.isPreviewOnly, insert.startTC(), insert.endTC("00:00:01:00"), insert.timebase(),
        seek.in, seek.out, seek.inFrames, seek.outFrames, seek.inSet, seek.outSet, seek.tcFromFile, seek.timebase(),
        tape.audioMode, tape.startTimecode, tape.endTimecode, tape.duration, tape.dropFrame, tape.progress,
        tape.error, tape.audioChannelCount, tape.minNumAudioChannel, tape.maxNumAudioChannel,
        trim.name, trim.path, trim.filePath, trim.newFile, trim.error, trim.progress, trim.done,
        remote.rs422Mode, remote.rs422ModeInt, remote.tcpIpMode, remote.masterTcOffsetEnabled, remote.masterTcOffset,
        remote.slaveTcOffsetEnabled, remote.slaveTcOffset, remote.autoStatus, remote.jogModeStandard,
        remote.jogSensitive, channel.remoteCtrl, channelRemote.rs422ModeInt,
        channel.charOut(), charOut.snap, charOut.tcSource,
        tcBlock.x, tcBlock.y, tcBlock.width, tcBlock.height, tcBlock.fontSize, tcBlock.textColor,
        tcBlock.backColor, tcBlock.opacity, tcBlock.statusEnabled, tcBlock.timecodeEnabled,
        tcBlock.captionsEnabled, tcBlock.encNameEnabled, remBlock.remTimecodeEnabled, fileBlock.fileNameEnabled,
        gpsBlock.gpsEnabled, textBlock.textEnabled, textBlock.text, masterMeter.audioLevelsEnabled,
        proxyMeter.audioLevelsEnabled, playbackMeter.audioLevelsEnabled, looseBlock.x, looseBlock.fontSize,
        project.deckEmulationModeSettings, deck.current, deck.currentName, deck.deckEmulationName(0x2025),
        deck.deckEmulation("BVW_75"), deck.rowCount(),
        dpp.timecodesSettings, dpp.descriptiveSettings, dpp.videoSettings, dpp.audioSettings,
        dpp.accessServiceSettings, dpp.aditionalInfoSettings, dpp.supportedLanguages,
        dpp.timecodesSettings.timecodesModel, dpp.timecodesSettings.materialStart,
        dpp.timecodesSettings.lineUpStart, dpp.timecodesSettings.identifier,
        dpp.timecodesSettings.firstPartNumber,
        dpp.descriptiveSettings.currentShim, dpp.descriptiveSettings.currentShimName,
        dpp.descriptiveSettings.seriesTitle, dpp.descriptiveSettings.programmeTitle,
        dpp.descriptiveSettings.episodeTitle, dpp.descriptiveSettings.productNumber,
        dpp.descriptiveSettings.synopsis, dpp.descriptiveSettings.originator,
        dpp.descriptiveSettings.copyrightYear, dpp.descriptiveSettings.otherIdentifier,
        dpp.descriptiveSettings.type, dpp.descriptiveSettings.genre, dpp.descriptiveSettings.distributor,
        dpp.videoSettings.pictureRatio, dpp.videoSettings.pictureRatioStr, dpp.videoSettings.AFD,
        dpp.videoSettings.video3D, dpp.videoSettings.productPlacement, dpp.videoSettings.PSE,
        dpp.videoSettings.manufacturer, dpp.videoSettings.videoComments, dpp.videoSettings.model,
        dpp.videoSettings.pictureRatioModel, dpp.videoSettings.afdModel,
        dpp.audioSettings.audioDescriptions, dpp.audioSettings.trackLayout, dpp.audioSettings.trackLayoutStr,
        dpp.audioSettings.audioDescription, dpp.audioSettings.loudnessStandard,
        dpp.audioSettings.primaryLanguage, dpp.audioSettings.secondaryLanguage,
        dpp.audioSettings.tertiaryLanguage, dpp.audioSettings.supportSeconadaryLanguage,
        dpp.audioSettings.supportTertiaryLanguage, dpp.audioSettings.audioComment,
        dpp.accessServiceSettings.signing, dpp.accessServiceSettings.signingLanguage,
        dpp.accessServiceSettings.openCaption, dpp.accessServiceSettings.captionLanguage,
        dpp.aditionalInfoSettings.textlessElements, dpp.aditionalInfoSettings.programmeText,
        dpp.aditionalInfoSettings.language, dpp.aditionalInfoSettings.completionDate,
        dpp.aditionalInfoSettings.contactEmail, dpp.aditionalInfoSettings.contactTelephone,
        automation.triggers, automation.trigger, automation.autoRecOn, automation.tcSources, automation.tcSource,
        automation.manualParams, automation.deviceSources, automation.deviceParams, automation.triggerTCSources,
        automation.edlParams, automation.edlMode, automation.scheduleParams, automation.recRunParams,
        automation.rs422Params, automation.genTCTypes, automation.genTCType, automation.genTCDropFlag,
        automation.genTCSources, automation.genTCSource, automation.genTCPreset, automation.sdiOffset,
        automation.rs422Offset, automation.saveRecRunTC, automation.telecineOffset, automation.avidOffset,
        automation.masterLtcOffset, automation.irigOffset, automation.extLtc1Offset, automation.extLtc2Offset,
        automation.proTools, automation.forceRP188, automation.showIrigDateEnabled,
        shared.masterClockDeviceModes, shared.masterClockDeviceMode, shared.masterClockGenModes,
        shared.masterClockGenMode, shared.masterClockPresetEnabled, shared.masterClockPreset
    ]
    readonly property int undefinedCount: values.filter(function(value) { return value === undefined }).length

    Component.onCompleted: {
        project.allowSpaces = false
        project.sameTemplatesForAllEncoders = true
        project.userAudioLabels = project.userAudioLabels
        project.director = "Ann"
        project.dp = "Bo"
        project.producer = "Cy"
        project.location = "Dock 4"
        project.tcSource = project.tcSource
        project.userLock = true
        logger.showErrors = false
        logger.showWarnings = false
        logger.showInfoMessages = false
        logger.osdErrors = false
        logger.osdWarnings = true
        audio.audioRoutingData = audio.audioRoutingData
        audio.audioChannelLevels = audio.audioChannelLevels
        audio.audioChannelDelays = audio.audioChannelDelays
        audio.audioLabels = audio.audioLabels
        lut.enabled = true
        interplay.enabled = true
        interplay.multiResProxy = true
        interplay.uri = "Shows/Day1"
        interplay.username = "ops"
        interplay.password = "pw"
        interplay.url = "http://assets.local"
        lut.file = "C:/luts/a.cube"
        input.analogAudioSource = 0
        input.dolbyEEnabled = true
        input.dolbyEMask = 3
        input.frameDropBehavior = InputSettings.DropIgnore
        input.aspectRatio = "16x9"
        input.enabledSignalGenerator = true
        input.audioFilePath = "C:/tones/a.wav"
        input.pictureFilePath = "C:/stills/a.png"
        input.sequenceFilesPath = "C:/seq"
        input.picture = 2
        input.enabledTone = false
        input.dropFrame = true
        input.duration = 0.25
        input.frequency = 2
        input.hdr = true
        input.hdrTransferPQ = true
        input.hdrMatrixConst = true
        input.setAudioDelay(0, 4)
        input.setToneSettings(1, 3)
        input.setBreakSettings(1, true)
        input.setMuteSettings(1, true)
        channel.inputName = "Cam C"
        channel.inputLabel = "wide"
        channel._444output = ChannelSpecificSettings.DualLinkB
        channel.preroll = 3
        channel.maxH264Duration = "01:00"
        channel.playlistPlayBehavior = ChannelSpecificSettings.Continuous
        channel.playlistCueBehavior = ChannelSpecificSettings.CueEndOfCurrent
        channel.upconvertMode = ChannelSpecificSettings.Pillar
        channel.useGOPTimecode = true
        channel.EEModeAfterRecord = true
        channel.recTCOffsetEnabled = true
        channel.recTCOffset = "01:00:00:00"
        channel.recTCOffsetNegative = true
        channel.inputRange = ChannelSpecificSettings.SMPTE
        channel.outputRange = ChannelSpecificSettings.CGR
        overlay.aspect.enabled = true
        overlay.aspect.value = 2.39
        overlay.aspect.userValue = 1.85
        overlay.aspect.basicColor = overlay.letterbox.basicColor
        overlay.aspect.opacity = 80
        overlay.letterbox.enabled = true
        overlay.letterbox.value = 100
        overlay.letterbox.userValue = 80
        overlay.letterbox.basicColor = overlay.letterbox.basicColor
        overlay.safe.enabled = true
        overlay.safe.box = false
        overlay.safe.value = Qt.size(95, 85)
        overlay.safe.userValue = Qt.size(75, 75)
        overlay.safe.basicColor = overlay.safe.basicColor
        overlay.safe.opacity = 60
        overlay.grid.enabled = true
        overlay.grid.value = Qt.size(1, 1)
        overlay.grid.userValue = Qt.size(16, 9)
        overlay.grid.basicColor = overlay.grid.basicColor
        overlay.grid.opacity = 40
        backup.copyFrom(overlay)
        overlay.letterbox = null
        templates.primaryPath = "\\%P"
        templates.secondaryPath = "\\%P"
        templates.fileName = "%P_%t"
        templates.tapeId = "%P"
        templates.primarySegSuffix = "_s"
        templates.primaryEdlSuffix = "_e"
        templates.secondarySegSuffix = "_s"
        templates.secondaryEdlSuffix = "_e"
        templates.isPrimarySegSuffix = false
        templates.isPrimaryEdlSuffix = false
        templates.isSecondarySegSuffix = false
        templates.isSecondaryEdlSuffix = false
        stills.filenameTemplate = "%P"
        stills.filepathTemplate = "\\stills\\"
        stills.currentColorSpace = ImageCaptureSettings.RGB
        drives.overridePrimaryPath = true
        drives.overrideSecondaryPath = true
        drives.setPrimaryPathAndOverride("E:\\takes")
        burnIn.enabled = true
        burnIn.tcSource = 6
        gpsText.enabled = true
        gpsText.position = TextBurnSettings.QmlBottomRight
        gpsText.safe = 90
        gpsText.size = 30
        gpsText.textColor = "yellow"
        gpsText.blockColor = "blue"
        gpsText.opacity = 50
        gpsText.text = "N 52"
        clip.enabled = true
        clip.position = TextBurnSettings.QmlCenter
        clip.safe = 85
        clip.filePath = "D:/clips/logo.mov"
        burnIn.save()
        insert.inVideoFrames = 2
        insert.outVideoFrames = 4
        insert.inAudioFrames = 2
        insert.outAudioFrames = 4
        insert.restripeTC = "10:00:00:00"
        insert.useSrcTC = true
        insert.insertTC = true
        insert.tapeID = "T1"
        insert.dropFrame = true
        insert.audioActive = false
        insert.videoActive = true
        insert.remoteTrackArmDisabled = true
        insert.insertCC = true
        insert.isPreviewOnly = true
        seek.inFrames = 5
        seek.outFrames = 9
        seek.tcFromFile = false
        tape.audioMode = TapeCreatorSettings.TrackLayoutMode
        tape.startTimecode = "01:00:00:00"
        tape.endTimecode = "02:00:00:00"
        tape.dropFrame = true
        tape.error = ""
        tape.audioChannelCount = 8
        tape.minNumAudioChannel = 1
        tape.maxNumAudioChannel = 16
        trim.filePath = "E:\\out\\cut.mov"
        trim.newFile = true
        trim.error = ""
        trim.done = false
        remote.rs422Mode = RemoteCtrlSettings.Master
        remote.tcpIpMode = RemoteCtrlSettings.SlaveVdcp
        remote.masterTcOffsetEnabled = true
        remote.masterTcOffset = -5
        remote.slaveTcOffsetEnabled = true
        remote.slaveTcOffset = 5
        remote.autoStatus = true
        remote.jogModeStandard = false
        remote.jogSensitive = 2
        channelRemote.rs422Mode = RemoteCtrlSettings.Master
        channelRemote.autoStatus = true
        charOut.snap = true
        charOut.tcSource = 6
        tcBlock.x = 0.25
        tcBlock.y = 0.5
        tcBlock.width = 200
        tcBlock.height = 40
        tcBlock.fontSize = 100
        tcBlock.textColor = "yellow"
        tcBlock.backColor = "blue"
        tcBlock.opacity = 50
        tcBlock.statusEnabled = false
        tcBlock.timecodeEnabled = true
        tcBlock.captionsEnabled = false
        tcBlock.encNameEnabled = false
        tcBlock.chooseTextColor()
        tcBlock.chooseBackColor()
        remBlock.remTimecodeEnabled = false
        fileBlock.fileNameEnabled = false
        gpsBlock.gpsEnabled = true
        textBlock.textEnabled = true
        textBlock.text = "Cam Q"
        masterMeter.audioLevelsEnabled = false
        proxyMeter.audioLevelsEnabled = true
        playbackMeter.audioLevelsEnabled = true
        looseBlock.setMinSize(5, 6)
        charOutBackup.copyFrom(charOut)
        deck.current = deck.deckEmulation("HDW_M2000")
        automation.trigger = automation.trigger
        automation.tcSource = automation.tcSource
        automation.manualParams = automation.manualParams
        automation.deviceParams = automation.deviceParams
        automation.edlParams = automation.edlParams
        automation.scheduleParams = automation.scheduleParams
        automation.recRunParams = automation.recRunParams
        automation.rs422Params = automation.rs422Params
        automation.genTCType = automation.genTCType
        automation.genTCDropFlag = true
        automation.genTCSource = automation.genTCSource
        automation.genTCPreset = "01:00:00:00"
        automation.sdiOffset = 1
        automation.rs422Offset = -1
        automation.saveRecRunTC = true
        automation.telecineOffset = 7
        automation.avidOffset = 3
        automation.masterLtcOffset = 2
        automation.irigOffset = -1500
        automation.extLtc1Offset = 5
        automation.extLtc2Offset = -5
        automation.proTools = true
        automation.forceRP188 = true
        automation.showIrigDateEnabled = true
        shared.masterClockDeviceMode = shared.masterClockDeviceMode
        shared.masterClockGenMode = shared.masterClockGenMode
        shared.masterClockPresetEnabled = true
        shared.masterClockPreset = "02:00:00:00"
    }
}
