import QtQml 2.15
import Tessaray 1.0

// Binds every property and method of one encoder's settings by name, reads each one and writes
// each writable one, as the encoder pages do.
QtObject {
    property EncodeSettings encoder
    readonly property var values: [
        encoder.enabled, encoder.encoderName, encoder.profile, encoder.name, encoder.shortProfile, encoder.codecs,
        encoder.qualities, encoder.wrappers, encoder.codec, encoder.shortCodec, encoder.shortQuality, encoder.wrapper,
        encoder.shortWrapper, encoder.audioType, encoder.segmentModeInt, encoder.segmentDuration,
        encoder.isSegmentLimitMode, encoder.segmentLimit, encoder.generateXML, encoder.overrideXMLPath,
        encoder.XMLPath, encoder.writeKMLModeBool, encoder.KMLInterval, encoder.CBR, encoder.letterbox,
        encoder.anamorphic, encoder.closedCaptions, encoder.CCLine, encoder.bigEndianType, encoder.isTopFirst,
        encoder.ewcEnabled, encoder.multiResCheckIn, encoder.frameSizeScale, encoder.frameSizeType,
        encoder.useMxfClipFolders, encoder.useHighFPS, encoder.overrideAAFPath, encoder.AAFPath,
        encoder.dppMetadata, encoder.recordMode, encoder.recPause,
        encoder.isLutBurnAvailable(), encoder.isValidNumAudioChannels(2), encoder.isInsertAvailable()
    ]
    readonly property int undefinedCount: values.filter(function(value) { return value === undefined }).length

    Component.onCompleted: {
        encoder.enabled = false
        encoder.setEncoderNameQstr("Cam B")
        encoder.setXMLPathQstr("E:/xml")
        encoder.setKMLPathQstr("E:/kml")
        encoder.codecs.handleClickByIndex(1)
        encoder.segmentModeInt = 1
        encoder.segmentDuration = 2000
        encoder.isSegmentLimitMode = true
        encoder.segmentLimit = 3
        encoder.generateXML = EncodeSettings.AS11Sidecar
        encoder.overrideXMLPath = true
        encoder.writeKMLModeBool = true
        encoder.KMLInterval = 100
        encoder.CBR = true
        encoder.letterbox = true
        encoder.anamorphic = true
        encoder.closedCaptions = EncodeSettings.HBOCaptions
        encoder.CCLine = 22
        encoder.bigEndianType = true
        encoder.isTopFirst = false
        encoder.ewcEnabled = true
        encoder.multiResCheckIn = true
        encoder.frameSizeType = EncodeSettings.Cropped
        encoder.useMxfClipFolders = true
        encoder.useHighFPS = true
        encoder.AAFPath = "E:/aaf"
        encoder.recordMode = EncodeSettings.SeekRecord
    }
}
