/*
 * Derives from one tape record what the job needs: the wrapping, the frame count and the encoder's
 * block. The functions keep no state and only read the record. The frame count is passed into the
 * block by the caller, so the planned segment and the job's own loop use the same number.
 */
#include "library/TapeCreatorParams.h"

#include "buffers/TessarayAudioRoutingData.h"

namespace {

// The digital input channels a tape's default sound routing may name.
constexpr int32_t kDigitalChannels = 16;
constexpr int32_t kCaptionsStandard = 1;
constexpr int32_t kCaptionsLine = 21;

} // namespace

// Only QuickTime with mono sound changes; other wrappings pass through whatever the audio mode.
// The block below takes its wrapping from here too, so the target and the writer agree.
TessarayWrapper tapeWrapper(const TapeCreatorParams& params)
{
    if (params.wrapper == TsyWrapper::MOV && params.audioMode == TapeAudioMode::Mono)
        return TsyWrapper::MOVMono;
    return params.wrapper;
}

uint32_t tapeFrameCount(const TapeCreatorParams& params)
{
    const uint32_t start = params.startTimecode.toFrames();
    const uint32_t end = params.endTimecode.toFrames();
    // Both ends count: 100 to 109 gives 10 frames, and equal timecodes give 1.
    if (end >= start)
        return end - start + 1;
    // With 5 frames left to midnight and an end 4 frames into the new day, this gives 5 + 4 + 1 =
    // 10; the 1 is for the frame at 0, which `end` does not count.
    return params.startTimecode.framesToMidnight() + end + 1;
}

TessarayEncoderParams tapeEncoderParams(const TapeCreatorParams& params, uint32_t frameCount)
{
    TessarayAudioRoutingData routing;
    makeDefaultAudioRouting(routing, uint16_t(params.audioChannelCount), kDigitalChannels);
    // Designated initializers must follow the order in which the fields are declared, so a new
    // field goes in at its declared place. The drop-frame setting is that of the start timecode;
    // the end timecode matters only through the frame count. The caption line is filled in even
    // without captions, when the standard is 0.
    return TessarayEncoderParams{.resolution = params.resolution,
                                 .frameRate = params.frameRate,
                                 .scaleMode = 0,
                                 .scaledResolution = params.resolution,
                                 .codec = params.codec,
                                 .quality = params.quality,
                                 .pixelFormat = params.pixelFormat,
                                 .wrapper = tapeWrapper(params),
                                 .localTime = false,
                                 .auxValue = 0,
                                 .numAudioChannels = params.audioChannelCount,
                                 .audioRouting = routing,
                                 .dropFrame = params.startTimecode.dropFrame,
                                 .burnInTimecodeSource = 1,
                                 // The writers take the planned length of the file from the segment.
                                 .segmentMode = 1,
                                 .segmentDuration = int32_t(frameCount),
                                 .segmentLimit = 0,
                                 .generateXML = 0,
                                 .overrideXMLPath = false,
                                 .writeKML = 0,
                                 .KMLInterval = 0,
                                 .CBR = true,
                                 .letterbox = false,
                                 .useMxfClipFolders = true,
                                 .closedCaptions = params.closedCaptions ? kCaptionsStandard : 0,
                                 .CCLine = kCaptionsLine,
                                 .lutType = 0,
                                 .dppMetadata = params.dppMetadata,
                                 .anamorphic = false,
                                 .bigEndianType = params.bigEndianType,
                                 .recTCOffsetNegative = false,
                                 .isTopFirst = true,
                                 .hdr = false,
                                 .hdrTransferPQ = false,
                                 .hdrMatrixConst = true,
                                 .useHighFPS = false,
                                 .ewcEnabled = false,
                                 .useCredentials = false,
                                 .multiResCheckIn = false};
}
