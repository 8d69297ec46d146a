#pragma once
// The NVENC H.264 engine: pictures go to the GPU encoder asynchronously through six buffer
// sets, and come back oldest first once more than four are in flight (all of them after the
// end of the stream). Output is rewritten from start codes to 4-byte lengths, with the
// parameter sets of the first IDR picture kept for the container; the Avid proxy form keeps
// start codes and repeats the parameter sets in the stream.

#include "encode/h264/EmbeddedEncoder.h"
#include "encode/h264/NvencDevice.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <x264.h>
}

class cuda_h264_encoder final : public embedded_encoder::encoder {
public:
    using DeviceOpener = std::function<std::unique_ptr<NvencDevice>()>;

    // `contextLimit`: the CUDA encode contexts of the machine; an engine beyond that many live
    // ones opens no session.
    cuda_h264_encoder(const x264_param_t& settings, bool cbr, bool avid, int contextLimit,
                      const DeviceOpener& open = openNvencDevice);
    ~cuda_h264_encoder() override;

    // Engines alive in the process.
    static int liveCount();
    // The session's configuration for the settings.
    static NvencConfig configFor(const x264_param_t& settings, bool cbr, bool avid);

    bool isReady() const override { return m_ready; }
    // 1 accepted, 2 refused (no free set or a device error), 0 for a null picture.
    int encode(const void* input) override;
    const void* getOutput(int32_t& size) override;
    const void* getRemainingOutput(int32_t& size) override;
    void flush() override;
    void getHeaders(const uint8_t*& data, int32_t& size) override;

    static constexpr int kBufferSets = 6;
    static constexpr int kOutputDelay = 4;

private:
    struct BufferSet {
        bool made = false;
        bool outputLocked = false;
        uint64_t timestamp = 0;
    };

    std::unique_ptr<NvencDevice> m_device;
    bool m_ready = false; // a session with at least one buffer set
    bool m_avid;
    int32_t m_width, m_height;
    int64_t m_frameDuration;
    uint32_t m_inputCount = 0;
    bool m_draining = false;
    BufferSet m_sets[kBufferSets];
    std::deque<int> m_freeSets, m_inFlight;
    embedded_encoder::Output m_output;
    std::vector<uint8_t> m_converted, m_headers;
};
