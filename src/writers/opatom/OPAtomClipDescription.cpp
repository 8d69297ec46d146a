/*
 * Turns encoder settings, and the sound and timecode of a first frame, into the file set that the
 * clip writer opens. The recorded raster is settled first, because IMX can change it, and the
 * essence type, edit rate, bit rate and stored size follow from it. The half-rate decision then
 * reaches both the edit rate and the start timecode, which have to agree. The code keeps no state
 * of its own between calls.
 */
#include "writers/opatom/OPAtomClipDescription.h"

#include "encode/TakeColour.h"
#include "utils/CodecTables.h"
#include "writers/op1a/EssenceTypeMapping.h"
#include "writers/op1a/TakeEditRate.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr TessarayQuality kJfif14To1 = 204;
constexpr TessarayQuality kJfif28To1 = 207;

// The stored raster of each resolution code; interlaced rasters store a field's height.
struct StoredRaster {
    TessarayResolution_t resolution;
    int32_t width;
    // Height of the full frame, for interlaced rows too; describeOPAtomClip does the halving.
    int32_t height;
    bool interlaced;
};
constexpr StoredRaster kStoredRasters[] = {
    {0, 720, 486, true},     {13, 720, 486, true},    {1, 720, 576, true},    {15, 720, 576, true},
    {2, 720, 486, false},    {12, 720, 486, false},   {3, 1280, 720, false},  {4, 1920, 1080, true},
    {5, 1920, 1080, false},  {6, 2048, 1080, false},  {7, 4096, 2160, false}, {8, 720, 576, false},
    {14, 720, 576, false},   {16, 3840, 2160, false},
};

bool isHalfRateRaster(TessarayResolution_t resolution)
{
    return resolution == 3 || resolution == 5 || resolution == 10 || resolution == 11;
}

bool isFieldRate(TessarayFramerate_t rate)
{
    // A range test on the codes themselves: it depends on their order, and a code placed between
    // these two would count as a field rate.
    return rate >= TsyRate::Fps50 && rate <= TsyRate::Fps60;
}

int32_t bitDepthOf(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV8: return 8;
    case TsyPixelFormat::YUV10:
    case TsyPixelFormat::RGB10: return 10;
    case TsyPixelFormat::RGB12: return 12;
    // Other pixel formats give 0, which goes into the clip as its component depth.
    default: return 0;
    }
}

// IMX is standard definition: its encoder brings HD pictures down to the 625-line raster at the
// 25 and 50 rates and to the 525-line one at the others.
TessarayResolution_t recordedResolution(const TessarayEncoderParams& params)
{
    const TessarayResolution_t resolution = params.effectiveResolution();
    if (params.codec != TsyCodec::MpegIMX || resolution == TsyResolution::NTSC || resolution == TsyResolution::PAL)
        return resolution;
    // An HD picture at 50 thus becomes PAL and one at 24 becomes NTSC.
    const bool rate625 = params.frameRate == TsyRate::Fps25 || params.frameRate == TsyRate::Fps50;
    return rate625 ? TsyResolution::PAL : TsyResolution::NTSC;
}

} // namespace

bool mayLackPicture(const TessarayEncoderParams& params)
{
    // Neither codec nor quality is tested here, so this holds for more settings than
    // isJfifHalfRate, which narrows it.
    return isHalfRateRaster(params.resolution) && isFieldRate(params.frameRate) && !params.useHighFPS;
}

bool isJfifHalfRate(const TessarayEncoderParams& params)
{
    return mayLackPicture(params) && params.codec == TsyCodec::JFIF && params.quality != kJfif14To1 &&
           params.quality != kJfif28To1;
}

uint32_t opAtomTrackSampleBytes(uint32_t bytesPerSample)
{
    // Samples of 2 and 3 bytes keep their size, and 4 becomes 3.
    return std::min(bytesPerSample, 3u);
}

int32_t opAtomPictureEssenceType(const TessarayEncoderParams& params)
{
    // Takes the same raster as describeOPAtomClip, so that an IMX clip's essence type agrees with
    // its stored size.
    const TessarayResolution_t resolution = recordedResolution(params);
    return mapQualityToEssenceType(params.quality, resolution, params.frameRate,
                                   isInterlacedRaster(resolution, params.frameRate), params.pixelFormat);
}

std::optional<TessarayWriterFileSet> describeOPAtomClip(const TessarayEncoderParams& params,
                                                        const TessarayAudioFrameBuffer* audio,
                                                        const TessarayTimecode* timecode, const std::string& clipName,
                                                        bool editWhileCapture)
{
    const TessarayResolution_t resolution = recordedResolution(params);
    const bool interlaced = isInterlacedRaster(resolution, params.frameRate);
    const bool halfRate = isJfifHalfRate(params);
    TessarayWriterFileSet clip;
    if (!editRateOfTake(params.frameRate, interlaced, &clip.editRate))
        return std::nullopt;
    // Only every other frame is recorded, so a rate of 60000/1001 becomes 30000/1001. The
    // denominator stays, which keeps the clip's running time right.
    if (halfRate)
        clip.editRate.numerator /= 2;
    clip.essenceTypes = {opAtomPictureEssenceType(params)};
    clip.tapeName = params.getTapeName();
    clip.clipName = clipName;
    int compressionId = 0;
    // The ID is stored only when the lookup succeeds; otherwise the file set keeps its initial
    // value.
    if ((params.codec == TsyCodec::DNxHD || params.codec == TsyCodec::DNxHR) &&
        getDNxCompressionId(compressionId, params.quality, resolution, params.frameRate, params.pixelFormat))
        clip.dnxCompressionId = compressionId;
    clip.bitRate = int32_t(getTargetBitrate(resolution, params.frameRate, params.quality, params.codec));
    const auto* raster = std::find_if(std::begin(kStoredRasters), std::end(kStoredRasters),
                                      [resolution](const StoredRaster& r) { return r.resolution == resolution; });
    // A resolution without a row leaves stored size, scan flag and colour at the file set's
    // initial values.
    if (raster != std::end(kStoredRasters)) {
        clip.storedWidth = raster->width;
        // A 1080-line interlaced raster gives 540 here, while takeColour below still receives the
        // full 1080.
        clip.storedHeight = raster->interlaced ? raster->height / 2 : raster->height;
        clip.interlaced = raster->interlaced ? 1 : 0;
        clip.colour = takeColour(params, raster->height);
    }
    clip.componentDepth = bitDepthOf(params.pixelFormat);
    if (audio) {
        clip.audioEssenceType = kPcmEssenceType;
        // Each channel gets a track file of its own: the clip writer makes as many PCM tracks as
        // this count.
        clip.audioTrackCount = int32_t(audio->channelCount());
        clip.audioBytesPerSample = int32_t(opAtomTrackSampleBytes(audio->bytesPerSample()));
    }
    clip.editWhileCapture = editWhileCapture ? 1 : 0;
    if (timecode) {
        clip.startTimecode.hours = timecode->hours;
        clip.startTimecode.minutes = timecode->minutes;
        clip.startTimecode.seconds = timecode->seconds;
        // Takes the same flag that halved the edit rate, so the start frame number is counted at
        // the rate the clip is recorded at.
        clip.startTimecode.frames = timecode->displayFrames(halfRate);
        clip.startTimecode.dropFrame = timecode->dropFrame ? 1 : 0;
    }
    return clip;
}
