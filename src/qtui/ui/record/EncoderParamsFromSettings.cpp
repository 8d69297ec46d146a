/*
 * Gathers what one encoder needs for recording into a single parameter record, reading the
 * project's input, the encoder's own settings and the channel's settings.
 * encoderParamsFromSettings() starts from a default record and fills it group by group, handing
 * the HDR test, the longest H.264 duration and the burn-ins to the helpers above it. Settings
 * objects that may be absent are tested first, and a null one leaves its fields at their defaults.
 * The context supplies what the settings do not hold: the encoder's index, the insert state and
 * the drop-frame flag.
 */
#include "qtui/ui/record/EncoderParamsFromSettings.h"

#include "qtui/ui/record/FrameSizeCodes.h"
#include "settings/AudioRoutingSettings.h"
#include "settings/AutomationSettings.h"
#include "settings/BurnInSettings.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/DPPMetadataSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/InputSettings.h"
#include "settings/InterplaySettings.h"
#include "settings/LutBurnSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/InputParamsDB.h"

// Both conditions must hold: format 2 with resolution 3 passes, while format 2 with resolution 8
// does not. Standard definition is the listed set, so a resolution code outside it counts as
// larger, and a new small format has to be added here.
bool hdrCapable(int32_t pixelFormat, int32_t resolution)
{
    const bool deepFormat = pixelFormat == 2 || pixelFormat == 3 || pixelFormat == 7;
    const bool standardDefinition = resolution == 0 || resolution == 1 || resolution == 2 || resolution == 8;
    return deepFormat && !standardDefinition;
}

namespace {

// The channel's longest H.264 file, "hh:mm" read as a timecode at the input's timecode base.
TessarayTimecode maxH264Duration(const ChannelSpecificSettings& channel, const InputSettings& input)
{
    const auto format = findInputParams(input.activeResolution(), input.activeFrameRate());
    // An input format that the lookup does not find is counted at 30 frames.
    const int32_t base = format ? format->timecodeBase : 30;
    TessarayTimecode duration;
    duration.tcBase = base;
    // A nonzero result means the text could not be read. The default timecode is returned then, so
    // no partly parsed value gets out.
    if (duration.fromString(channel.maxH264DurationTimecode().toStdString()) != 0)
        return TessarayTimecode();
    // Set once more after parsing, so the result carries the input's base whatever fromString()
    // leaves in the field.
    duration.tcBase = base;
    return duration;
}

// A burn-in element is drawn only while it and the encoder's burn-ins as a whole are on.
void fillTextBurnIn(TessarayTextBurnIn& out, const TextBurnSettings& element, bool burnInsOn)
{
    // The two switches affect just this flag. Position, size, colours and text are copied even
    // when the element is off, so a reader of the record has to test enabled first.
    out.enabled = burnInsOn && element.enabled();
    out.position = element.position();
    out.safe = element.safe();
    out.size = element.size();
    out.textColor = element.textColor().rgba();
    out.blockColor = element.blockColor().rgba();
    out.text = element.text().toStdString();
}

void fillImageBurnIn(TessarayImageBurnIn& out, const ImageBurnSettings& element, bool burnInsOn)
{
    out.enabled = burnInsOn && element.enabled();
    out.position = element.position();
    out.safe = element.safe();
    out.filePath = element.filePath().toStdString();
}

// Every element is dereferenced directly, even when the burn-ins are off, so the settings object
// must supply all nine of them.
void fillBurnIns(TessarayEncoderParams& params, const BurnInSettings& burnIn, bool showIrigDate)
{
    const bool on = burnIn.enabled();
    params.burnInTimecodeSource = burnIn.tcSource();
    fillTextBurnIn(params.timecodeBurnIn, *burnIn.encoderTimecodeElement(), on);
    // This flag comes from the project's automation settings and not from the element, so
    // fillTextBurnIn() does not set it.
    params.timecodeBurnIn.showIrigDateEnabled = showIrigDate;
    fillTextBurnIn(params.systemTimeBurnIn, *burnIn.systemTimeAndDateElement(), on);
    fillTextBurnIn(params.gpsBurnIn, *burnIn.GPSElement(), on);
    fillTextBurnIn(params.fileNameBurnIn, *burnIn.filenameElement(), on);
    fillTextBurnIn(params.frameNumberBurnIn, *burnIn.frameNumberElement(), on);
    fillTextBurnIn(params.userTextBurnIn, *burnIn.userTextElement(), on);
    fillImageBurnIn(params.stillImageBurnIn, *burnIn.stillImage(), on);
    fillImageBurnIn(params.imageSequenceBurnIn, *burnIn.imageSequence(), on);
    fillImageBurnIn(params.clipBurnIn, *burnIn.clip(), on);
}

} // namespace

TessarayEncoderParams encoderParamsFromSettings(EncodeSettings& encoder, const ProjectSettings& project,
                                                const ChannelSpecificSettings& channel,
                                                const EncoderParamsContext& context)
{
    const InputSettings& input = *project.input();
    TessarayEncoderParams params;
    params.resolution = input.activeResolution();
    params.frameRate = input.activeFrameRate();
    params.pixelFormat = input.activePixelFormat();
    params.numAudioChannels = input.numAudioChannelsInt();
    // Uses the pixel format and resolution stored just above, so those assignments must stay ahead
    // of this one. HDR chosen by the operator is dropped here when the format cannot carry it,
    // while the transfer and matrix values below are copied either way.
    params.hdr = input.hdr() && hdrCapable(params.pixelFormat, params.resolution);
    params.hdrTransferPQ = input.hdrTransferPQ();
    params.hdrMatrixConst = input.hdrMatrixConst();

    params.codec = encoder.activeCodec();
    params.quality = encoder.activeQuality();
    params.wrapper = encoder.activeWrapper();
    // The pair is split over two fields: scale 2 with type 1 yields {4, 5}, so scaleMode becomes 4
    // and scaledResolution 5.
    const FrameSizeCodes frameSize = frameSizeCodes(encoder.frameSizeScale(), int(encoder.frameSizeType()));
    params.scaleMode = frameSize.first;
    params.scaledResolution = frameSize.second;
    params.segmentDuration = int32_t(encoder.segmentDuration());
    // Inserting or seeking in a file forces mode 0 whatever the encoder's setting says.
    params.segmentMode = context.insertOrSeekInFile ? 0 : encoder.segmentModeInt();
    // The limit counts in segment limit mode alone; otherwise 0 is passed, even if the settings
    // still hold a number.
    params.segmentLimit = encoder.isSegmentLimitMode() ? int32_t(encoder.segmentLimit()) : 0;
    params.generateXML = int32_t(encoder.generateXML());
    params.overrideXMLPath = encoder.overrideXMLPath();
    params.XMLPath = encoder.XMLPath();
    params.writeKML = encoder.writeKMLModeBool() ? 1 : 0;
    params.KMLInterval = int32_t(encoder.KMLInterval());
    params.closedCaptions = int32_t(encoder.closedCaptions());
    params.CCLine = encoder.CCLine();
    params.CBR = encoder.isCBR();
    params.letterbox = encoder.letterbox();
    params.anamorphic = encoder.anamorphic();
    params.bigEndianType = encoder.bigEndianType();
    params.isTopFirst = encoder.isTopFirst();
    params.ewcEnabled = encoder.ewcEnabled();
    params.multiResCheckIn = encoder.multiResCheckIn();
    params.useMxfClipFolders = encoder.useMxfClipFolders();
    params.useHighFPS = encoder.useHighFPS();
    if (DPPMetadataSettings* dpp = encoder.dppMetadata())
        params.dppMetadata = dpp->fillMetadata();

    // The size and the sign of the offset travel as separate fields and are taken together, so a
    // disabled offset leaves both at their defaults.
    if (channel.recTCOffsetEnabled()) {
        params.recTCOffset = channel.recTCOffsetValue();
        params.recTCOffsetNegative = channel.recTCOffsetNegative();
    }
    params.maxH264Duration = maxH264Duration(channel, input);
    if (const BurnInSettings* burnIn = channel.burnIn(context.encoderIndex))
        fillBurnIns(params, *burnIn, project.automation()->showIrigDateEnabled());
    // A LUT that is switched off is treated like a missing one, and lutFile keeps its default.
    if (const LutBurnSettings* lut = channel.lutBurn(context.encoderIndex); lut && lut->enabled())
        params.lutFile = lut->file().toStdString();
    // An insert's routing replaces the encoder's own entirely; the two are not merged. Without an
    // insert, the encoder's routing is asked for the entries that belong to the active audio
    // input.
    if (context.insertRouting)
        params.audioRouting = *context.insertRouting;
    else if (AudioRoutingSettings* routing = channel.audioRouting(context.encoderIndex))
        params.audioRouting = routing->audioRoutingDataFor(TessarayAudioInput(input.activeAudioInput()));

    params.keywords = project.selectedKeywordsString();
    if (const InterplaySettings* interplay = project.interplaySettings()) {
        params.interplayUri = interplay->uri().toStdString();
        params.interplayUrl = interplay->url().toStdString();
        params.interplayUsername = interplay->username().toStdString();
    }
    params.dropFrame = context.dropFrame;
    return params;
}
