#pragma once
// The AAC engine of the movie writer: interleaved 48 kHz PCM in, AAC-LC frames with 7-byte ADTS
// headers out, one frame per getOutput. The coding is FFmpeg's native AAC encoder; the ADTS
// framing is ours. One writer thread uses an instance.

#include "encode/h264/EmbeddedEncoder.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// The length of the ADTS header at `data`: 7 without CRC, 9 with; 0 when fewer bytes than that
// are given.
int getAdtsHeaderSize(const uint8_t* data, int32_t count);

namespace embedded_encoder {

class aac_encoder final : public encoder {
public:
    // `bitRate` in bit/s for all channels together; samples of 2, 3 or 4 bytes.
    aac_encoder(int32_t channels, int32_t bitRate, int32_t bytesPerSample);
    ~aac_encoder() override;

    bool isReady() const override { return m_ready; }
    // Takes a PcmBlock; 1 once all its bytes are consumed, 0 when not ready.
    int encode(const void* input) override;
    // The next whole ADTS frame and its length, or null with size 0.
    const void* getOutput(int32_t& size) override;
    const void* getRemainingOutput(int32_t& size) override;
    // Codes the samples still held (a last partial block is padded with silence) and the
    // encoder's delay; no input is taken afterwards.
    void flush() override;
    void getHeaders(const uint8_t*& data, int32_t& size) override;

    // Samples per coded block for all channels together.
    int32_t inputSamples() const { return m_inputSamples; }
    // Frames lost because the caller left no room for them (each logged).
    int32_t droppedFrames() const { return m_dropped; }

private:
    void encodeBlock(const uint8_t* pcm);
    bool drainPackets();
    void appendFrame(const uint8_t* payload, int32_t size);

    bool m_ready = false;
    bool m_flushed = false;
    int32_t m_channels;
    int32_t m_bytesPerSample;
    int32_t m_inputSamples = 0;
    int32_t m_maxOutputBytes = 0;
    int32_t m_dropped = 0;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<uint8_t> m_outBuf;
    int32_t m_outWrite = 0, m_outRead = 0;
    std::vector<uint8_t> m_inBuf;
    int32_t m_inFill = 0;
};

} // namespace embedded_encoder
