#pragma once
// The encoder of uncompressed recordings: it copies each picture, as it lies in memory, into
// the output buffer. Its asynchronous path copies pictures into a queue of its own and hands
// them back oldest first.

#include "encode/TessarayVideoEncoder.h"

#include <deque>

class TessarayUncompressedEncoder final : public TessarayVideoEncoder {
public:
    // Pictures the asynchronous queue holds before it refuses more.
    static constexpr int kAsyncDepth = 8;

    TessarayUncompressedEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat, int32_t quality);
    ~TessarayUncompressedEncoder() override;

    void getMode(int32_t* mode) override { *mode = kModeAsync; }
    // Opening for asynchronous use starts with an empty queue.
    bool open(bool async) override;

    // Copies frame-size bytes into a fresh block of the output's allocator. Never holds a
    // picture back.
    int encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize, int32_t frameNumber,
                  const std::string& timecodeText, int64_t captureTime) override;

    bool submitAsync(const uint8_t* data, int32_t frameNumber, const std::string& timecodeText,
                     int64_t captureTime) override;
    int asyncDepth() const override { return kAsyncDepth; }
    // Every queued picture is finished already, so `wait` never blocks: an empty queue answers
    // false with the size set to 0 and the other outputs untouched.
    bool getAsyncResult(void** handle, const uint8_t** data, uint32_t* size, int32_t* frameNumber,
                        bool wait) override;
    void releaseAsync(void* handle) override;

private:
    struct Pending {
        int32_t frameNumber;
        uint8_t* block; // frame-size bytes, aligned for vector copies
    };

    void clearPending();

    std::deque<Pending> m_pending;
    bool m_async = false;
};
