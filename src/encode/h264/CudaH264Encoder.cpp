#include "encode/h264/CudaH264Encoder.h"

#include "codec/NalUnits.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_live{0};

} // namespace

int cuda_h264_encoder::liveCount()
{
    return g_live.load();
}

NvencConfig cuda_h264_encoder::configFor(const x264_param_t& settings, bool cbr, bool avid)
{
    NvencConfig config;
    config.width = settings.i_width;
    config.height = settings.i_height;
    config.fpsNumerator = settings.i_fps_num;
    config.fpsDenominator = settings.i_fps_den;
    config.gopLength = settings.i_keyint_max;
    config.frameInterval = settings.i_bframe + 1;
    config.baseline = avid;
    config.level = avid ? 30 : 0;
    config.repeatHeaders = avid;
    config.cbr = cbr || avid;
    config.averageBitrate = config.maxBitrate = uint32_t(settings.rc.i_bitrate) * 1000;
    return config;
}

cuda_h264_encoder::cuda_h264_encoder(const x264_param_t& settings, bool cbr, bool avid, int contextLimit,
                                     const DeviceOpener& open)
    : m_avid(avid), m_width(settings.i_width), m_height(settings.i_height), m_frameDuration(settings.i_fps_den)
{
    if (++g_live > contextLimit)
        return;
    m_device = open ? open() : nullptr;
    if (!m_device || !m_device->initialize(configFor(settings, cbr, avid))) {
        m_device.reset();
        return;
    }
    for (int index = 0; index < kBufferSets; ++index) {
        if (!m_device->createBufferSet(index))
            break; // fewer sets serve as well, only slower
        m_sets[index].made = true;
        m_freeSets.push_back(index);
    }
    m_ready = !m_freeSets.empty();
}

cuda_h264_encoder::~cuda_h264_encoder()
{
    if (m_device) {
        for (int index = 0; index < kBufferSets; ++index) {
            if (m_sets[index].outputLocked)
                m_device->unlockBitstream(index);
            if (m_sets[index].made)
                m_device->destroyBufferSet(index);
        }
    }
    --g_live;
}

int cuda_h264_encoder::encode(const void* input)
{
    if (!input)
        return kFailed;
    if (!m_device || m_freeSets.empty())
        return kRefused;
    const auto& picture = *static_cast<const embedded_encoder::Picture*>(input);
    const int index = m_freeSets.front();
    m_freeSets.pop_front();
    BufferSet& set = m_sets[index];
    if (set.outputLocked) {
        m_device->unlockBitstream(index);
        set.outputLocked = false;
    }
    int32_t pitch = 0;
    uint8_t* buffer = m_device->lockInput(index, pitch);
    if (!buffer) {
        m_freeSets.push_front(index);
        return kRefused;
    }
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(buffer + size_t(y) * size_t(pitch), picture.planes[0] + size_t(y) * size_t(picture.strides[0]),
                    size_t(m_width));
    uint8_t* chroma = buffer + size_t(m_height) * size_t(pitch);
    for (int32_t y = 0; y < m_height / 2; ++y)
        std::memcpy(chroma + size_t(y) * size_t(pitch), picture.planes[1] + size_t(y) * size_t(picture.strides[1]),
                    size_t(m_width));
    if (!m_device->unlockInput(index)) {
        m_freeSets.push_back(index);
        return kRefused;
    }
    set.timestamp = uint64_t(m_inputCount) * uint64_t(m_frameDuration);
    ++m_inputCount;
    m_inFlight.push_back(index);
    const int status = m_device->encodePicture(index, set.timestamp);
    if (status == NvencDevice::kSuccess || status == NvencDevice::kNeedMoreInput)
        return kAccepted;
    return kRefused;
}

const void* cuda_h264_encoder::getOutput(int32_t& size)
{
    size = 0;
    m_output = embedded_encoder::Output{};
    if (m_inFlight.empty() || (int(m_inFlight.size()) <= kOutputDelay && !m_draining))
        return nullptr;
    const int index = m_inFlight.front();
    m_inFlight.pop_front();
    NvencBitstream bitstream;
    const bool locked = m_device->lockBitstream(index, bitstream);
    m_sets[index].outputLocked = locked;
    m_freeSets.push_back(index); // unlocked when next used
    if (!locked)
        return nullptr;
    m_output.keyFrame = bitstream.idr;
    m_output.pts = int64_t(bitstream.timestamp);
    m_output.dts = int64_t(m_sets[index].timestamp);
    if (m_avid) {
        m_output.data = bitstream.data;
        m_output.size = int32_t(bitstream.size);
    } else {
        // Parameter sets are taken from IDR pictures only.
        std::vector<uint8_t> ignored = {0};
        annexBToLengthPrefixed(bitstream.data, bitstream.size, KeptUnits::All, m_converted,
                               bitstream.idr ? m_headers : ignored);
        m_output.data = m_converted.data();
        m_output.size = int32_t(m_converted.size());
    }
    size = m_output.size;
    return &m_output;
}

const void* cuda_h264_encoder::getRemainingOutput(int32_t& size)
{
    size = 0;
    return nullptr;
}

void cuda_h264_encoder::flush()
{
    if (!m_device)
        return;
    m_device->endOfStream();
    m_draining = true;
}

void cuda_h264_encoder::getHeaders(const uint8_t*& data, int32_t& size)
{
    const bool none = m_avid || m_headers.empty();
    data = none ? nullptr : m_headers.data();
    size = none ? 0 : int32_t(m_headers.size());
}
