#include "encode/h264/IntelH264Encoder.h"

#include "base/TessarayDbg.h"
#include "codec/NalUnits.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kProfileBaseline = 66, kProfileMain = 77, kProfileHigh = 100;
constexpr uint32_t kSyncWaitMs = 10000;
constexpr int kSurfaceWaits = 1000;
constexpr uint16_t kFrameTypeIdr = 0x80;

void logFailure(const char* operation, const char* message)
{
    TSY_LOG("%s: %s\n", operation, message);
}

uint16_t roundUp(int32_t value, int32_t multiple)
{
    return uint16_t((value + multiple - 1) / multiple * multiple);
}

} // namespace

MfxVideoParams h264encoder::paramsFor(const x264_param_t& settings, bool constantRate, bool avid)
{
    MfxVideoParams params;
    const bool interlaced = settings.b_interlaced != 0;
    params.picStruct = interlaced ? 2 : 1;
    params.width = roundUp(settings.i_width, 16);
    params.height = roundUp(settings.i_height, interlaced ? 32 : 16);
    params.cropW = uint16_t(settings.i_width);
    params.cropH = uint16_t(settings.i_height);
    params.frameRateExtN = settings.i_fps_num;
    params.frameRateExtD = settings.i_fps_den;
    params.aspectRatioW = uint16_t(settings.vui.i_sar_width);
    params.aspectRatioH = uint16_t(settings.vui.i_sar_height);
    params.gopPicSize = uint16_t(settings.i_keyint_max);
    params.gopRefDist = uint16_t(settings.i_bframe + 1);
    params.rateControlMethod = constantRate ? 1 : 2;
    params.targetKbps = uint16_t(settings.rc.i_bitrate);
    if (settings.b_cabac) {
        params.codecProfile = kProfileMain;
        params.codecLevel = 41;
    } else {
        params.cavlc = true;
        if (avid) {
            params.codecProfile = kProfileBaseline;
            params.codecLevel = 30;
            params.gopOptFlag = 1;
        } else if (settings.rc.i_bitrate == 2500) {
            params.codecProfile = kProfileMain;
            params.codecLevel = 31;
            params.gopPicSize = 15;
            params.gopOptFlag = 1;
        } else {
            params.codecProfile = kProfileBaseline;
        }
    }
    const uint32_t fps = settings.i_fps_den ? settings.i_fps_num / settings.i_fps_den : 0;
    if (settings.i_width == 1920 || fps > 30) {
        params.codecProfile = kProfileHigh;
        params.codecLevel = fps < 31 ? 41 : 51;
    }
    return params;
}

h264encoder::h264encoder(const x264_param_t& settings, bool cbr, bool avid, const SessionOpener& open)
    : m_settings(settings), m_avid(avid)
{
    init(cbr || avid, open);
}

bool h264encoder::init(bool constantRate, const SessionOpener& open)
{
    // One session starts at a time in the process.
    static std::mutex sdkLock;
    const std::lock_guard lock(sdkLock);
    const char* operation = "h264encoder::init";
    std::unique_ptr<MfxSession> session = open ? open() : nullptr;
    if (!session) {
        logFailure(operation, "cannot init session");
        return false;
    }
    const MfxVideoParams params = paramsFor(m_settings, constantRate, m_avid);
    int suggested = 0;
    if (session->queryIOSurf(params, suggested) < 0) {
        logFailure(operation, "cannot query io surface");
        return false;
    }
    const int count = std::max(suggested, 1);
    if (!session->allocSurfaces(count)) {
        logFailure(operation, "cannot alloc request");
        return false;
    }
    const int status = session->init(params);
    if (status != MfxSession::kNone && status != MfxSession::kPartialAcceleration) {
        logFailure(operation, "cannot init encoder");
        return false;
    }
    m_surfaceCount = count;
    m_taskBusy.assign(size_t(count), false);
    m_session = std::move(session);
    return true;
}

int h264encoder::encode(const void* input)
{
    if (!m_session)
        return 0;
    const char* operation = "h264encoder::encode";
    int surface = -1;
    if (input) {
        const auto& picture = *static_cast<const embedded_encoder::Picture*>(input);
        for (int wait = 0; surface < 0; ++wait) {
            for (int s = 0; s < m_surfaceCount && surface < 0; ++s)
                if (!m_session->surfaceLocked(s))
                    surface = s;
            if (surface >= 0)
                break;
            if (wait == kSurfaceWaits) {
                logFailure(operation, "no free surfaces");
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        uint8_t *luma = nullptr, *chroma = nullptr;
        int32_t pitch = 0;
        m_session->surfacePlanes(surface, luma, chroma, pitch);
        const size_t row = size_t(std::min(pitch, picture.strides[0]));
        for (int32_t y = 0; y < m_settings.i_height; ++y)
            std::memcpy(luma + size_t(y) * size_t(pitch), picture.planes[0] + size_t(y) * size_t(picture.strides[0]),
                        row);
        for (int32_t y = 0; y < m_settings.i_height / 2; ++y)
            std::memcpy(chroma + size_t(y) * size_t(pitch),
                        picture.planes[1] + size_t(y) * size_t(picture.strides[1]), row);
    }
    const uint64_t timestamp = uint64_t(m_settings.i_fps_den) * m_inputCount;
    if (input)
        ++m_inputCount;

    if (std::find(m_taskBusy.begin(), m_taskBusy.end(), false) == m_taskBusy.end() && sync() != 0) {
        logFailure(operation, "no free tasks");
        return 0;
    }
    const auto freeTask = std::find(m_taskBusy.begin(), m_taskBusy.end(), false);
    if (freeTask == m_taskBusy.end()) {
        logFailure(operation, "no free tasks");
        return 0;
    }
    const int task = int(freeTask - m_taskBusy.begin());
    for (;;) {
        const int status = m_session->encodeFrameAsync(surface, timestamp, task);
        if (status == MfxSession::kNone || status == MfxSession::kMoreData) {
            if (status == MfxSession::kNone)
                m_taskBusy[size_t(task)] = true;
            if (input || m_outPending)
                return m_outPending ? 1 : 0;
            if (sync() != 0 || !m_outPending) {
                logFailure(operation, "cannot sync task");
                return 0;
            }
            return 1;
        }
        if (status == MfxSession::kDeviceBusy) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The session sizes its own task bitstreams, so any other status is an error.
        logFailure(operation, "failed to encode");
        return 0;
    }
}

int h264encoder::sync()
{
    const auto busy = [&](int task) { return m_taskBusy[size_t(task)]; };
    if (!busy(m_currentTask))
        return -9; // no busy task
    MfxTaskOutput output;
    const int status = m_session->syncOperation(m_currentTask, kSyncWaitMs, output);
    if (status != 0)
        return status;
    takeOutput(output);
    m_taskBusy[size_t(m_currentTask)] = false;
    m_currentTask = (m_currentTask + 1) % m_surfaceCount;
    return 0;
}

void h264encoder::takeOutput(const MfxTaskOutput& task)
{
    m_outTimeStamp = task.timestamp;
    m_outFrameType = task.frameType;
    if (m_avid)
        m_outBuf = task.data;
    else
        annexBToLengthPrefixed(task.data.data(), task.data.size(), KeptUnits::SlicesAndSei, m_outBuf, m_headers);
    m_outPending = !m_outBuf.empty();
}

const void* h264encoder::getOutput(int32_t& size)
{
    size = 0;
    if (!m_outPending)
        return nullptr;
    m_output.data = m_outBuf.data();
    m_output.size = int32_t(m_outBuf.size());
    m_output.keyFrame = (m_outFrameType & kFrameTypeIdr) != 0;
    m_output.pts = int64_t(m_outTimeStamp);
    m_output.dts = 0;
    m_outPending = false;
    size = m_output.size;
    return &m_output;
}

const void* h264encoder::getRemainingOutput(int32_t& size)
{
    const void* output = getOutput(size);
    m_output.pts = m_output.dts = 0;
    return output;
}

void h264encoder::getHeaders(const uint8_t*& data, int32_t& size)
{
    data = m_headers.empty() ? nullptr : m_headers.data();
    size = int32_t(m_headers.size());
}
