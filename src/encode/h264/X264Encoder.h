#pragma once
// The software H.264 engine: a thin adapter over libx264 that codes NV12 pictures into
// length-prefixed access units (or Annex B when the settings ask for it), with the stream's
// parameter sets kept for the container.

#include "encode/h264/EmbeddedEncoder.h"

#include <memory>
#include <vector>

extern "C" {
#include <x264.h>
}

namespace embedded_encoder {

class x264_encoder final : public encoder {
public:
    // Opens libx264 with a copy of the settings; a refusal is logged and leaves the engine not
    // ready.
    explicit x264_encoder(const x264_param_t& settings);

    bool isReady() const override { return m_ready; }
    int encode(const void* input) override;
    const void* getOutput(int32_t& size) override;
    const void* getRemainingOutput(int32_t& size) override { return getOutput(size); }
    void flush() override {}
    void getHeaders(const uint8_t*& data, int32_t& size) override;

private:
    bool m_ready = false;
    x264_param_t m_settings;
    std::unique_ptr<x264_t, void (*)(x264_t*)> m_handle{nullptr, x264_encoder_close};
    Output m_output;
    std::vector<uint8_t> m_headers;
    int64_t m_pictureCount = 0;
    int64_t m_frameDuration;
};

} // namespace embedded_encoder
