#include "encode/TessarayRoviAVCIEncoder.h"

#include "encode/TakeColour.h"
#include "utils/FrameRate.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kStreamBytes = 0x2800000; // 40 MiB, about 40 class 100 pictures
constexpr size_t kCollectBytes = 0x2801000;
constexpr size_t kStreamChunk = 4096;
constexpr size_t kDelimiterBytes = 6; // start code, NAL header and the delimiter's one byte
constexpr size_t kParameterSetBytes = 512; // what the Avid wrappers leave out
constexpr int kDrainRounds = 64;

// The unit starting at `data` ends where the next access unit delimiter (00 00 00 01 09)
// begins; it is searched from 5 bytes in and never closer than 5 bytes to the end.
size_t accessUnitEnd(const uint8_t* data, size_t size)
{
    static constexpr uint8_t kDelimiter[] = {0, 0, 0, 1, 9};
    if (size < 10)
        return 0;
    const uint8_t* end = data + size - 5;
    const uint8_t* found = std::search(data + 5, end, std::begin(kDelimiter), std::end(kDelimiter));
    return found == end ? 0 : size_t(found - data);
}

bool stripsParameterSets(TessarayWrapper wrapper)
{
    return wrapper == TsyWrapper::AvidMXF || wrapper == TsyWrapper::MXFInterplay;
}

} // namespace

TessarayRoviAVCIEncoder::TessarayRoviAVCIEncoder(const TessarayEncoderParams& params)
    : TessarayVideoEncoder(params.effectiveResolution(), params.pixelFormat, params.quality), m_params(params)
{
}

TessarayRoviAVCIEncoder::~TessarayRoviAVCIEncoder()
{
    close();
}

AvcIntraType TessarayRoviAVCIEncoder::engineType() const
{
    switch (quality()) {
    case 1200: return AvcIntraType::Class50;
    case 1650: return AvcIntraType::XavcCbg300;
    case 1651: return AvcIntraType::XavcCbg480;
    default: return AvcIntraType::Class100;
    }
}

double TessarayRoviAVCIEncoder::engineFps() const
{
    // The source's standard, not the encoded one, tells whether the rate code counts fields.
    using namespace TsyResolution;
    const TessarayResolution_t source = m_params.resolution;
    const bool film = m_params.frameRate == TsyRate::Fps23_98 || m_params.frameRate == TsyRate::Fps24;
    const bool fieldRate = source == PAL || source == HD1080i || (source == NTSC && !film);
    return frameRateToFps(m_params.frameRate, fieldRate);
}

bool TessarayRoviAVCIEncoder::open(bool async)
{
    if (async)
        return false;
    if (m_started)
        return true;
    m_stream = std::make_unique<ByteStreamFifo>(kStreamBytes, kStreamChunk);
    AvcIntraSettings settings;
    settings.type = engineType();
    settings.width = width();
    settings.height = height();
    settings.fps = engineFps();
    settings.interlaced = isInterlaced();
    settings.colour = takeColour(m_params, height());
    m_engine = AvcIntraEngine::create(settings, *m_stream);
    if (!m_engine)
        return false;
    m_collect = std::make_unique<AccessUnitCollector>(*m_stream, kCollectBytes, accessUnitEnd);
    m_started = true;
    m_opened = true;
    return true;
}

void TessarayRoviAVCIEncoder::releaseEngine()
{
    if (m_engine)
        m_engine->done();
    m_engine.reset();
}

void TessarayRoviAVCIEncoder::close()
{
    releaseEngine();
    m_collect.reset();
    m_stream.reset();
    m_pending.clear();
    m_opened = false;
}

bool TessarayRoviAVCIEncoder::deliver(const uint8_t* unit, size_t size)
{
    TessarayFrameBuffer* buffer = m_pending.front();
    m_pending.pop_front();
    // A unit too short to hold the parameter sets is kept whole rather than cut into.
    const bool strip = stripsParameterSets(m_params.wrapper) && size >= kDelimiterBytes + kParameterSetBytes;
    uint8_t* block = buffer->allocate(strip ? size - kParameterSetBytes : size);
    if (!block)
        return false;
    if (strip) {
        std::memcpy(block, unit, kDelimiterBytes);
        std::memcpy(block + kDelimiterBytes, unit + kDelimiterBytes + kParameterSetBytes,
                    size - kDelimiterBytes - kParameterSetBytes);
    } else {
        std::memcpy(block, unit, size);
    }
    return true;
}

void TessarayRoviAVCIEncoder::drain()
{
    m_engine->done();
    m_collect->drain(
        kDrainRounds, [this] { return !m_pending.empty(); },
        [this](const uint8_t* unit, size_t size) { deliver(unit, size); });
    releaseEngine();
}

int TessarayRoviAVCIEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& /*encodedSize*/,
                                       int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                       int64_t /*captureTime*/)
{
    if (!data) {
        if (m_engine && !m_pending.empty())
            drain();
        return 0;
    }
    if (!m_started || !m_engine)
        return 0;
    m_pending.push_back(&output);
    if (!m_engine->putFrame(data, pitch(), pixelFormat() == TsyPixelFormat::YUV10))
        return 0;
    size_t size = 0;
    const uint8_t* unit = m_collect->next(size);
    if (!unit || size == 0)
        return 2;
    return deliver(unit, size) ? 1 : 0;
}
