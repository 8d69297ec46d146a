#pragma once
// The Intel media SDK H.264 engine: the H.264 settings mapped onto the SDK's video parameters,
// NV12 pictures coded from system-memory surfaces by a ring of asynchronous tasks, and access
// units delivered as they come (Avid proxies, start codes) or rewritten to 4-byte lengths with
// the parameter sets kept apart for the container.

#include "encode/h264/EmbeddedEncoder.h"
#include "encode/h264/MfxSession.h"

#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <x264.h>
}

class h264encoder final : public embedded_encoder::encoder {
public:
    using SessionOpener = std::function<std::unique_ptr<MfxSession>()>;

    h264encoder(const x264_param_t& settings, bool cbr, bool avid, const SessionOpener& open = openMfxSession);

    // The SDK parameters for the settings; `constantRate` chooses CBR over VBR.
    static MfxVideoParams paramsFor(const x264_param_t& settings, bool constantRate, bool avid);

    bool isReady() const override { return m_session != nullptr; }
    // 1 when an output is waiting afterwards, else 0.
    int encode(const void* input) override;
    const void* getOutput(int32_t& size) override;
    // As getOutput, with both time stamps 0.
    const void* getRemainingOutput(int32_t& size) override;
    void flush() override {}
    void getHeaders(const uint8_t*& data, int32_t& size) override;

private:
    bool init(bool constantRate, const SessionOpener& open);
    int sync();
    void takeOutput(const MfxTaskOutput& task);

    x264_param_t m_settings;
    bool m_avid;
    std::unique_ptr<MfxSession> m_session;
    int m_surfaceCount = 0;
    std::vector<bool> m_taskBusy;
    int m_currentTask = 0;
    std::vector<uint8_t> m_outBuf, m_headers;
    bool m_outPending = false;
    uint64_t m_outTimeStamp = 0;
    uint16_t m_outFrameType = 0;
    embedded_encoder::Output m_output;
    uint32_t m_inputCount = 0;
};
