#pragma once
// The small stream encoders that the video encoders and the movie writer drive directly: the
// H.264 engines behind the H.264 encoder, and the AAC engine. They share one interface; an
// engine's output belongs to it and stays valid until the next call on that engine.

#include <cstdint>

namespace embedded_encoder {

// A picture for the video engines: two-plane NV12 for H.264 (luma, then interleaved CbCr at
// half height); the third plane is unused.
struct Picture {
    int32_t planeCount = 2;
    uint8_t* planes[3] = {};
    int32_t strides[3] = {};
};

// One encoded access unit of an H.264 engine: its NAL units, each after a 4-byte big-endian
// length unless the engine says otherwise (the Avid forms keep start codes).
struct Output {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t keyFrame = 0; // an IDR picture
    int64_t pts = 0;
    int64_t dts = 0;
};

// Interleaved PCM for the AAC engine, in the sample width the engine was made for.
struct PcmBlock {
    const uint8_t* data = nullptr;
    int32_t size = 0; // bytes
};

class encoder {
public:
    static constexpr int kFailed = 0;
    static constexpr int kAccepted = 1;
    static constexpr int kRefused = 2; // no free input buffer; try again later

    virtual ~encoder() = default;
    encoder(const encoder&) = delete;
    encoder& operator=(const encoder&) = delete;

    // False when the engine could not start (no library, device or runtime, or refused
    // settings): such an engine fails or refuses every input.
    virtual bool isReady() const = 0;
    // One input: a Picture for the video engines, a PcmBlock for the AAC engine. Null asks an
    // engine with delayed output for what it holds.
    virtual int encode(const void* input) = 0;
    // The next finished output (an Output record for H.264, the encoded bytes for AAC) and its
    // size in bytes; size 0 (with null, or an empty record) when there is none.
    virtual const void* getOutput(int32_t& size) = 0;
    // What is left at the end of a stream (engine-specific).
    virtual const void* getRemainingOutput(int32_t& size) = 0;
    // Ends the stream in the engine.
    virtual void flush() = 0;
    // The stream headers a container needs (H.264: SPS and PPS, length-prefixed), or null and 0.
    virtual void getHeaders(const uint8_t*& data, int32_t& size) = 0;

protected:
    encoder() = default;
};

} // namespace embedded_encoder
