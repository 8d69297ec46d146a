#include "encode/TessarayXDCAMEncoder.h"

#include "utils/FrameRate.h"
#include "video/Mpeg2StreamAnalysis.h"
#include "video/StripedFrameOps.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kXdcamStreamBytes = 0x400000;   // 4 MiB
constexpr size_t kXdcamCollectBytes = 0x401000;
constexpr size_t kXdcamStreamChunk = 4096;
constexpr int kXdcamDrainRounds = 512;
constexpr int32_t kSqueezedWidth = 1440;

enum : int32_t {
    kHd422_1920 = 1139,
    kHd422_1280 = 1140,
    kEx1920 = 1141,
    kEx1440 = 1142,
    kEx1280 = 1143,
    kXdcam25_1440 = 1144,
};

bool squeezed(int32_t quality) { return quality == kEx1440 || quality == kXdcam25_1440; }

Mpeg2VideoType videoTypeOf(int32_t quality)
{
    switch (quality) {
    case kHd422_1280: return Mpeg2VideoType::Hd422_720;
    case kEx1920:
    case kEx1440: return Mpeg2VideoType::Ex;
    case kEx1280: return Mpeg2VideoType::Ex720;
    case kXdcam25_1440: return Mpeg2VideoType::Xdcam25;
    default: return Mpeg2VideoType::Hd422;
    }
}

// frame_rate_code of a rate code; the field-rate codes count frames for 1080i.
int32_t frameRateCodeOf(TessarayFramerate_t rate, bool is1080i)
{
    switch (rate) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return is1080i ? 3 : 6;
    case 6: return is1080i ? 4 : 7;
    case 7: return 8;
    default: return -1;
    }
}

bool startsWith(const uint8_t* data, size_t size, uint8_t code)
{
    return size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == code;
}

// The offset of the first 00 00 01 followed by one of `codes` at or after `from`, never closer
// than 4 bytes to the end; 0 when there is none.
size_t findCode(const uint8_t* data, size_t size, size_t from, std::initializer_list<uint8_t> codes)
{
    for (size_t i = from; i + 4 <= size; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 &&
            std::find(codes.begin(), codes.end(), data[i + 3]) != codes.end())
            return i;
    return 0;
}

} // namespace

Mpeg2EngineSettings xdcamEngineSettings(const TessarayEncoderParams& params, TessarayTimecode start, bool insertMode)
{
    const TessarayResolution_t resolution = params.effectiveResolution();
    const bool is1080i = resolution == TsyResolution::HD1080i;
    Mpeg2EngineSettings s;
    s.type = videoTypeOf(params.quality);
    s.frameRateCode = frameRateCodeOf(params.frameRate, is1080i);
    const TessarayFramerate_t rate = params.frameRate;
    s.gopLength = rate == 0 || rate == 1 || rate == 2 || rate == 5 ? 12 : 15;
    s.progressive = !is1080i;
    s.dropFrame = start.isDropFrame();
    s.startFrame = start.toFrames();
    s.insertMode = insertMode;
    return s;
}

size_t xdcamAccessUnitEnd(const uint8_t* data, size_t size)
{
    size_t from = 0;
    if (startsWith(data, size, 0xB3)) {
        from = findCode(data, size, 4, {0x00});
        if (from == 0)
            return 0;
    }
    return findCode(data, size, from + 4, {0x00, 0xB3});
}

TessarayXDCAMEncoder::TessarayXDCAMEncoder(const TessarayEncoderParams& params, bool insertMode)
    : TessarayVideoEncoder(params.effectiveResolution(), params.pixelFormat, params.quality), m_params(params),
      m_insertMode(insertMode)
{
    if (params.frameRate >= 0 && params.frameRate <= 7) {
        const TessarayFramerate_t rate = params.frameRate;
        m_tickDenominator = rate == 0 || rate == 3 || rate == 6 ? 1001 : 1000;
    }
}

TessarayXDCAMEncoder::~TessarayXDCAMEncoder()
{
    close();
}

bool TessarayXDCAMEncoder::open(bool /*async*/)
{
    return !m_started;
}

void TessarayXDCAMEncoder::start(const std::string& timecodeText)
{
    // Text that is not a time code starts at 00:00:00:00.
    TessarayTimecode start(timecodeText, getTimecodeBase(m_params.frameRate, isInterlaced()));
    start.isDropFrame(); // keeps the drop flag only at bases 30 and 60
    releaseEngine();
    Mpeg2EngineSettings settings = xdcamEngineSettings(m_params, start, m_insertMode);
    if (m_gopLength > 0)
        settings.gopLength = m_gopLength;
    settings.width = squeezed(quality()) ? kSqueezedWidth : width();
    settings.height = height();
    m_stream = std::make_unique<ByteStreamFifo>(kXdcamStreamBytes, kXdcamStreamChunk);
    m_engine = Mpeg2Engine::create(settings, *m_stream);
    m_collect = std::make_unique<AccessUnitCollector>(*m_stream, kXdcamCollectBytes, xdcamAccessUnitEnd);
    if (squeezed(quality()))
        m_workBuffer.assign(size_t(height()) * kSqueezedWidth * 2, 0);
    m_decodeCount = 0;
    m_started = true;
    m_opened = true;
}

const uint8_t* TessarayXDCAMEncoder::squeeze(const uint8_t* data)
{
    const int32_t w = width(), h = height(), linePitch = pitch(), outPitch = kSqueezedWidth * 2;
    if (isInterlaced()) {
        for (int field = 0; field < 2; ++field)
            scaleFrameStriped(data + field * linePitch, m_workBuffer.data() + field * outPitch, w, h / 2,
                              kSqueezedWidth, h / 2, 2 * linePitch, 2 * outPitch, kFamilyYuv8, 2);
    } else {
        scaleFrameStriped(data, m_workBuffer.data(), w, h, kSqueezedWidth, h, linePitch, outPitch, kFamilyYuv8, 2);
    }
    return m_workBuffer.data();
}

bool TessarayXDCAMEncoder::finishBuffer(const uint8_t* unit, size_t size)
{
    TessarayFrameBuffer* buffer = m_pending.front();
    m_pending.pop_front();
    uint8_t* block = buffer->allocate(size);
    if (!block)
        return false;
    std::memcpy(block, unit, size);
    const bool sequenceStart = startsWith(unit, size, 0xB3);
    if (sequenceStart)
        m_decodeCount = 0;
    EncodedPictureInfo& info = buffer->encodedInfo();
    info.keyFrame = sequenceStart && mpeg2IsClosedGop(unit, uint32_t(size));
    buffer->setUsedLength(size);
    info.codedWidth = squeezed(quality()) ? kSqueezedWidth : width();
    info.codedHeight = height();
    info.compositionOffset = (mpeg2GetTemporalReference(unit, uint32_t(size)) - m_decodeCount) * m_tickDenominator;
    ++m_decodeCount;
    return true;
}

void TessarayXDCAMEncoder::drain()
{
    if (m_engine)
        m_engine->done();
    m_collect->drain(
        kXdcamDrainRounds, [this] { return !m_pending.empty(); },
        [this](const uint8_t* unit, size_t size) { finishBuffer(unit, size); });
}

void TessarayXDCAMEncoder::releaseEngine()
{
    m_engine.reset();
    m_collect.reset();
    m_stream.reset();
}

void TessarayXDCAMEncoder::close()
{
    if (m_started && m_engine)
        m_engine->done();
    releaseEngine();
    m_pending.clear();
    m_started = false;
    m_opened = false;
}

int TessarayXDCAMEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& /*encodedSize*/,
                                    int32_t /*frameNumber*/, const std::string& timecodeText, int64_t /*captureTime*/)
{
    if (!m_started)
        start(timecodeText);
    if (!data) {
        if (m_collect && !m_pending.empty())
            drain();
        return 0;
    }
    m_pending.push_back(&output);
    if (!m_engine || !m_engine->putFrame(squeezed(quality()) ? squeeze(data) : data,
                                         squeezed(quality()) ? kSqueezedWidth * 2 : pitch()))
        return 2;
    size_t size = 0;
    const uint8_t* unit = m_collect->next(size);
    if (!unit)
        return 2;
    return finishBuffer(unit, size) ? 1 : 0;
}
