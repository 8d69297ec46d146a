import QtQml 2.15
import Tessaray 1.0

// Binds every property of the project, logger, asset-service, audio routing and LUT burn and input settings by name, reads each one and writes
// each writable one back, as the pages do.
QtObject {
    property ProjectSettings project: ProjectSettings {}
    property LoggerSettings logger: LoggerSettings {}
    property AudioRoutingSettings audio: AudioRoutingSettings {}
    property LutBurnSettings lut: LutBurnSettings {}
    property InterplaySettings interplay: InterplaySettings {}
    property InputSettings input: InputSettings {}

    readonly property var values: [
        project.name, project.allowSpaces, project.sameTemplatesForAllEncoders, project.wildcards,
        project.userAudioLabels, project.director, project.dp, project.producer, project.location,
        project.tcSource, project.locked, project.recordLock, project.userLock, project.interplaySettings,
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
        input.toneSettings(0), input.breakSettings(0), input.muteSettings(0)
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
    }
}
