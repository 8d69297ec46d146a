import QtQml 2.15
import Tessaray 1.0

// Binds every property of the project, logger, asset-service, audio routing and LUT burn settings by name, reads each one and writes
// each writable one back, as the pages do.
QtObject {
    property ProjectSettings project: ProjectSettings {}
    property LoggerSettings logger: LoggerSettings {}
    property AudioRoutingSettings audio: AudioRoutingSettings {}
    property LutBurnSettings lut: LutBurnSettings {}
    property InterplaySettings interplay: InterplaySettings {}

    readonly property var values: [
        project.name, project.allowSpaces, project.sameTemplatesForAllEncoders, project.wildcards,
        project.userAudioLabels, project.director, project.dp, project.producer, project.location,
        project.tcSource, project.locked, project.recordLock, project.userLock, project.interplaySettings,
        interplay.available, interplay.enabled, interplay.multiResProxy, interplay.uri, interplay.username,
        interplay.password, interplay.url,
        logger.showErrors, logger.showWarnings, logger.showInfoMessages, logger.osdErrors, logger.osdWarnings,
        audio.numAudioChannelsToWrite, audio.audioRoutingData, audio.audioChannelLevels, audio.audioChannelDelays,
        audio.emptyDelays, audio.audioLabels, audio.numAudioChannelsToWriteInt(),
        lut.enabled, lut.file, lut.fileName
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
    }
}
