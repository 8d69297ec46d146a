#include "writers/mov/MovTrackSetup.h"

#include "base/FourCC.h"
#include "encode/TakeColour.h"
#include "utils/CodecTables.h"
#include "utils/FrameGeometry.h"
#include "utils/QualityTexts.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr MovTiming kTimings[] = {{24000, 1001}, {24000, 1000}, {25000, 1000}, {30000, 1001},
                                  {30000, 1000}, {50000, 1000}, {60000, 1001}, {60000, 1000}};

struct ProResRow {
    int32_t quality;
    uint32_t fourCC;
};
constexpr ProResRow kProRes[] = {
    {100, fourCC("apco")}, {101, fourCC("apcs")}, {102, fourCC("apcn")}, {103, fourCC("apch")}, {104, fourCC("ap4h")},
};

constexpr uint32_t kUncompressed[] = {0, fourCC("2vuy"), fourCC("v210"), fourCC("r210")};

// DNx compression IDs whose pictures are progressive, and those that are interlaced.
constexpr int kProgressiveDnx[] = {1235, 1237, 1238, 1250, 1251, 1252, 1253, 1256, 1259};
constexpr int kInterlacedDnx[] = {1241, 1242, 1243, 1244};
// The DNxHR profiles of 10-bit samples (4:4:4 and HQX).
constexpr int kTenBitDnxHr[] = {1270, 1271};

// XDCAM FourCCs by frame-rate code 0 to 7; 0 where the quality has no code for the rate.
struct XdcamRow {
    int32_t quality;
    enum class Raster { Any, HD1080i, Other } raster; // Other: every raster but 1080i
    uint32_t byRate[8];
};
constexpr uint32_t kNone = 0;
using Raster = XdcamRow::Raster;
constexpr XdcamRow kXdcam[] = {
    {1139, Raster::HD1080i, {fourCC("xd5c"), fourCC("xd5c"), fourCC("xd5c"), fourCC("xd5b"), fourCC("xd5b"), fourCC("xd5c"),
                  fourCC("xd5b"), fourCC("xd5b")}},
    {1139, Raster::Other, {fourCC("xd5d"), fourCC("xd5d"), fourCC("xd5e"), fourCC("xd5f"), fourCC("xd5f"), kNone, kNone, kNone}},
    {1141, Raster::HD1080i, {fourCC("xdv3"), fourCC("xdv3"), fourCC("xdv3"), fourCC("xdv2"), fourCC("xdv2"), fourCC("xdv3"),
                  fourCC("xdv2"), fourCC("xdv2")}},
    {1141, Raster::Other, {fourCC("xdv6"), fourCC("xdv6"), fourCC("xdv7"), fourCC("xdv8"), fourCC("xdv8"), kNone, kNone, kNone}},
    {1140, Raster::Any, {fourCC("xd54"), fourCC("xd54"), fourCC("xd55"), fourCC("xd51"), fourCC("xd51"),
                         fourCC("xd5a"), fourCC("xd59"), kNone}},
    {1143, Raster::Any, {fourCC("xdv4"), fourCC("xdv4"), fourCC("xdv5"), fourCC("xdv1"), fourCC("xdv1"),
                         fourCC("xdva"), fourCC("xdv9"), kNone}},
};

// The H.264 preset that codes every second picture of 50p input.
constexpr int32_t kHalvedRateH264Quality = 1461;

// Frame-rate codes of the 525-line family (23.98, 24, 29.97, 30, 59.94, 60).
constexpr int kNtscRates[] = {0, 1, 3, 4, 6, 7};

template <class Table>
bool contains(const Table& table, int value)
{
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

// The frame-rate codes at which long-GOP MPEG-2 uses 12-picture GOPs (23.98, 24, 25, 50).
constexpr int kTwelvePictureGopRates[] = {0, 1, 2, 5};

// Long-GOP codecs store the raster the encoder coded (a squeezed 1440 wide one, say).
void takeCodedSize(TrakParams& p, const EncodedPictureInfo& first)
{
    if (first.codedWidth > 0 && first.codedHeight > 0) {
        p.width = uint16_t(std::clamp(first.codedWidth, 0, 65535));
        p.height = uint16_t(std::clamp(first.codedHeight, 0, 65535));
    }
}

TrakParams commonHead(uint32_t code, const MovTiming& timing, uint32_t frameLimit)
{
    TrakParams p;
    p.fourCC = code;
    p.frameLimit = frameLimit;
    p.timeScale = timing.timeScale;
    p.frameDuration = timing.frameDuration;
    return p;
}

} // namespace

MovTiming movTiming(const TessarayEncoderParams& params, bool forPcm)
{
    if (params.frameRate < 0 || params.frameRate >= TessarayFramerate_t(std::size(kTimings)))
        return {};
    MovTiming timing = kTimings[params.frameRate];
    if (params.frameRate >= 5 && isInterlacedRaster(params.effectiveResolution(), params.frameRate))
        timing.timeScale /= 2;
    if (params.quality == kHalvedRateH264Quality && !forPcm)
        timing.timeScale /= 2;
    return timing;
}

bool isMovieWrapper(TessarayWrapper wrapper)
{
    using namespace TsyWrapper;
    static constexpr TessarayWrapper kMovieWrappers[] = {MOV, MOVMono, MOVWav, MOV2And51, MOVDiscrete, MP4};
    return contains(kMovieWrappers, wrapper);
}

uint32_t movFrameLimit(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t longestTakeSeconds)
{
    if (params.segmentMode == 1 && params.segmentDuration > 0)
        return uint32_t(params.segmentDuration);
    if (!timing.valid())
        return 0;
    const uint64_t frames = (uint64_t(longestTakeSeconds) * uint32_t(timing.timeScale) + uint32_t(timing.frameDuration) - 1) /
                            uint32_t(timing.frameDuration);
    return uint32_t(std::min<uint64_t>(frames, UINT32_MAX));
}

uint32_t xdcamFourCC(int32_t quality, TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    if (rate < 0 || rate >= 8)
        return 0;
    const bool at1080i = resolution == TsyResolution::HD1080i;
    const auto row = std::find_if(std::begin(kXdcam), std::end(kXdcam),
                                  [&](const XdcamRow& r) {
                                      return r.quality == quality &&
                                             (r.raster == XdcamRow::Raster::Any ||
                                              (r.raster == XdcamRow::Raster::HD1080i) == at1080i);
                                  });
    return row == std::end(kXdcam) ? fourCC("xdhd") : row->byRate[rate];
}

TrakParams videoTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                            uint32_t firstFrameSize, const EncodedPictureInfo& first)
{
    const TessarayResolution_t resolution = params.effectiveResolution();
    TrakParams p = commonHead(0, timing, frameLimit);
    int32_t width = 0, height = 0;
    bool unused = false;
    getFrameGeometry(width, height, unused, resolution);
    p.width = uint16_t(std::clamp(width, 0, 65535));
    p.height = uint16_t(std::clamp(height, 0, 65535));
    p.interlaced = isInterlacedRaster(resolution, params.frameRate);
    p.aspectHorizontal = resolution == TsyResolution::PAL ? 4 : 16;
    p.aspectVertical = resolution == TsyResolution::PAL ? 3 : 9;
    const int64_t nominalRate = getTargetBitrate(resolution, params.frameRate, params.quality, params.codec);
    p.bitRate = uint32_t(std::clamp<int64_t>(nominalRate, 0, UINT32_MAX));

    switch (params.codec) {
    case TsyCodec::Uncompressed:
        if (params.pixelFormat > 0 && params.pixelFormat < TessarayPixelFormat_t(std::size(kUncompressed)))
            p.fourCC = kUncompressed[params.pixelFormat];
        p.frameSize = firstFrameSize;
        p.bitRate = 0;
        break;
    case TsyCodec::DNxHD:
    case TsyCodec::DNxHR: {
        // DNxHR takes the compression ID its encoder takes (the DNxHR profiles, RGB included).
        const bool hr = params.codec == TsyCodec::DNxHR;
        int id = 0;
        const int32_t q = params.quality;
        const TessarayFramerate_t rate = params.frameRate;
        const bool found = hr ? getDNxCompressionId(id, q, resolution, rate, params.pixelFormat)
                           : params.pixelFormat == TsyPixelFormat::YUV10 ? getDNx10BitCompressionId(id, q, resolution, rate)
                                                                         : getDNx8BitCompressionId(id, q, resolution, rate);
        const int size = found ? getDNxFrameSize(id, width, height) : 0;
        if (size <= 0)
            break;
        p.fourCC = fourCC(hr ? "AVdh" : "AVdn");
        p.codecId = id;
        p.bitDepthCode = contains(kTenBitDnxHr, id) ? 10 : 0;
        // The rate sizes the chunk tables: the ID's frame size, or the first picture's when larger.
        const uint64_t frameBytes = std::max<uint64_t>(uint64_t(size), firstFrameSize);
        const uint64_t bitRate = frameBytes * 8 * uint32_t(timing.timeScale) / uint32_t(timing.frameDuration);
        p.bitRate = uint32_t(std::min<uint64_t>(bitRate, UINT32_MAX));
        if (contains(kProgressiveDnx, id))
            p.interlaced = false;
        else if (contains(kInterlacedDnx, id))
            p.interlaced = true;
        break;
    }
    case TsyCodec::ProRes:
    case TsyCodec::ProResSD: {
        const auto row = std::find_if(std::begin(kProRes), std::end(kProRes),
                                      [&](const ProResRow& r) { return r.quality == params.quality; });
        if (row == std::end(kProRes))
            break;
        p.fourCC = row->fourCC;
        p.compressorName = ("Apple ProRes 422" + qualityToString(params.quality, params.codec)).substr(0, 31);
        break;
    }
    case TsyCodec::CineForm:
    case TsyCodec::CineForm3D:
        p.fourCC = fourCC("CFHD");
        p.bitRate = 0;
        break;
    case TsyCodec::AVCIntra:
        p.fourCC = fourCC("ai13");
        p.codecId = params.quality == 1200 ? 3405 : 3415;
        break;
    case TsyCodec::DV:
        if (resolution == TsyResolution::NTSC)
            p.fourCC = params.quality == 1300 ? fourCC("dvc ") : fourCC("dv5n");
        else if (resolution == TsyResolution::PAL)
            p.fourCC = params.quality == 1300 ? fourCC("dvpp") : fourCC("dv5p");
        else
            p.fourCC = params.frameRate == 5 ? fourCC("dvh5") : fourCC("dvh6");
        break;
    case TsyCodec::MpegIMX: {
        static constexpr uint32_t kImx[][2] = {
            {fourCC("mx3n"), fourCC("mx3p")}, {fourCC("mx4n"), fourCC("mx4p")}, {fourCC("mx5n"), fourCC("mx5p")}};
        if (params.quality < 1500 || params.quality > 1502)
            break;
        const bool nLines = resolution == TsyResolution::NTSC || contains(kNtscRates, params.frameRate);
        p.fourCC = kImx[params.quality - 1500][nLines ? 0 : 1];
        // Standard definition whatever the input raster: 576 lines at 25 and 50, else 486.
        if (resolution != TsyResolution::NTSC && resolution != TsyResolution::PAL) {
            p.width = 720;
            p.height = params.frameRate == 2 || params.frameRate == 5 ? 576 : 486;
        }
        break;
    }
    case TsyCodec::XDCAM:
        p.fourCC = xdcamFourCC(params.quality, resolution, params.frameRate);
        takeCodedSize(p, first);
        // The GOP the encoder uses: 12 pictures at 23.98, 24, 25 and 50, else 15.
        p.keyFrameSpacing = contains(kTwelvePictureGopRates, params.frameRate) ? 12 : 15;
        break;
    case TsyCodec::H264Cpu:
    case TsyCodec::H264Gpu:
        if (!first.codecPrivate || first.codecPrivateSize == 0 || first.codecPrivateSize > UINT32_MAX)
            break;
        p.fourCC = fourCC("avc1");
        takeCodedSize(p, first);
        if (first.codedWidth > 0 && first.codedHeight > 0 && first.sarWidth > 0 && first.sarHeight > 0) {
            // The display aspect is the coded size stretched by the sample aspect, in lowest terms.
            const int64_t h = int64_t(first.codedWidth) * first.sarWidth;
            const int64_t v = int64_t(first.codedHeight) * first.sarHeight;
            const int64_t g = std::gcd(h, v);
            if (h / g <= INT32_MAX && v / g <= INT32_MAX) {
                p.aspectHorizontal = int32_t(h / g);
                p.aspectVertical = int32_t(v / g);
            }
        }
        p.framesPerChunk = 5;
        p.keyFrameSpacing = 15;
        p.parameterSets = first.codecPrivate.get();
        p.parameterSetsLength = uint32_t(first.codecPrivateSize);
        break;
    default:
        break;
    }
    // H.264 carries its colour in its own parameter sets.
    if (params.codec != TsyCodec::H264Cpu && params.codec != TsyCodec::H264Gpu) {
        const PictureColour colour = takeColour(params, p.height);
        p.colourPrimaries = uint32_t(colour.primaries);
        p.transferCharacteristics = uint32_t(colour.transfer);
        p.matrixCoefficients = uint32_t(colour.matrix);
    }
    return p;
}

SoundLayout soundLayout(TessarayWrapper wrapper, uint32_t channels)
{
    switch (wrapper) {
    case TsyWrapper::MOV:
    case TsyWrapper::MP4:
        // An odd last channel is recorded too, in a track of its own.
        return {(channels + 1) / 2, 2, false, 0, 1, false, channels % 2 == 1};
    case TsyWrapper::MOVMono:
        return {channels, 1, false, 42, 0};
    case TsyWrapper::MOVDiscrete:
        return {channels, 1, false, 0x10000, 1};
    case TsyWrapper::MOVWav:
        return {channels, 1, true, 0, 0};
    case TsyWrapper::MOV2And51:
        return {channels >= 8 ? 2u : channels >= 2 ? 1u : 0u, 2, false, 0, 0, true};
    default:
        return {};
    }
}

TrakParams pcmTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                          uint32_t bytesPerSample, uint32_t channels, int32_t label)
{
    const uint32_t stored = std::min(bytesPerSample, 3u);
    const uint32_t code = stored == 3 ? fourCC("in24") : params.bigEndianType ? fourCC("twos") : fourCC("sowt");
    TrakParams p = commonHead(code, timing, frameLimit);
    p.bitsPerSample = int32_t(stored * 8);
    p.channels = int32_t(channels);
    p.sampleRate = 48000;
    p.littleEndian = !params.bigEndianType;
    p.channelLabel = label;
    p.bitRate = stored * 8 * channels * 48000;
    p.soundDescriptionVersion = 1;
    return p;
}

bool usesAacSound(const TessarayEncoderParams& params)
{
    if (params.wrapper == TsyWrapper::MOV2And51)
        return true;
    return (params.codec == TsyCodec::H264Cpu || params.codec == TsyCodec::H264Gpu) &&
           (params.wrapper == TsyWrapper::MOV || params.wrapper == TsyWrapper::MP4);
}

uint32_t aacBitRate(int32_t quality)
{
    if (quality == 1403)
        return 96000;
    if (quality == 1413)
        return 256000;
    if (quality >= 1440 && quality <= 1452)
        return 320000;
    return 128000;
}

std::vector<uint8_t> aacDescriptor(uint32_t channels, uint32_t bitRate)
{
    const uint32_t buffer = bitRate / 8;
    // AudioSpecificConfig: AAC LC (2), 48 kHz (index 3), the channel configuration (7 for 8).
    const uint32_t configuration = channels == 8 ? 7 : channels;
    const uint8_t config0 = uint8_t(2 << 3 | 3 >> 1);
    const uint8_t config1 = uint8_t((3 & 1) << 7 | (configuration & 0xF) << 3);
    return {0x03, 25, 0, 0, 0,                                                     // ES_Descriptor, ES id 0
            0x04, 17, 0x40, 0x15,                                                   // DecoderConfigDescriptor
            uint8_t(buffer >> 16), uint8_t(buffer >> 8), uint8_t(buffer),           // buffer size
            uint8_t(bitRate >> 24), uint8_t(bitRate >> 16), uint8_t(bitRate >> 8), uint8_t(bitRate), // maximum
            uint8_t(bitRate >> 24), uint8_t(bitRate >> 16), uint8_t(bitRate >> 8), uint8_t(bitRate), // average
            0x05, 2, config0, config1,                                              // DecoderSpecificInfo
            0x06, 1, 2};                                                            // SLConfigDescriptor
}

TrakParams aacTrackParams(const MovTiming& timing, uint32_t frameLimit, uint32_t channels, uint32_t bitRate,
                          const std::vector<uint8_t>& descriptor)
{
    TrakParams p = commonHead(fourCC("mp4a"), timing, frameLimit);
    p.bitRate = bitRate;
    p.bitsPerSample = 16;
    p.channels = int32_t(channels);
    p.sampleRate = 48000;
    p.samplesPerFrame = 1024;
    p.decoderConfig = descriptor.data();
    p.decoderConfigLength = uint32_t(descriptor.size());
    return p;
}

TrakParams timecodeTrackParams(const TessarayEncoderParams& params, const MovTiming& timing, uint32_t frameLimit,
                               bool dropFrame)
{
    TrakParams p = commonHead(fourCC("tmcd"), timing, frameLimit);
    p.bitRate = uint32_t(uint64_t(uint32_t(timing.timeScale)) * 32 / uint32_t(timing.frameDuration));
    p.tcTimeScale = timecodeHalfRate(timing) ? timing.timeScale / 2 : timing.timeScale;
    p.tcFrameDuration = timing.frameDuration;
    p.dropFrame = dropFrame;
    p.use32BitOffsets = params.codec == TsyCodec::H264Cpu || params.codec == TsyCodec::H264Gpu;
    p.reelName = params.getTapeName().substr(0, 31);
    return p;
}

TrakParams captionTrackParams(const TrakParams& video)
{
    TrakParams p = commonHead(fourCC("c708"), {video.timeScale, video.frameDuration}, video.frameLimit);
    p.width = video.width;
    p.height = video.height;
    return p;
}
